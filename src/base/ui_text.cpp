#include "base/ui_text.h"

#include <array>

#include "base/text_convert.h"

namespace tessvar {
namespace {

constexpr std::size_t kCount = static_cast<std::size_t>(UiText::Count);

// In the order of UiText.
constexpr std::array<std::string_view, kCount> kSources = {
    "Tessvar文件指纹 (文件MD5,SHA1 快速批量获取器)",
    "文件名",
    "MD5",
    "SHA1",
    "文件大小",
    "修改时间",
    "版本号",
    "路径",
    "文件名：",
    "MD5：",
    "SHA1：",
    "文件大小：",
    "修改时间：",
    "版本号：",
    "路径：",
    "文件路径：",
    " ， ",
    "|无动作|进程MD5|文件名,",
    "-----------------------------------------------",
    "信息：",
    "提示",
    "复制完成",
    "已复制",
    "未选中任何数据",
    "无任何数据",
    "未选中任何行。",
    "复制完成: ",
    "复制完成，请在KELM进程拦截，批量添加中添加粘贴即可。 \r\n",
    "无法写入剪贴板，数据没有复制。",
    "已保存数据到: \r\n",
    "保存失败: \r\n",
    "文件指纹_",
    ".Log",
    "正在检测MD5：",
    "正在检测SHA1：",
    "检测完成",
    "文件",
    "打开失败",
    "检测中...",
    "正在检测：",
    "数组成员引用下标超出定义范围",
    "数组成员引用下标必须大于等于1",
    "运行时错误相关信息值(在IDE中打开对应源程序后执行\"运行->到运行时错误相关位置\"菜单功能查看):",
    "ErrorCode:  ",
    "\r\nErrorNote:  ",
    "ErrorPos :  ",
    "技术支持:   ",
    "出现了神秘故障，请联系技术支持",
    "排序标签",
    "字符串为小写",
    "MD5获取",
    "SHA1获取",
    "直接将文件拖放到下面的列表框中，快速获取MD5和SHA1。",
    "列表查看",
    "文本查看",
    "打开",
    "复制",
    "保存",
    "关于",
    "打开一个或者多个文件来检测",
    "复制选中的MD5数据",
    "保存检测到的文本",
    "关于",
    "复制选中",
    "复制MD5",
    "复制SHA1",
    "复制本行",
    "复制为KELM格式",
    "保存到文件",
    "清空列表",
    "关于",
    "如果要检测多个文件，请直接拖到列表框内。",
    "关于",
    "确定",
    "<br><b>Tessvar文件指纹是一款检测程序MD5，SHA的绿色软件，可以将<br>"
    "获取的MD5等放到Tessvar维护通道中使用。</b><br><br><b>作者：</b>Tessvar",
    " <b>版本：</b> V3.4<br><br><a href=",
    ">官方网站 检测新版本</a>",
    "无法启动检测线程，这批文件没有检测。",
    "宋体",
    "检测完成，但有",
    "个文件未能完整读取（读取出错或读取时被改动），其摘要留空",
    "，其后",
    "个路径未检测",
};

std::array<Text, kCount> convertAll() {
  std::array<Text, kCount> texts;
  for (std::size_t i = 0; i < kCount; ++i) texts[i] = utf8ToSystemText(kSources[i]);
  return texts;
}

}  // namespace

const Text& uiText(UiText id) {
  static const std::array<Text, kCount> texts = convertAll();
  return texts[static_cast<std::size_t>(id)];
}

std::string_view uiTextUtf8(UiText id) { return kSources[static_cast<std::size_t>(id)]; }

}  // namespace tessvar
