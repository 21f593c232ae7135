#include "app/win32/window_fingerprint_shell.h"

#include <commctrl.h>

#include "app/win32/sum_file_dialogs.h"
#include "app/win32/window_text.h"

namespace tessvar::win32 {

WindowFingerprintShell::WindowFingerprintShell(FingerprintControls controls,
                                               tessvar::ScanLauncher& launcher, MessageBoxes& boxes,
                                               std::function<void()> settle)
    : controls_(controls), launcher_(launcher), boxes_(boxes), settle_(std::move(settle)) {}

void WindowFingerprintShell::selectRows(const std::vector<std::int32_t>& rows) {
  const HWND list = controls_.list;
  const auto setState = [this, list](WPARAM row, UINT state) {
    if (selectionHold_ != nullptr) {
      selectionHold_->setRowSelected(static_cast<int>(row), state != 0);
      return;
    }
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    item.state = state;
    SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  };
  const auto select = [&] {
    LVITEMA none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    // The list selects all its rows in one call, any other set row by row: when more than half
    // are wanted, all are selected and the others let go, so at most half the rows take a call.
    const auto count = static_cast<std::int32_t>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    if (static_cast<std::int64_t>(rows.size()) * 2 <= count) {
      for (const std::int32_t row : rows) setState(static_cast<WPARAM>(row), LVIS_SELECTED);
      return;
    }
    std::vector<bool> wanted(static_cast<std::size_t>(count), false);
    for (const std::int32_t row : rows) {
      if (row >= 0 && row < count) wanted[static_cast<std::size_t>(row)] = true;
    }
    setState(static_cast<WPARAM>(-1), LVIS_SELECTED);
    for (std::int32_t row = 0; row < count; ++row) {
      if (!wanted[static_cast<std::size_t>(row)]) setState(static_cast<WPARAM>(row), 0);
    }
  };
  // Drawn once at the end, not row by row.
  if (selectionHold_ != nullptr) {
    selectionHold_->holdDuring(select);
  } else {
    select();
  }
  if (rows.empty()) return;
  const auto first = static_cast<WPARAM>(rows.front());
  LVITEMA focus{};
  focus.stateMask = LVIS_FOCUSED;
  focus.state = LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, first, reinterpret_cast<LPARAM>(&focus));
  SendMessageA(list, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(first));
  SendMessageA(list, LVM_ENSUREVISIBLE, first, FALSE);
}

void WindowFingerprintShell::marksChanged() {
  if (listMarks_ != nullptr) listMarks_->refresh();
}

void WindowFingerprintShell::showStatus(const Text& text) {
  SendMessageA(controls_.status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

Text WindowFingerprintShell::pastedHashField() const { return windowText(controls_.field); }

void WindowFingerprintShell::setPastedHashField(const Text& text) {
  SetWindowTextA(controls_.field, text.c_str());
}

void WindowFingerprintShell::turnDigestOn(DigestKind kind) {
  HWND box = controls_.md5Box;
  if (kind == DigestKind::sha1) box = controls_.sha1Box;
  if (kind == DigestKind::sha256) box = controls_.sha256Box;
  if (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) return;
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  // The window hears of it as of a click, so what follows the box (the SHA256 column) follows.
  SendMessageA(controls_.owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), BN_CLICKED),
               reinterpret_cast<LPARAM>(box));
}

std::optional<Text> WindowFingerprintShell::chooseSumFileToOpen() {
  return openPicker_ ? openPicker_() : askForSumFileToOpen(controls_.owner, boxes_);
}

std::optional<SumFileChoice> WindowFingerprintShell::chooseSumFileToSave(
    const std::vector<DigestKind>& kinds) {
  return savePicker_ ? savePicker_(kinds) : askForSumFileToSave(controls_.owner, kinds);
}

void WindowFingerprintShell::startScan(TextList paths, ScanHooks hooks) {
  if (hooks.finished) {
    // The scan's last batch is still held back when its end is told: settled first, its
    // "done" text comes before the hook's own status, not over it.
    hooks.finished = [settle = settle_, finished = std::move(hooks.finished)] {
      if (settle) settle();
      finished();
    };
  }
  launcher_.startScanJob(std::move(paths), std::move(hooks));
}

}  // namespace tessvar::win32
