#pragma once
// The main window's commands, and the tables that bind the popup menu, the toolbar and the
// double-click to them: each shell binds its platform's events to commands and runs them
// through one dispatcher.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/common/clipboard.h"
#include "base/message_box.h"
#include "base/ui_text.h"
#include "results/result_table.h"

namespace tessvar {

enum class WindowCommand : std::int32_t {
  CopySelected,
  CopyMd5,
  CopySha1,
  CopyRow,
  CopyRule,
  SaveToFile,
  ClearList,
  About,
  OpenFile,
  CopySha256,
  ComparePasted,
  MarkIdentical,
  SelectDuplicates,
  VerifySumFile,
  SaveSumFile,
};
inline constexpr std::int32_t kWindowCommandCount = 15;

// One entry of the popup menu: a command with its text, or a separator.
struct MenuEntry {
  std::optional<WindowCommand> command;  // none: a separator
  UiText text = UiText::MenuCopySelected;
};

inline constexpr std::array<MenuEntry, 12> kPopupMenu = {{
    {WindowCommand::CopySelected, UiText::MenuCopySelected},
    {},
    {WindowCommand::CopyMd5, UiText::MenuCopyMd5},
    {WindowCommand::CopySha1, UiText::MenuCopySha1},
    {},
    {WindowCommand::CopyRow, UiText::MenuCopyRow},
    {WindowCommand::CopyRule, UiText::MenuCopyRule},
    {WindowCommand::SaveToFile, UiText::MenuSaveToFile},
    {},
    {WindowCommand::ClearList, UiText::MenuClearList},
    {},
    {WindowCommand::About, UiText::MenuAbout},
}};

// The item that copies the SHA-256: right after "复制SHA1" (at this position of the menu)
// while the SHA-256 box is checked, and absent otherwise, so that the menu is as it was.
inline constexpr MenuEntry kSha256MenuEntry{WindowCommand::CopySha256, UiText::MenuCopySha256};
inline constexpr std::size_t kSha256MenuPosition = 4;
static_assert(kPopupMenu[kSha256MenuPosition - 1].command == WindowCommand::CopySha1);

// The items that use the fingerprints, in a section of their own after the menu's last item,
// so that every earlier item keeps its place.
inline constexpr std::array<MenuEntry, 7> kFingerprintMenu = {{
    {},
    {WindowCommand::ComparePasted, UiText::MenuComparePasted},
    {WindowCommand::MarkIdentical, UiText::MenuMarkIdentical},
    {WindowCommand::SelectDuplicates, UiText::MenuSelectDuplicates},
    {},
    {WindowCommand::VerifySumFile, UiText::MenuVerifySumFile},
    {WindowCommand::SaveSumFile, UiText::MenuSaveSumFile},
}};

// The popup menu's entries, with the SHA-256 item when `withSha256`. Any thread.
std::vector<MenuEntry> popupMenuEntries(bool withSha256);

// The pictures the toolbar's buttons show; each shell draws them.
enum class ToolbarPicture { Open, Copy, Save, About };

struct ToolbarButton {
  WindowCommand command;
  UiText label;
  UiText tip;
  ToolbarPicture picture;
};

inline constexpr std::array<ToolbarButton, 4> kToolbarButtons = {{
    {WindowCommand::OpenFile, UiText::ButtonOpen, UiText::TipOpen, ToolbarPicture::Open},
    {WindowCommand::CopySelected, UiText::ButtonCopy, UiText::TipCopy, ToolbarPicture::Copy},
    {WindowCommand::SaveToFile, UiText::ButtonSave, UiText::TipSave, ToolbarPicture::Save},
    {WindowCommand::About, UiText::ButtonAbout, UiText::TipAbout, ToolbarPicture::About},
}};

// What a double-click on the result list does.
inline constexpr WindowCommand kDoubleClickCommand = WindowCommand::CopySelected;

// What the commands work on; the open dialog and the about window are the shell's own.
struct CommandPorts {
  ResultTable& table;
  Clipboard& clipboard;
  MessageBoxes& boxes;
  std::function<void()> openFile;
  std::function<void()> showAbout;
  // Copies the selected rows; empty for copySelectedRows at once.
  std::function<void()> copySelected = {};
  // Runs the commands that use the fingerprints (FingerprintTools::run); empty: they do
  // nothing.
  std::function<void(WindowCommand)> fingerprintCommand = {};
};

// Carries out `command`; a value outside the enumeration does nothing. GUI thread.
void runWindowCommand(WindowCommand command, const CommandPorts& ports);

// The command of toolbar button `index`, or none for an index without a button. Any thread.
std::optional<WindowCommand> toolbarCommand(int index);

}  // namespace tessvar
