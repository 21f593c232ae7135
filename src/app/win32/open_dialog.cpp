#include "app/win32/open_dialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "base/ui_text.h"

namespace tessvar::win32 {

Text desktopFolder() {
  char path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE)) return Text();
  Text folder(path);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

std::optional<Text> askForOneFile(HWND owner, const Text& folder) {
  // Room for a long path; the dialog says when a name does not fit.
  std::vector<char> file(32768, '\0');
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = uiText(UiText::OpenDialogTitle).c_str();
  dialog.Flags =
      OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
  if (!GetOpenFileNameA(&dialog)) return std::nullopt;
  return Text(file.data());
}

}  // namespace tessvar::win32
