#pragma once
// The object names of the windows' controls: the names the window definitions give them, so
// that tests and tools find each control by the name the rest of the system uses.

namespace tessvar::qt::names {

inline constexpr char kMainWindow[] = "MainWindow";
inline constexpr char kToolbar[] = "工具条1";
inline constexpr char kCheckLowercase[] = "选择框1_小写";
inline constexpr char kCheckMd5[] = "选择框2_MD5";
inline constexpr char kCheckSha1[] = "选择框3_sha1";
inline constexpr char kCheckSha256[] = "选择框4_sha256";
inline constexpr char kPastedHashLabel[] = "标签3_校验值";
inline constexpr char kPastedHashField[] = "编辑框2_校验值";
inline constexpr char kHintLabel[] = "标签2";
inline constexpr char kSortMarkerLabel[] = "标签1";
inline constexpr char kTabControl[] = "选择夹1";
inline constexpr char kResultList[] = "超级列表框1";
inline constexpr char kTextView[] = "编辑框1";
inline constexpr char kStatusBar[] = "状态条1";
inline constexpr char kPopupMenu[] = "Listview_M";

inline constexpr char kProgressWindow[] = "ProgressWindow";
inline constexpr char kProgressLabel[] = "标签1";
inline constexpr char kOverallBar[] = "进度条2";
inline constexpr char kFileBar[] = "进度条1";

inline constexpr char kAboutWindow[] = "AboutWindow";
inline constexpr char kAboutText[] = "简单超文本框1";
inline constexpr char kAboutOk[] = "按钮1";

}  // namespace tessvar::qt::names
