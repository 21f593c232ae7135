/*
 * Holds the program's wording as one UTF-8 table, indexed directly by UiText. The compiler checks
 * the table's order, which is why the lookups need no search. uiText serves texts converted once
 * to the system code page, uiTextUtf8 serves the table's own bytes, and uiTextWith fills numbered
 * placeholders in a converted text. To add a text, put its id before Count in the enum and its
 * entry at the same place in the table.
 */
#include "base/ui_text.h"

#include <array>

#include "base/text_convert.h"

// The project version of the build (CMake's project()).
#ifndef TESSVAR_VERSION
#error "TESSVAR_VERSION must be set by the build"
#endif

namespace tessvar {
namespace {

// The id is there for the order check; the lookups go by position. The view points at a string
// literal, so it stays valid for the whole run.
struct UiTextEntry {
  UiText id;
  std::string_view text;
};

// Sizes the table from the enum, so Count has to stay the last enumerator, with the ids before it
// numbered from 0 without gaps.
constexpr std::size_t kCount = static_cast<std::size_t>(UiText::Count);

// Each id with its text; the check below turns a missing, doubled or misplaced entry into a
// build error. The texts are kept byte for byte on purpose, spacing and full-width colons
// included: users and their scripts match the words they have always seen.
constexpr std::array<UiTextEntry, kCount> kEntries = {{
    {UiText::MainWindowTitle, "Tessvar文件指纹 (文件MD5,SHA1 快速批量获取器)"},
    {UiText::ColumnName, "文件名"},
    {UiText::ColumnMd5, "MD5"},
    {UiText::ColumnSha1, "SHA1"},
    {UiText::ColumnSize, "文件大小"},
    {UiText::ColumnModified, "修改时间"},
    {UiText::ColumnVersion, "版本号"},
    {UiText::ColumnPath, "路径"},
    {UiText::ColumnSha256, "SHA256"},
    {UiText::LabelName, "文件名："},
    {UiText::LabelMd5, "MD5："},
    {UiText::LabelSha1, "SHA1："},
    {UiText::LabelSha256, "SHA256："},
    {UiText::LabelSize, "文件大小："},
    {UiText::LabelModified, "修改时间："},
    {UiText::LabelVersion, "版本号："},
    {UiText::LabelPath, "路径："},
    {UiText::LabelFilePath, "文件路径："},
    {UiText::FieldSeparator, " ， "},
    {UiText::RuleMiddle, "|无动作|进程MD5|文件名,"},
    {UiText::TextViewSeparator, "-----------------------------------------------"},
    {UiText::TitleInfo, "信息："},
    {UiText::TitleHint, "提示"},
    {UiText::TitleCopyDone, "复制完成"},
    {UiText::TitleCopied, "已复制"},
    {UiText::NoDataSelected, "未选中任何数据"},
    {UiText::NoData, "无任何数据"},
    {UiText::NoRowSelected, "未选中任何行。"},
    {UiText::CopyDonePrefix, "复制完成: "},
    {UiText::CopyRuleDonePrefix, "复制完成，请在KELM进程拦截，批量添加中添加粘贴即可。 \r\n"},
    {UiText::ClipboardWriteFailed, "无法写入剪贴板，数据没有复制。"},
    {UiText::LogSavedPrefix, "已保存数据到: \r\n"},
    {UiText::LogSaveFailed, "保存失败: \r\n"},
    {UiText::LogFilePrefix, "文件指纹_"},
    {UiText::LogFileSuffix, ".Log"},
    {UiText::ScanningMd5, "正在检测MD5："},
    {UiText::ScanningSha1, "正在检测SHA1："},
    {UiText::ScanningSha256, "正在检测SHA256："},
    {UiText::ScanDone, "检测完成"},
    {UiText::OpenFailedPrefix, "文件"},
    {UiText::OpenFailedSuffix, "打开失败"},
    {UiText::ProgressTitle, "检测中..."},
    {UiText::ProgressInitialLabel, "正在检测："},
    {UiText::FaultIndexAboveRange, "数组成员引用下标超出定义范围"},
    {UiText::FaultIndexBelowOne, "数组成员引用下标必须大于等于1"},
    {UiText::FaultPositionPhrase,
     "运行时错误相关信息值(在IDE中打开对应源程序后执行\"运行->到运行时错误相关位置\"菜单功能查看)"
     ":"},
    {UiText::ReportErrorCode, "ErrorCode:  "},
    {UiText::ReportErrorNote, "\r\nErrorNote:  "},
    {UiText::ReportErrorPos, "ErrorPos :  "},
    {UiText::ReportSupport, "技术支持:   "},
    {UiText::ReportTitle, "出现了神秘故障，请联系技术支持"},
    {UiText::SortMarkerInitial, "排序标签"},
    {UiText::CheckLowercase, "字符串为小写"},
    {UiText::CheckMd5, "MD5获取"},
    {UiText::CheckSha1, "SHA1获取"},
    {UiText::CheckSha256, "SHA256获取"},
    {UiText::HintLabel, "直接将文件拖放到下面的列表框中，快速获取MD5和SHA1。"},
    {UiText::TabList, "列表查看"},
    {UiText::TabText, "文本查看"},
    {UiText::ButtonOpen, "打开"},
    {UiText::ButtonCopy, "复制"},
    {UiText::ButtonSave, "保存"},
    {UiText::ButtonAbout, "关于"},
    {UiText::TipOpen, "打开一个或者多个文件来检测"},
    {UiText::TipCopy, "复制选中的MD5数据"},
    {UiText::TipSave, "保存检测到的文本"},
    {UiText::TipAbout, "关于"},
    {UiText::MenuCopySelected, "复制选中"},
    {UiText::MenuCopyMd5, "复制MD5"},
    {UiText::MenuCopySha1, "复制SHA1"},
    {UiText::MenuCopySha256, "复制SHA256"},
    {UiText::MenuCopyRow, "复制本行"},
    {UiText::MenuCopyRule, "复制为KELM格式"},
    {UiText::MenuSaveToFile, "保存到文件"},
    {UiText::MenuClearList, "清空列表"},
    {UiText::MenuAbout, "关于"},
    {UiText::OpenDialogTitle, "如果要检测多个文件，请直接拖到列表框内。"},
    {UiText::AboutTitle, "关于"},
    {UiText::AboutOk, "确定"},
    {UiText::AboutContentHead,
     "<br><b>Tessvar文件指纹是一款检测程序MD5，SHA的绿色软件，可以将<br>"
     "获取的MD5等放到Tessvar维护通道中使用。</b><br><br><b>作者：</b>Tessvar"},
    {UiText::AboutContentVersion, " <b>版本：</b> V" TESSVAR_VERSION "<br><br><a href="},
    {UiText::AboutContentTail, ">官方网站 检测新版本</a>"},
    {UiText::ScanThreadFailed, "无法启动检测线程，这批文件没有检测。"},
    {UiText::FontSong, "宋体"},
    {UiText::ScanDoneFailedPrefix, "检测完成，但有"},
    {UiText::ScanDoneFailedSuffix, "个文件未能完整读取（读取出错或读取时被改动），其摘要留空"},
    {UiText::NotScannedPrefix, "，其后"},
    {UiText::NotScannedSuffix, "个路径未检测"},
    {UiText::LogPartRemoved, "没有写完的日志文件已删除。"},
    {UiText::LogPartLeft, "没有写完的日志文件无法删除，请手动删除。"},
    {UiText::BoxTextCut, "…"},
    {UiText::ChosenNameUnknown, "无法确定所选文件在磁盘上的名称，没有检测：\r\n"},
    {UiText::DroppedNamesUnusable, "以下文件的路径无法交给检测，没有检测：\r\n"},
    {UiText::ReasonReadError, "read error"},
    {UiText::ReasonChangedWhileRead, "changed while being read"},
    {UiText::ReasonCannotBeRead, "cannot be read"},
    {UiText::ReasonVanished, "vanished before it was read"},
    {UiText::ReasonIsFolder, "is a folder"},
    {UiText::ReasonNotRegularFile, "not a regular file"},
    {UiText::ReasonLogNamesTaken, "too many log files of the same name"},
    {UiText::ReasonReplacedWhileRead, "replaced while being read"},
    {UiText::ReasonOthersWriting, "open for writing by another program"},
    {UiText::ReasonPermissionDenied, "permission denied"},
    {UiText::ReasonCannotLookUp, "cannot be looked up"},
    {UiText::ReasonReplacedSinceListed, "replaced since its folder was listed"},
    {UiText::ReasonOutOfMemory, "not enough memory to read it"},
    {UiText::ProgressDonePrefix, "已完成 "},
    {UiText::ProgressFilesSuffix, " 个文件"},
    {UiText::ProgressSeparator, "，"},
    {UiText::ProgressSpeedSuffix, " MB/s"},
    {UiText::ProgressLeftPrefix, "剩余约 "},
    {UiText::ProgressTookPrefix, "用时 "},
    {UiText::FieldPastedHash, "校验值："},
    {UiText::MenuComparePasted, "与剪贴板中的摘要对比"},
    {UiText::MenuMarkIdentical, "标记相同的文件"},
    {UiText::MenuSelectDuplicates, "选中重复的文件"},
    {UiText::MenuVerifySumFile, "校验文件…"},
    {UiText::MenuSaveSumFile, "保存为校验文件…"},
    {UiText::ColumnVerdict, "校验结果"},
    {UiText::VerdictOk, "一致"},
    {UiText::VerdictFailed, "不一致"},
    {UiText::VerdictMissing, "缺失"},
    {UiText::VerdictUnreadable, "无法读取"},
    {UiText::PastedEmpty, "校验值为空，请粘贴要对比的MD5、SHA1或SHA256摘要"},
    {UiText::PastedNoDigest, "没有找到MD5、SHA1或SHA256的摘要"},
    {UiText::PastedSeveralDigests, "找到多个不同的摘要，请只粘贴一个"},
    {UiText::PastedLabelMismatch, "摘要的位数与所注明的算法不符"},
    {UiText::PastedAmbiguous, "无法从位数判断摘要的算法，请在摘要前注明，如“SHA256:”"},
    {UiText::PastedListEmpty, "列表中还没有文件"},
    {UiText::PastedMatchOne, "与 %1 的%2一致"},
    {UiText::PastedMatchMany, "与 %1 等%2个文件的%3一致"},
    {UiText::PastedNoMatch, "列表中没有文件的%1与之一致"},
    {UiText::PastedKindNotShown, "列表中的文件还没有%1，请勾选“%2”后再检测"},
    {UiText::ClipboardHasNoText, "剪贴板中没有文字"},
    {UiText::IdenticalNone, "没有内容相同的文件"},
    {UiText::IdenticalFound, "找到%1组相同的文件，共%2个"},
    {UiText::DuplicatesSelected, "已选中%1个重复的文件"},
    {UiText::SumCheckReading, "正在读取校验文件 %1"},
    {UiText::SumCheckLooking, "正在查找 %1 所列的文件：%2/%3"},
    {UiText::SumCheckRunning, "正在校验 %1"},
    {UiText::SumCheckJudging, "正在核对 %1 的结果：%2/%3"},
    {UiText::SumCheckSummary, "共%1个：一致%2，不一致%3，缺失%4，无法读取%5"},
    {UiText::SumCheckBadLines, "另有%1行无法识别，已跳过"},
    {UiText::SumCheckCancelled, "列表已清空，校验 %1 没有完成"},
    {UiText::SumFileCannotRead, "无法读取校验文件 %1：%2"},
    {UiText::SumFileEmpty, "校验文件 %1 是空的"},
    {UiText::SumFileNoLines, "校验文件 %1 中没有可识别的校验行"},
    {UiText::SumFileTooLarge, "校验文件 %1 太大，无法读取"},
    {UiText::SumFileOpenTitle, "选择要校验的文件"},
    {UiText::SumFileOpenFilter, "校验文件"},
    {UiText::SumFileSaveTitle, "保存为校验文件"},
    {UiText::SumFileSaveFilter, "%1校验文件"},
    {UiText::SaveSumNoRows, "列表中没有文件，无法保存校验文件"},
    {UiText::SaveSumNoDigests, "所选文件还没有摘要，无法保存校验文件"},
    {UiText::SaveSumFailed, "无法保存校验文件 %1：%2"},
    {UiText::SaveSumDone, "已将%1个文件的%2写入 %3"},
    {UiText::SaveSumSkipped, "，%1个文件没有%2，未写入"},
}};

// Entry i must carry the id with value i, so two swapped entries fail at the first of them. When
// an entry is left out at the end, the array's last element is filled with id 0 and an empty text,
// and both tests reject it. An entry too many does not compile at all, because the array has a
// fixed size.
constexpr bool everyIdOnceInOrder() {
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    if (static_cast<std::size_t>(kEntries[i].id) != i || kEntries[i].text.empty()) return false;
  }
  return true;
}
// uiText and uiTextUtf8 index by the id's value and rely on this check; without it, a misplaced
// entry would show the wrong words with no error.
static_assert(everyIdOnceInOrder(), "every UiText needs exactly one entry, in enum order");

// Keeps the table's order, so an id's value finds the same text in the converted array as in
// kEntries.
std::array<Text, kCount> convertAll() {
  std::array<Text, kCount> texts;
  for (std::size_t i = 0; i < kCount; ++i) texts[i] = utf8ToSystemText(kEntries[i].text);
  return texts;
}

}  // namespace

// The reference stays valid until the program's statics are destroyed, so callers need not copy
// the text. The id is not range-checked: Count itself would index one past the end.
const Text& uiText(UiText id) {
  // Converted at the first call and not changed afterwards. The language makes this initialisation
  // safe when several threads arrive at once: one converts and the others wait.
  static const std::array<Text, kCount> texts = convertAll();
  return texts[static_cast<std::size_t>(id)];
}

// Skips the conversion, so it keeps characters that the system code page lacks. The view refers to
// static data and does not expire.
std::string_view uiTextUtf8(UiText id) { return kEntries[static_cast<std::size_t>(id)].text; }

// Puts the first value at %1, the second at %2 and so on, in whatever order the text names them,
// so a wording can reorder or repeat its values. "%2/%3" with the values "a.md5", "3" and "10"
// gives "3/10". Values are appended as bytes and must already be in the system code page. They are
// not scanned in turn, so a file name that contains "%2" comes out unchanged.
Text uiTextWith(UiText id, std::initializer_list<std::string_view> values) {
  const Text& source = uiText(id);
  Text out;
  // Just a first estimate; the string grows when the values are longer than their placeholders.
  out.reserve(source.size());
  // '%' and the digits are never a trail byte of the double-byte code pages, so a byte scan is
  // safe in any system code page.
  for (std::size_t i = 0; i < source.size(); ++i) {
    // The zero stands in for the byte after the last one, so a '%' at the very end is copied as
    // plain text and nothing is read past the end.
    const char next = i + 1 < source.size() ? source[i + 1] : '\0';
    // One digit from 1 to 9 makes a placeholder; "%0" and "%%" are copied as they stand. "%10" is
    // read as %1 followed by a '0', so a text can take at most nine values.
    if (source[i] == '%' && next >= '1' && next <= '9') {
      const auto slot = static_cast<std::size_t>(next - '1');
      // A placeholder without a value disappears from the result: with two values, %3 asks for
      // slot 2, which is not below 2, and nothing is added.
      if (slot < values.size()) out += *(values.begin() + slot);
      // Steps over the digit; the loop's own increment then passes the '%', so neither reaches the
      // output.
      ++i;
    } else {
      // Copies one byte at a time; a multi-byte character comes out whole because its bytes follow
      // each other through this branch.
      out += source[i];
    }
  }
  return out;
}

}  // namespace tessvar
