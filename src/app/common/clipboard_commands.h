#pragma once
// The copy commands of the result table's menu: each puts a layout of the chosen rows on the
// clipboard and says so in a box.

#include <memory>

#include "app/common/clipboard.h"
#include "base/message_box.h"
#include "results/result_table.h"

namespace tessvar {

// Copies the current row as six labelled lines and shows them. GUI thread.
void copyCurrentRow(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes);

// Copies every selected row, one labelled line each, top to bottom, and shows them. GUI thread.
void copySelectedRows(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes);

// The end of copySelectedRows for `lines` built elsewhere (the rows' one-line layouts, top to
// bottom): puts them on the clipboard and shows them. GUI thread.
void putSelectedRowsText(std::shared_ptr<const Text> lines, Clipboard& clipboard,
                         MessageBoxes& boxes);

// The box that ends putSelectedRowsText once `lines` went to the clipboard another way:
// `written` says whether the clipboard took them. GUI thread.
void confirmSelectedRowsText(bool written, const Text& lines, MessageBoxes& boxes);

// Copies the MD5 text of the current row. GUI thread.
void copyCurrentMd5(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes);

// Copies the SHA1 text of the current row. GUI thread.
void copyCurrentSha1(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes);

// Copies the SHA256 text of the current row. GUI thread.
void copyCurrentSha256(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes);

// Copies the current row as a KELM rule line. GUI thread.
void copyRuleLine(const ResultTable& table, Clipboard& clipboard, MessageBoxes& boxes);

}  // namespace tessvar
