#pragma once
// The child-window identifiers of MainWindow's controls and the command numbers of its toolbar
// and popup menu.

namespace tessvar::win32 {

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
};

// A toolbar button's command is this plus its index.
inline constexpr int kToolbarCommandBase = 200;

// The popup menu "Listview_M".
enum MenuCommand : int {
  kMenuCopySelected = 301,
  kMenuCopyMd5,
  kMenuCopySha1,
  kMenuCopyRow,
  kMenuCopyRule,
  kMenuSaveToFile,
  kMenuClearList,
  kMenuAbout,
};

}  // namespace tessvar::win32
