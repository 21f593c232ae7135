#pragma once
// A scan's view writes held until the GUI thread settles a batch: of the many bar steps, labels
// and status texts that one wake-up carries, only the last of each is drawn, and converted once.

#include <cstdint>
#include <optional>

#include "scan/scan_ports.h"

namespace tessvar {

// Keeps the last bar positions, label and status text and hands them on at settle(); the text
// view and the close of the progress window go on at once, after what is held. GUI thread.
class SettlingScanView final : public ScanView {
 public:
  // Hands every write on to `view`, which outlives this.
  explicit SettlingScanView(ScanView& view) : view_(view) {}

  void setOverallProgress(std::int32_t percent) override { overall_ = percent; }
  void setFileProgress(std::int32_t percent) override { file_ = percent; }
  void setProgressLabel(const Text& text) override { label_ = text; }
  void setStatusText(const Text& text) override { status_ = text; }
  void setTextViewText(const Text& text) override;
  void moveTextViewText(Text text) override;
  void rebuildTextView() override;
  void closeProgressWindow() override;

  // Hands on every write held, in the order the windows take them, and holds nothing more.
  void settle();

 private:
  ScanView& view_;
  std::optional<std::int32_t> overall_;
  std::optional<std::int32_t> file_;
  std::optional<Text> label_;
  std::optional<Text> status_;
};

}  // namespace tessvar
