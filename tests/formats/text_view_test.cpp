/*
 * Checks the text that rebuildTextView puts in the host: the formatRowLines block of each table
 * row in order, each followed by a separator line. The tests fill host.table, rebuild, and compare
 * host.textView with a text put together from the layout function or from the labels themselves.
 */
#include "formats/text_view.h"

#include <gtest/gtest.h>

#include "base/ui_text.h"
#include "formats/row_layouts.h"
#include "support/recording_host.h"

namespace tessvar {
namespace {

using testing::RecordingHost;

TEST(TextViewTest, EveryBlockIsClosedByTheSeparatorLine) {
  RecordingHost host;
  rebuildTextView(host.table, host);
  // No rows give no text at all, not even a lone separator.
  EXPECT_EQ(host.textView, "");

  for (const char* name : {"one", "two"}) {
    const std::int32_t row = host.table.appendRow();
    host.table.setCellText(row, 0, name);
    host.table.setCellText(row, 5, "1.2.3.4");
  }
  rebuildTextView(host.table, host);
  const std::string separator = std::string(47, '-') + "\r\n";
  EXPECT_EQ(host.textView,
            formatRowLines(host.table, 0) + separator + formatRowLines(host.table, 1) + separator);
  EXPECT_EQ(host.textView.find("1.2.3.4"), std::string::npos) << "no version in the text view";
}

// Only the row that has a SHA-256 shows its line; the other block is as it has always been.
TEST(TextViewTest, ASha256LineStandsOnlyInTheBlockOfARowThatHasOne) {
  RecordingHost host;
  for (const char* sha256 : {"", "ABCD"}) {
    const std::int32_t row = host.table.appendRow();
    host.table.setCellText(row, 2, "S");
    host.table.setCellText(row, 7, sha256);
  }
  rebuildTextView(host.table, host);
  const std::string separator = std::string(47, '-') + "\r\n";
  const std::string size = uiText(UiText::LabelSize) + "\r\n";
  const std::string sha1 = uiText(UiText::LabelSha1) + "S\r\n";
  // The "@" holds the place between SHA1 and size where a SHA256 line may stand. It is erased for
  // the first row and replaced by the label, "ABCD" and a line end for the second, so nothing else
  // may differ.
  const std::string block = uiText(UiText::LabelName) + "\r\n" + uiText(UiText::LabelMd5) + "\r\n" +
                            sha1 + "@" + size + uiText(UiText::LabelModified) + "\r\n" +
                            uiText(UiText::LabelPath) + "\r\n" + separator;
  std::string first = block;
  first.erase(first.find('@'), 1);
  std::string second = block;
  second.replace(second.find('@'), 1, uiText(UiText::LabelSha256) + "ABCD\r\n");
  EXPECT_EQ(host.textView, first + second);
}

}  // namespace
}  // namespace tessvar
