#pragma once
// Lists of texts addressed from 1, and the splitting of a text into such a list.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/code_page.h"
#include "base/text.h"

namespace tessvar {

// A list of texts whose items are addressed 1 to count(); addressing outside that range is an
// internal fault (code 4 below 1, code 1 above the last item). 1-based on purpose: these lists have
// always counted from 1, and the fault codes users report (4, 1) follow from it. Any thread, one at
// a time.
class TextList {
 public:
  TextList() = default;
  explicit TextList(std::vector<Text> items) : items_(std::move(items)) {}

  // Number of items. Any thread.
  std::int32_t count() const { return static_cast<std::int32_t>(items_.size()); }
  // The item at 1-based `index`; raises a fault outside 1..count(). Any thread.
  const Text& item(std::int32_t index) const;
  // The items, first to last. Any thread.
  const std::vector<Text>& items() const { return items_; }

 private:
  std::vector<Text> items_;
};

// Splits `text` at every `separator`; the piece after the last separator counts only if it is
// not empty. The separator never matches inside a character of `codePage`. Any thread.
TextList splitText(std::string_view text, std::string_view separator,
                   const CodePage& codePage = CodePage::system());

}  // namespace tessvar
