#pragma once
// The Qt steps of the fingerprint commands: the list's selection and marks, the status bar, the
// "校验值：" field, the digest boxes, the sum-file dialogs and the scan launcher.

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include "app/common/fingerprint_tools.h"
#include "app/qt/qt_result_table.h"
#include "app/qt/result_list_view.h"
#include "app/qt/scan_launcher.h"
#include "app/qt/status_bar.h"

namespace tessvar::qt {

// The controls of the main window that the commands reach; each outlives the shell.
struct FingerprintControls {
  QWidget& owner;  // the dialogs' parent
  QtResultTable& table;
  ResultListView& list;
  StatusBar& statusBar;
  QLineEdit& pastedHashField;
  QCheckBox& md5Box;
  QCheckBox& sha1Box;
  QCheckBox& sha256Box;
  ScanLauncher& launcher;
};

// GUI thread.
class QtFingerprintShell final : public FingerprintShell {
 public:
  explicit QtFingerprintShell(FingerprintControls controls) : controls_(controls) {}

  void selectRows(const std::vector<std::int32_t>& rows) override;
  void marksChanged() override;
  void showStatus(const Text& text) override;
  Text pastedHashField() const override;
  void setPastedHashField(const Text& text) override;
  void turnDigestOn(DigestKind kind) override;
  std::optional<Text> chooseSumFileToOpen() override;
  std::optional<SumFileChoice> chooseSumFileToSave(const std::vector<DigestKind>& kinds) override;
  void startScan(TextList paths, ScanHooks hooks) override;

  // The save dialog's filter for `kind`'s layout, "SHA256校验文件 (*.sha256)", and the name's
  // ending that goes with it, "sha256". Any thread.
  static QString sumFileFilter(DigestKind kind);
  static QString sumFileSuffix(DigestKind kind);

 private:
  // The rows a save writes: the selected ones, else all.
  std::vector<std::int32_t> rowsToSave() const;

  FingerprintControls controls_;
};

}  // namespace tessvar::qt
