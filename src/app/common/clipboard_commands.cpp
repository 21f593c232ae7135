#include "app/common/clipboard_commands.h"

#include <utility>

#include "base/ui_text.h"
#include "formats/row_layouts.h"

namespace tessvar {
namespace {

// The confirmation box that follows a successful copy; its text is held by reference, as a
// copy of a million rows shows the rows it copied.
struct Confirmation {
  const Text& text;
  Text title;
  BoxOwner owner;
};

// Confirms a copy; a clipboard that refused gets an error box instead, so the user never reads
// "copied" over stale clipboard content.
void confirmCopy(bool written, MessageBoxes& boxes, const Confirmation& confirmation) {
  if (!written) {
    showMessageBox(boxes, uiText(UiText::ClipboardWriteFailed), BoxIcon::Error,
                   uiText(UiText::TitleHint), confirmation.owner);
    return;
  }
  showMessageBox(boxes, confirmation.text, BoxIcon::Information, confirmation.title,
                 confirmation.owner);
}

// Puts `text` on the clipboard and confirms it.
void copyAndConfirm(Clipboard& clipboard, MessageBoxes& boxes, const Text& text,
                    const Confirmation& confirmation) {
  confirmCopy(clipboard.setText(text), boxes, confirmation);
}

// The current row, or -1 after telling the user with `message` that there is none.
std::int32_t currentRowOrSay(const ResultTable& table, MessageBoxes& boxes, UiText message) {
  const std::int32_t row = table.currentRow();
  if (row < 0) {
    showMessageBox(boxes, uiText(message), BoxIcon::Information, uiText(UiText::TitleHint),
                   BoxOwner::None);
  }
  return row;
}

void copyCurrentCell(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes,
                     ResultColumn column) {
  const std::int32_t row = currentRowOrSay(table, boxes, UiText::NoData);
  if (row < 0) return;
  const Text value = table.cellText(row, columnIndex(column));
  copyAndConfirm(
      clipboard, boxes, value,
      {uiText(UiText::CopyDonePrefix) + value, uiText(UiText::TitleHint), BoxOwner::None});
}

}  // namespace

void copyCurrentRow(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes) {
  const std::int32_t row = currentRowOrSay(table, boxes, UiText::NoDataSelected);
  if (row < 0) return;
  const Text lines = formatRowLines(table, row);
  copyAndConfirm(clipboard, boxes, lines, {lines, uiText(UiText::TitleCopyDone), BoxOwner::None});
}

void copySelectedRows(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes) {
  const std::vector<std::int32_t> rows = table.selectedRows();
  if (rows.empty()) {
    showTimedMessage(boxes, uiText(UiText::NoRowSelected));
    return;
  }
  auto lines = std::make_shared<Text>();
  for (const std::int32_t row : rows) *lines += formatRowOneLine(table, row);
  putSelectedRowsText(std::move(lines), clipboard, boxes);
}

void putSelectedRowsText(std::shared_ptr<const Text> lines, Clipboard& clipboard,
                         MessageBoxes& boxes) {
  const bool written = clipboard.setSharedText(lines);
  confirmSelectedRowsText(written, *lines, boxes);
}

void confirmSelectedRowsText(bool written, const Text& lines, MessageBoxes& boxes) {
  confirmCopy(written, boxes, {lines, uiText(UiText::TitleCopied), BoxOwner::MainWindow});
}

void copyCurrentMd5(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes) {
  copyCurrentCell(table, clipboard, boxes, ResultColumn::Md5);
}

void copyCurrentSha1(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes) {
  copyCurrentCell(table, clipboard, boxes, ResultColumn::Sha1);
}

void copyCurrentSha256(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes) {
  copyCurrentCell(table, clipboard, boxes, ResultColumn::Sha256);
}

void copyRuleLine(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes) {
  const std::int32_t row = currentRowOrSay(table, boxes, UiText::NoData);
  if (row < 0) return;
  const Text rule = formatRuleLine(table, row);
  copyAndConfirm(
      clipboard, boxes, rule,
      {uiText(UiText::CopyRuleDonePrefix) + rule, uiText(UiText::TitleHint), BoxOwner::None});
}

}  // namespace tessvar
