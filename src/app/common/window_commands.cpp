/*
 * Turns menu, toolbar and double-click events into actions through one dispatcher. The shell
 * builds its menu from popupMenuEntries and maps a button number with toolbarCommand; the
 * resulting command goes to runWindowCommand, which acts on the table, clipboard and message boxes
 * in the ports or calls one of the shell's callbacks. No state is kept here.
 */
#include "app/common/window_commands.h"

#include "app/common/clipboard_commands.h"
#include "base/log_directory.h"
#include "formats/log_file.h"

namespace tessvar {

std::vector<MenuEntry> popupMenuEntries(bool withSha256) {
  std::vector<MenuEntry> entries(kPopupMenu.begin(), kPopupMenu.end());
  if (withSha256) {
    // Inserting before the fingerprint section is appended keeps the position an index into
    // kPopupMenu: index 3 is the SHA1 item, so the new one lands at 4 and pushes the separator
    // there to 5. The menu then has 12 + 1 + 7 = 20 entries, or 19 without it.
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(kSha256MenuPosition),
                   kSha256MenuEntry);
  }
  entries.insert(entries.end(), kFingerprintMenu.begin(), kFingerprintMenu.end());
  return entries;
}

void runWindowCommand(WindowCommand command, const CommandPorts& ports) {
  switch (command) {
    case WindowCommand::CopySelected:
      if (ports.copySelected) {
        ports.copySelected();
      } else {
        copySelectedRows(ports.table, ports.clipboard, ports.boxes);
      }
      break;
    case WindowCommand::CopyMd5:
      copyCurrentMd5(ports.table, ports.clipboard, ports.boxes);
      break;
    case WindowCommand::CopySha1:
      copyCurrentSha1(ports.table, ports.clipboard, ports.boxes);
      break;
    case WindowCommand::CopySha256:
      copyCurrentSha256(ports.table, ports.clipboard, ports.boxes);
      break;
    case WindowCommand::CopyRow:
      copyCurrentRow(ports.table, ports.clipboard, ports.boxes);
      break;
    case WindowCommand::CopyRule:
      copyRuleLine(ports.table, ports.clipboard, ports.boxes);
      break;
    case WindowCommand::SaveToFile:
      saveResultsToLog(ports.table, ports.boxes, logDirectory());
      break;
    case WindowCommand::ClearList:
      ports.table.clearRows();
      break;
    case WindowCommand::About:
      // Calling an empty std::function throws, so each optional port is tested first.
      if (ports.showAbout) ports.showAbout();
      break;
    case WindowCommand::OpenFile:
      if (ports.openFile) ports.openFile();
      break;
    case WindowCommand::ComparePasted:
    case WindowCommand::MarkIdentical:
    case WindowCommand::SelectDuplicates:
    case WindowCommand::VerifySumFile:
    case WindowCommand::SaveSumFile:
      // Five commands share this port, so the command is passed on for the receiver to tell them
      // apart.
      if (ports.fingerprintCommand) ports.fingerprintCommand(command);
      break;
  }
}

std::optional<WindowCommand> toolbarCommand(int index) {
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index. With four
  // buttons, 3 gives About and 4 gives none.
  if (index < 0 || index >= static_cast<int>(kToolbarButtons.size())) return std::nullopt;
  return kToolbarButtons[static_cast<std::size_t>(index)].command;
}

}  // namespace tessvar
