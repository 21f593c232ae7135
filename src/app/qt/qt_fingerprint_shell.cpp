#include "app/qt/qt_fingerprint_shell.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelection>
#include <QMessageBox>
#include <algorithm>
#include <utility>

#include "app/common/sum_file_writer.h"
#include "app/qt/main_window.h"
#include "app/qt/qtext.h"
#include "app/qt/raw_path.h"

namespace tessvar::qt {
namespace {

// The names sum files commonly have, in either case where it varies.
constexpr char kSumFilePatterns[] =
    "*.md5 *.MD5 *.sha1 *.SHA1 *.sha256 *.SHA256 *.sum *SUMS *sums *.txt *.log *.Log *.LOG *.csv";

QString fromPathBytes(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The folder every one of `rows` lies in (their paths' longest shared folder), or empty.
Text sharedFolder(const QtResultTable& table, const std::vector<std::int32_t>& rows) {
  Text shared;
  bool first = true;
  for (const std::int32_t row : rows) {
    const std::string_view path = table.cellView(row, columnIndex(ResultColumn::Path));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) continue;
    const std::string_view folder = path.substr(0, slash + 1);
    if (first) {
      shared.assign(folder);
      first = false;
      continue;
    }
    std::size_t same = 0;
    while (same < shared.size() && same < folder.size() && shared[same] == folder[same]) ++same;
    // Cut back to a whole folder: "/a/bc/" and "/a/bd/" share "/a/", not "/a/b".
    shared.resize(same);
    const std::size_t lastSlash = shared.rfind('/');
    shared.resize(lastSlash == Text::npos ? 0 : lastSlash + 1);
    if (shared.empty()) break;
  }
  return shared;
}

// The name the save dialog proposes: one file's name, or the shared folder's own name, with the
// layout's ending; "file.iso.sha256" is how a single file's sum is usually named.
QString proposedName(const ResultTable& table, const std::vector<std::int32_t>& rows,
                     const Text& folder, const QString& suffix) {
  QString stem;
  if (rows.size() == 1) {
    stem = fromPathBytes(table.cellText(rows.front(), columnIndex(ResultColumn::Name)));
  } else if (folder.size() > 1) {
    const std::string_view trimmed(folder.data(), folder.size() - 1);
    stem = fromPathBytes(trimmed.substr(trimmed.rfind('/') + 1));
  }
  if (stem.isEmpty()) return {};
  return stem + QLatin1Char('.') + suffix;
}

// The bytes on disk of the file the save dialog chose, which may not exist yet: the folder's
// bytes as they are on disk, then the new name as the system spells it.
Text savePathBytes(const QString& chosen) {
  if (std::optional<Text> existing = rawPathFor(chosen)) return *existing;
  const QFileInfo info(chosen);
  const QByteArray name = QFile::encodeName(info.fileName());
  if (std::optional<Text> folder = rawPathFor(info.absolutePath())) {
    Text path = *folder;
    if (!path.ends_with('/')) path += '/';
    return path + name.toStdString();
  }
  // A folder no name can be found for: the write then fails and says so.
  return QFile::encodeName(chosen).toStdString();
}

}  // namespace

QString QtFingerprintShell::sumFileSuffix(DigestKind kind) {
  return QString::fromLatin1(sumFileExtension(kind));
}

QString QtFingerprintShell::sumFileFilter(DigestKind kind) {
  return toQString(uiTextWith(UiText::SumFileSaveFilter, {digestName(kind)})) +
         QStringLiteral(" (*.") + sumFileSuffix(kind) + QLatin1Char(')');
}

void QtFingerprintShell::selectRows(const std::vector<std::int32_t>& rows) {
  QtResultTable& table = controls_.table;
  table.settle();
  ResultModel& model = table.model();
  QItemSelection selection;
  // Neighbouring rows as one range: a thousand duplicates side by side cost one.
  for (std::size_t start = 0; start < rows.size();) {
    std::size_t end = start;
    while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1) ++end;
    if (rows[start] >= 0 && rows[end] < model.publishedRows()) {
      selection.select(model.index(rows[start], 0), model.index(rows[end], 0));
    }
    start = end + 1;
  }
  QItemSelectionModel* chosen = controls_.list.selectionModel();
  chosen->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (selection.isEmpty()) return;
  const QModelIndex first = model.index(rows.front(), 0);
  chosen->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  controls_.list.scrollTo(first);
}

void QtFingerprintShell::marksChanged() { controls_.table.model().marksChanged(); }

void QtFingerprintShell::showStatus(const Text& text) {
  controls_.statusBar.setPartText(0, toQString(text));
}

Text QtFingerprintShell::pastedHashField() const {
  return toText(controls_.pastedHashField.text());
}

void QtFingerprintShell::setPastedHashField(const Text& text) {
  controls_.pastedHashField.setText(toQString(text));
}

void QtFingerprintShell::turnDigestOn(DigestKind kind) {
  switch (kind) {
    case DigestKind::md5:
      controls_.md5Box.setChecked(true);
      break;
    case DigestKind::sha1:
      controls_.sha1Box.setChecked(true);
      break;
    case DigestKind::sha256:
      controls_.sha256Box.setChecked(true);
      break;
  }
}

std::optional<Text> QtFingerprintShell::chooseSumFileToOpen() {
  QFileDialog dialog(&controls_.owner, uiQString(UiText::SumFileOpenTitle),
                     MainWindow::openDialogFolder());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Sum files go by many names (SHA256SUMS, x.iso.md5, this program's logs); every file is one
  // choice away.
  dialog.setNameFilters({uiQString(UiText::SumFileOpenFilter) + QStringLiteral(" (") +
                             QLatin1String(kSumFilePatterns) + QLatin1Char(')'),
                         QStringLiteral("*")});
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  if (std::optional<Text> path = rawPathFor(chosen.front())) return path;
  QMessageBox::critical(&controls_.owner, uiQString(UiText::TitleHint),
                        uiQString(UiText::ChosenNameUnknown) + chosen.front());
  return std::nullopt;
}

std::optional<SumFileChoice> QtFingerprintShell::chooseSumFileToSave(
    const std::vector<DigestKind>& kinds) {
  if (kinds.empty()) return std::nullopt;
  const std::vector<std::int32_t> rows = rowsToSave();
  const Text folder = sharedFolder(controls_.table, rows);
  QFileDialog dialog(&controls_.owner, uiQString(UiText::SumFileSaveTitle),
                     folder.empty() ? MainWindow::openDialogFolder() : fromPathBytes(folder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  QStringList suffixes;
  for (const DigestKind kind : kinds) {
    filters << sumFileFilter(kind);
    suffixes << sumFileSuffix(kind);
  }
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.front());
  dialog.setDefaultSuffix(suffixes.front());
  const QString proposal = proposedName(controls_.table, rows, folder, suffixes.front());
  if (!proposal.isEmpty()) dialog.selectFile(proposal);
  // Another layout chosen: the name typed so far takes its ending, when it has one of ours.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    const qsizetype index = filters.indexOf(filter);
    if (index < 0) return;
    dialog.setDefaultSuffix(suffixes[index]);
    const QString name = QFileInfo(dialog.selectedFiles().value(0)).fileName();
    for (const QString& suffix : suffixes) {
      if (name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive)) {
        dialog.selectFile(name.left(name.size() - suffix.size()) + suffixes[index]);
        break;
      }
    }
  });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;

  // A name ending in one of the offered layouts' endings is that layout, whatever the filter.
  qsizetype index = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
  const QString ending = QFileInfo(chosen.front()).suffix();
  for (qsizetype i = 0; i < suffixes.size(); ++i) {
    if (ending.compare(suffixes[i], Qt::CaseInsensitive) == 0) index = i;
  }
  return SumFileChoice{savePathBytes(chosen.front()), kinds[static_cast<std::size_t>(index)]};
}

void QtFingerprintShell::startScan(TextList paths, ScanHooks hooks) {
  controls_.launcher.startScanJob(std::move(paths), std::move(hooks));
}

std::vector<std::int32_t> QtFingerprintShell::rowsToSave() const {
  std::vector<std::int32_t> rows = controls_.table.selectedRows();
  if (!rows.empty()) return rows;
  rows.resize(static_cast<std::size_t>(controls_.table.rowCount()));
  for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = static_cast<std::int32_t>(row);
  return rows;
}

}  // namespace tessvar::qt
