#pragma once
// The child-window identifiers of MainWindow's controls and the command numbers of its toolbar
// and popup menu.

#include <optional>

#include "app/common/window_commands.h"

namespace tessvar::win32 {

// The class of MainWindow's frame: how another program tells it from the progress window,
// which is also a visible top-level window with a title.
inline constexpr char kMainWindowClass[] = "TessvarMainWindow";

enum ControlId : int {
  kToolbarId = 101,         // 工具条1
  kCheckLowercaseId = 102,  // 选择框1_小写
  kCheckMd5Id = 103,        // 选择框2_MD5
  kCheckSha1Id = 104,       // 选择框3_sha1
  kHintLabelId = 105,       // 标签2
  kSortLabelId = 106,       // 标签1
  kTabId = 107,             // 选择夹1
  kResultListId = 108,      // 超级列表框1
  kTextViewId = 109,        // 编辑框1
  kStatusBarId = 110,       // 状态条1
  kCheckSha256Id = 111,     // 选择框4_sha256
  kPastedHashLabelId = 112,
  kPastedHashFieldId = 113,
};

// A toolbar button's command is this plus its index.
inline constexpr int kToolbarCommandBase = 200;

// The popup menu "Listview_M": a command's number is this plus its WindowCommand value.
inline constexpr int kMenuCommandBase = 301;

constexpr int menuCommandId(WindowCommand command) {
  return kMenuCommandBase + static_cast<int>(command);
}

// The window command of a menu command number, or none. Any thread.
constexpr std::optional<WindowCommand> windowCommandOfMenuId(int id) {
  if (id < kMenuCommandBase || id >= kMenuCommandBase + kWindowCommandCount) return std::nullopt;
  return static_cast<WindowCommand>(id - kMenuCommandBase);
}

// The menu's numbers by name, for tests and tools.
enum MenuCommand : int {
  kMenuCopySelected = menuCommandId(WindowCommand::CopySelected),
  kMenuCopyMd5 = menuCommandId(WindowCommand::CopyMd5),
  kMenuCopySha1 = menuCommandId(WindowCommand::CopySha1),
  kMenuCopyRow = menuCommandId(WindowCommand::CopyRow),
  kMenuCopyRule = menuCommandId(WindowCommand::CopyRule),
  kMenuSaveToFile = menuCommandId(WindowCommand::SaveToFile),
  kMenuClearList = menuCommandId(WindowCommand::ClearList),
  kMenuAbout = menuCommandId(WindowCommand::About),
  kMenuCopySha256 = menuCommandId(WindowCommand::CopySha256),
  kMenuComparePasted = menuCommandId(WindowCommand::ComparePasted),
  kMenuMarkIdentical = menuCommandId(WindowCommand::MarkIdentical),
  kMenuSelectDuplicates = menuCommandId(WindowCommand::SelectDuplicates),
  kMenuVerifySumFile = menuCommandId(WindowCommand::VerifySumFile),
  kMenuSaveSumFile = menuCommandId(WindowCommand::SaveSumFile),
};

}  // namespace tessvar::win32
