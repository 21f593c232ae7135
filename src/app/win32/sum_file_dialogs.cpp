#include "app/win32/sum_file_dialogs.h"

#include <commdlg.h>

#include <string>

#include "app/common/sum_file_writer.h"
#include "app/win32/wide_path.h"
#include "base/text_convert.h"
#include "base/ui_text.h"

namespace tessvar::win32 {
namespace {

// One file type of a dialog: its description with the patterns after it, then the patterns,
// each ended by a zero (the list ends with one more, which the string's own end gives).
void addFileType(std::wstring& filter, const Text& description, const std::wstring& patterns) {
  filter += systemTextToWide(description) + L" (" + patterns + L")";
  filter += L'\0';
  filter += patterns;
  filter += L'\0';
}

// `wide` in the ANSI code page with '?' for what it lacks: never a best-fit look-alike, which
// would name another file.
Text ansiOrQuestionMarks(const std::wstring& wide) {
  if (wide.empty()) return Text();
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                         0, "?", nullptr);
  if (length <= 0) return Text();
  Text out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), length, "?",
                      nullptr);
  return out;
}

// Where the program could write `chosen`: its exact ANSI path, or that of its folder (maybe
// the short form) with the name.
Text ansiPathToWrite(const std::wstring& chosen) {
  if (auto exact = ansiPathFor(chosen)) return *exact;
  const std::size_t slash = chosen.find_last_of(L"\\/");
  if (slash != std::wstring::npos) {
    if (auto folder = ansiPathFor(chosen.substr(0, slash + 1))) {
      return *folder + ansiOrQuestionMarks(chosen.substr(slash + 1));
    }
  }
  return ansiOrQuestionMarks(chosen);
}

}  // namespace

std::optional<Text> askForSumFileToOpen(HWND owner, MessageBoxes& boxes) {
  // The wide dialog: the ANSI one hands a name outside the code page back with '?' in it.
  std::vector<wchar_t> file(32768, L'\0');
  std::wstring filter;
  addFileType(filter, uiText(UiText::SumFileOpenFilter),
              L"*.md5;*.sha1;*.sha256;*.sum;*.txt;*.log");
  addFileType(filter, "*.*", L"*.*");
  const std::wstring title = systemTextToWide(uiText(UiText::SumFileOpenTitle));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  const std::wstring chosen(file.data());
  if (auto path = ansiPathFor(chosen)) return path;
  const Text text = uiText(UiText::DroppedNamesUnusable) + displayTextFor(chosen);
  showMessageBox(boxes, text, BoxIcon::Error, uiText(UiText::TitleHint), BoxOwner::MainWindow);
  return std::nullopt;
}

std::optional<SumFileChoice> askForSumFileToSave(HWND owner, const std::vector<DigestKind>& kinds) {
  if (kinds.empty()) return std::nullopt;
  std::wstring filter;
  for (const DigestKind kind : kinds) {
    addFileType(filter, uiTextWith(UiText::SumFileSaveFilter, {digestName(kind)}),
                L"*." + systemTextToWide(sumFileExtension(kind)));
  }
  const std::wstring firstExtension = systemTextToWide(sumFileExtension(kinds.front()));
  const std::wstring title = systemTextToWide(uiText(UiText::SumFileSaveTitle));
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  // A name typed without an extension gets the chosen type's.
  dialog.lpstrDefExt = firstExtension.c_str();
  dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN |
                 OFN_EXPLORER;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  const std::wstring chosen(file.data());
  const DWORD type = dialog.nFilterIndex;
  DigestKind kind =
      type >= 1 && type <= kinds.size() ? kinds[static_cast<std::size_t>(type - 1)] : kinds.front();
  // A name typed with the extension of another offered layout asks for that layout: an MD5
  // list must not go out under the name of a SHA-256 one.
  const std::size_t dot = chosen.find_last_of(L'.');
  if (dot != std::wstring::npos && chosen.find_first_of(L"\\/", dot) == std::wstring::npos) {
    const std::wstring typed = chosen.substr(dot + 1);
    for (const DigestKind offered : kinds) {
      if (CompareStringOrdinal(typed.c_str(), -1,
                               systemTextToWide(sumFileExtension(offered)).c_str(), -1,
                               TRUE) == CSTR_EQUAL) {
        kind = offered;
      }
    }
  }
  return SumFileChoice{ansiPathToWrite(chosen), kind};
}

}  // namespace tessvar::win32
