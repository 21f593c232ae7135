// Puts the real program through the states of its fingerprint commands, for pictures of them:
// a pasted digest matched, identical files banded, a sum file verified (its summary box, then
// the verdicts with the failures first). After each state it writes DIR\NAME.ready and waits
// for DIR\NAME.done, which whoever takes the picture makes.
// Usage: fingerprint_screens.exe DIR   (DIR in the ANSI code page; the files are made in it)
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/win32/desktop_program.h"
#include "app/win32/list_view_marks.h"
#include "app/win32/main_window.h"
#include "base/text_list.h"

namespace {

using tessvar::Text;
using tessvar::win32::MainWindow;

std::string folder;

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void pumpFor(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  MSG message;
  while (GetTickCount64() < end) {
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

void pumpUntilIdle(MainWindow& window) {
  for (int waited = 0; waited < 60000 && !window.launcher().idle(); waited += 50) pumpFor(50);
  pumpFor(300);
}

// Tells that the window shows `name` and waits, serving its messages, for the picture.
void pictureTaken(const std::string& name) {
  writeFile(folder + name + ".ready", "");
  for (int waited = 0; waited < 120000 && !exists(folder + name + ".done"); waited += 50)
    pumpFor(50);
}

// Inside the summary box's own loop: tells the box is up, and closes it after its picture.
void CALLBACK watchSummaryBox(HWND, UINT, UINT_PTR timer, DWORD) {
  static bool told = false;
  const HWND box = FindWindowA("#32770", nullptr);
  if (box == nullptr || !IsWindowVisible(box)) return;
  if (!told) {
    told = true;
    writeFile(folder + "verify-box.ready", "");
  }
  if (exists(folder + "verify-box.done")) {
    KillTimer(nullptr, timer);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
}

void drive(MainWindow& window) {
  // Files as a user has them: downloads with their published digests, copies of photos and of
  // a report, one name in Chinese.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"tessvar-1.4-setup.exe", "installer bytes of the release"},
      {"\xD5\xD5\xC6\xAC 001.jpg", "a photo"},            // 照片 001.jpg
      {"\xB1\xA8\xB8\xE6.docx", "the quarterly report"},  // 报告.docx
      {"\xD5\xD5\xC6\xAC 001 (1).jpg", "a photo"},        // 照片 001 (1).jpg
      {"readme.txt", "abc"},
      {"\xB1\xA8\xB8\xE6 - \xB8\xB1\xB1\xBE.docx", "the quarterly report"},  // 报告 - 副本.docx
      {"notes.txt", "message digest"},
  };
  std::vector<Text> paths;
  for (const auto& [name, bytes] : files) {
    paths.push_back(folder + name);
    writeFile(paths.back(), bytes);
  }
  window.launcher().startScanJob(tessvar::TextList(paths));
  pumpUntilIdle(window);
  pictureTaken("start");

  // SHA1 of "abc", as a download page shows it, with its label.
  const HWND field = window.control(tessvar::win32::kPastedHashFieldId);
  SetFocus(field);
  SetWindowTextA(field, "SHA1: a9993e364706816aba3e25717850c26c9cd0d89d");
  SendMessageA(field, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  pumpFor(300);
  pictureTaken("pasted");

  window.runCommand(tessvar::WindowCommand::MarkIdentical);
  pumpFor(300);
  pictureTaken("identical");

  // A sum file from the download's site: one file changed since, one not downloaded.
  const std::string sumFile = folder + "SHA256SUMS";
  writeFile(sumFile,
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  readme.txt\n"
            "0000000000000000000000000000000000000000000000000000000000000000  "
            "tessvar-1.4-setup.exe\n"
            "f7846f55cf23e14eebeab5b4e1550cad5b509e3348fbc4efa3a1413d393cb650  notes.txt\n"
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855  "
            "tessvar-1.4-win64.zip\n");
  window.runCommand(tessvar::WindowCommand::ClearList);
  SetTimer(nullptr, 0, 100, &watchSummaryBox);
  window.verifySumFile(sumFile);
  pumpUntilIdle(window);
  for (int waited = 0; waited < 60000 && !exists(folder + "verify-box.done"); waited += 50)
    pumpFor(50);
  pumpFor(500);
  window.fingerprintTools().sortFailuresFirst();
  pumpFor(300);
  pictureTaken("verify");
  PostMessageA(window.window(), WM_CLOSE, 0, 0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr || count < 2) return 2;
  char path[MAX_PATH] = {};
  WideCharToMultiByte(CP_ACP, 0, args[1], -1, path, MAX_PATH, nullptr, nullptr);
  folder = path;
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  LocalFree(args);
  tessvar::win32::runDesktopProgram(instance, [](MainWindow& window) { drive(window); });
}
