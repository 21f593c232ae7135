/*
 * Finds the desktop folder and lets the user pick one existing file. Text in the system code page
 * is widened before it reaches the dialog, and the chosen wide name goes back through ansiPathFor,
 * so a caller receives either a usable path or nothing.
 */
#include "app/win32/open_dialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "app/win32/wide_path.h"
#include "base/text_convert.h"
#include "base/ui_text.h"

namespace tessvar::win32 {

Text desktopFolder() {
  char path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE)) return Text();
  Text folder(path);
  // "D:\Desktop" gains a backslash while "D:\" keeps its own, so a file name can be appended
  // directly.
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

std::optional<Text> askForOneFile(HWND owner, const Text& folder, MessageBoxes& boxes) {
  // The wide dialog: the ANSI one hands a name outside the code page back with '?' in it.
  std::vector<wchar_t> file(32768, L'\0');
  // The dialog structure stores bare pointers into these strings, so they must live until
  // GetOpenFileNameW returns.
  const std::wstring initialFolder = systemTextToWide(folder);
  const std::wstring title = systemTextToWide(uiText(UiText::OpenDialogTitle));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  // A null pointer leaves the starting folder to the system.
  dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.Flags =
      OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  const std::wstring chosen(file.data());
  if (auto path = ansiPathFor(chosen)) return path;
  const Text text = uiText(UiText::DroppedNamesUnusable) + displayTextFor(chosen);
  showMessageBox(boxes, text, BoxIcon::Error, uiText(UiText::TitleHint), BoxOwner::MainWindow);
  return std::nullopt;
}

}  // namespace tessvar::win32
