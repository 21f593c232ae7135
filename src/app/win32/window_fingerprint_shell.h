#pragma once
// The main window's part in the fingerprint commands: its list's selection and marks, the
// status bar, the digest field and check boxes, the sum-file dialogs and the scan launcher.

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/common/fingerprint_tools.h"
#include "app/common/scan_launcher.h"
#include "app/win32/list_selection_hold.h"
#include "app/win32/list_view_marks.h"

namespace tessvar::win32 {

// The controls the commands reach; each outlives the shell.
struct FingerprintControls {
  HWND owner;  // the main window: the dialogs' owner, told of a check box turned on
  HWND list;
  HWND status;
  HWND field;  // the "校验值：" edit box
  HWND md5Box;
  HWND sha1Box;
  HWND sha256Box;
};

// FingerprintShell over the main window's controls. GUI thread.
class WindowFingerprintShell final : public FingerprintShell {
 public:
  using OpenPicker = std::function<std::optional<Text>()>;
  using SavePicker = std::function<std::optional<SumFileChoice>(const std::vector<DigestKind>&)>;

  // The launcher and `boxes` outlive the shell. `settle` shows at once what the scans' batches
  // hold back (their last status text among them).
  WindowFingerprintShell(FingerprintControls controls, tessvar::ScanLauncher& launcher,
                         MessageBoxes& boxes, std::function<void()> settle);

  // The list's marks, which marksChanged refreshes; set once the tools that own them exist.
  void setListMarks(ListViewMarks* marks) { listMarks_ = marks; }
  // What holds the list's drawing while selectRows runs; null for none. GUI thread.
  void setSelectionHold(ListSelectionHold* hold) { selectionHold_ = hold; }
  // Replace the dialogs (tests).
  void setOpenPicker(OpenPicker picker) { openPicker_ = std::move(picker); }
  void setSavePicker(SavePicker picker) { savePicker_ = std::move(picker); }

  void selectRows(const std::vector<std::int32_t>& rows) override;
  void marksChanged() override;
  void showStatus(const Text& text) override;
  Text pastedHashField() const override;
  void setPastedHashField(const Text& text) override;
  void turnDigestOn(DigestKind kind) override;
  std::optional<Text> chooseSumFileToOpen() override;
  std::optional<SumFileChoice> chooseSumFileToSave(const std::vector<DigestKind>& kinds) override;
  void startScan(TextList paths, ScanHooks hooks) override;

 private:
  FingerprintControls controls_;
  tessvar::ScanLauncher& launcher_;
  MessageBoxes& boxes_;
  std::function<void()> settle_;
  ListViewMarks* listMarks_ = nullptr;
  ListSelectionHold* selectionHold_ = nullptr;
  OpenPicker openPicker_;
  SavePicker savePicker_;
};

}  // namespace tessvar::win32
