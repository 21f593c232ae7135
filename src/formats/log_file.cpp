/*
 * Builds the log text of a result table, stores it in a new file and reports the outcome in a
 * message box. saveResultsToLog requires a current row and passes on to writeResultsLog, which
 * builds the text and passes it to writeLogText, where naming, retries and messages are handled. A
 * caller with finished text can enter at that last step.
 */
#include "formats/log_file.h"

#include "base/new_file.h"
#include "base/ui_text.h"
#include "formats/row_layouts.h"
#include "scan/file_facts.h"

namespace tessvar {
namespace {

// Beyond this many taken names something else is wrong; say so instead of looping on.
constexpr int kMaxNameAttempts = 1000;

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
#ifdef _WIN32
  localtime_s(&parts, &now);
#else
  localtime_r(&now, &parts);
#endif
  return parts;
}

// The first attempt carries no number, so the names run stamp, stamp_2, stamp_3.
Text logFilePath(const Text& directory, const Text& stamp, int attempt) {
  Text path = directory;
  path += pathSeparator();
  path += uiText(UiText::LogFilePrefix);
  path += stamp;
  if (attempt > 1) {
    path += '_';
    path += std::to_string(attempt);
  }
  path += uiText(UiText::LogFileSuffix);
  return path;
}

}  // namespace

Text formatLogStamp(const std::tm& t) {
  // Different times can share a stamp: 11 January and 1 November both begin with "111_". The
  // numbered names of writeLogText keep such logs apart.
  return std::to_string(t.tm_mon + 1) + std::to_string(t.tm_mday) + "_" +
         std::to_string(t.tm_hour) + std::to_string(t.tm_min) + std::to_string(t.tm_sec);
}

// Has to stay in step with buildLogText, which joins the same two pieces for each row.
Text logBlock(const ResultRow& cells) {
  Text text = formatRowLines(cells);
  text += kLineEnd;
  return text;
}

Text buildLogText(const ResultTable& table) {
  const std::int32_t rows = table.rowCount();
  Text text;
  for (std::int32_t row = 0; row < rows; ++row) {
    text += formatRowLines(table, row);
    text += kLineEnd;
  }
  return text;
}

bool saveResultsToLog(const ResultTable& table, MessageBoxes& boxes, const Text& directory,
                      std::optional<std::tm> now) {
  const Text& title = uiText(UiText::TitleHint);
  // Only the presence of a current row is tested; the log still gets all the rows.
  if (table.currentRow() == -1) {
    showMessageBox(boxes, uiText(UiText::NoData), BoxIcon::Information, title, BoxOwner::None);
    return false;
  }
  return writeResultsLog(table, boxes, directory, now);
}

bool writeResultsLog(const ResultTable& table, MessageBoxes& boxes, const Text& directory,
                     std::optional<std::tm> now) {
  return writeLogText(buildLogText(table), boxes, directory, now);
}

bool writeLogText(const Text& content, MessageBoxes& boxes, const Text& directory,
                  std::optional<std::tm> now) {
  const Text& title = uiText(UiText::TitleHint);
  // Taken once, so that the attempts differ only in their number even if the clock moves on.
  const Text stamp = formatLogStamp(now ? *now : localNow());
  Text path = logFilePath(directory, stamp, 1);
  // When every name is taken there is no system reason to give; the program says so itself.
  NewFileFailure last{NewFileTrouble::NameTaken, {0, uiText(UiText::ReasonLogNamesTaken)}};
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    path = logFilePath(directory, stamp, attempt);
    const Expected<void, NewFileFailure> written = writeNewFile(path, content);
    if (written) {
      showMessageBox(boxes, uiText(UiText::LogSavedPrefix) + path, BoxIcon::Information, title,
                     BoxOwner::None);
      return true;
    }
    // Only a taken name leads to another attempt. Any other failure ends the loop, with `path`
    // still naming the file the error message is about.
    if (written.error().trouble == NewFileTrouble::NameTaken) continue;
    last = written.error();
    break;
  }
  Text text = uiText(UiText::LogSaveFailed) + path + Text(kLineEnd) + last.failure.reason;
  if (last.trouble == NewFileTrouble::PartRemoved)
    text += Text(kLineEnd) + uiText(UiText::LogPartRemoved);
  if (last.trouble == NewFileTrouble::PartLeft)
    text += Text(kLineEnd) + uiText(UiText::LogPartLeft);
  showMessageBox(boxes, text, BoxIcon::Error, title, BoxOwner::None);
  return false;
}

}  // namespace tessvar
