// Starts the Windows program the way the shell does and prints what its scan found: the text
// view's text once the scan is done, then "EXIT n" after it was asked to close.
// Usage: program_probe.exe [--save-sum FILE] [--expect-box] PROGRAM.exe|SHORTCUT.lnk [ARG...]
// A shortcut is opened as Send To opens it: its target and arguments, then the files.
// --save-sum: after the scan, the popup menu's sum-file saving with FILE typed into its dialog.
// --expect-box: waits for the program's message box, prints "BOX text" and presses OK.
// Either also prints "STATUS text", the status bar's first part, before the program closes.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/win32/control_ids.h"

namespace {

// `arg` quoted for a command line that CommandLineToArgvW reads back unchanged.
std::wstring quoted(const std::wstring& arg) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

struct Launch {
  std::wstring commandLine;
  std::wstring folder;
};

// The target and arguments of a shortcut file, as "target" args.
std::optional<Launch> shortcutLaunch(const std::wstring& file) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))))
    return std::nullopt;
  std::optional<Launch> launch;
  IPersistFile* persist = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    wchar_t target[MAX_PATH] = {};
    wchar_t args[1024] = {};
    wchar_t folder[MAX_PATH] = {};
    if (SUCCEEDED(persist->Load(file.c_str(), STGM_READ)) &&
        SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) && target[0] != 0) {
      link->GetArguments(args, 1024);
      link->GetWorkingDirectory(folder, MAX_PATH);
      launch = Launch{quoted(target) + (args[0] != 0 ? L" " + std::wstring(args) : L""), folder};
      std::printf("TARGET %ls\n", target);
    }
    persist->Release();
  }
  link->Release();
  return launch;
}

struct Found {
  DWORD process;
  HWND window = nullptr;
};

BOOL CALLBACK findMainWindow(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<Found*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  // By class: while a scan runs, the progress window is a visible top-level window too.
  if (process == found->process && IsWindowVisible(window) &&
      lstrcmpA(className, tessvar::win32::kMainWindowClass) == 0) {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK findTextView(HWND child, LPARAM param) {
  char className[32] = {};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Edit") == 0 && (GetWindowLongA(child, GWL_STYLE) & ES_MULTILINE)) {
    *reinterpret_cast<HWND*>(param) = child;
    return FALSE;
  }
  return TRUE;
}

struct OwnedDialog {
  HWND owner;
  HWND dialog = nullptr;
};

// A dialog or message box that the main window owns.
BOOL CALLBACK findOwnedDialog(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<OwnedDialog*>(param);
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == found->owner &&
      lstrcmpA(className, "#32770") == 0) {
    found->dialog = window;
    return FALSE;
  }
  return TRUE;
}

HWND waitForDialog(HWND owner, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 100) {
    OwnedDialog found{owner};
    EnumWindows(findOwnedDialog, reinterpret_cast<LPARAM>(&found));
    if (found.dialog != nullptr) return found.dialog;
    Sleep(100);
  }
  return nullptr;
}

BOOL CALLBACK findStatusBar(HWND child, LPARAM param) {
  char className[32] = {};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, STATUSCLASSNAMEA) == 0) {
    *reinterpret_cast<HWND*>(param) = child;
    return FALSE;
  }
  return TRUE;
}

// The text of `edit` in the ANSI code page, asked across the process boundary.
std::string windowText(HWND edit) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
    return {};
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(edit, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 5000, &copied);
  text.resize(copied);
  return text;
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 2) {
    std::fprintf(stderr, "usage: program_probe PROGRAM.exe|SHORTCUT.lnk [FILE...]\n");
    return 2;
  }
  CoInitialize(nullptr);
  int first = 1;
  std::wstring saveSum;
  bool expectBox = false;
  for (; first < argc; ++first) {
    const std::wstring option = argv[first];
    if (option == L"--save-sum" && first + 1 < argc) {
      saveSum = argv[++first];
    } else if (option == L"--expect-box") {
      expectBox = true;
    } else {
      break;
    }
  }
  if (first >= argc) {
    std::fprintf(stderr, "program_probe: no program named\n");
    return 2;
  }
  const bool acts = expectBox || !saveSum.empty();
  const std::wstring start = argv[first];
  std::optional<Launch> launch;
  if (start.size() > 4 && lstrcmpiW(start.c_str() + start.size() - 4, L".lnk") == 0) {
    launch = shortcutLaunch(start);
  } else {
    launch = Launch{quoted(start), {}};
  }
  if (!launch) {
    std::fprintf(stderr, "program_probe: cannot read the shortcut %ls\n", start.c_str());
    return 1;
  }
  for (int i = first + 1; i < argc; ++i) launch->commandLine += L" " + quoted(argv[i]);
  const bool scans = argc > first + 1;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, launch->commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      launch->folder.empty() ? nullptr : launch->folder.c_str(), &startup,
                      &process)) {
    std::fprintf(stderr, "program_probe: cannot start %ls (%lu)\n", launch->commandLine.c_str(),
                 GetLastError());
    return 1;
  }
  Found found{process.dwProcessId};
  HWND textView = nullptr;
  std::string text;
  // The scan writes the text view once, at its end; an empty view after the wait is a failure.
  // The wait is long because a loaded machine running Wine can take many seconds per start.
  for (int waited = 0; waited < 150000 && text.empty(); waited += 100) {
    Sleep(100);
    if (found.window == nullptr) EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&found));
    if (found.window != nullptr && textView == nullptr)
      EnumChildWindows(found.window, findTextView, reinterpret_cast<LPARAM>(&textView));
    if (textView != nullptr && scans) text = windowText(textView);
    if (textView != nullptr && !scans && waited >= 2000) break;  // nothing to scan
    // A check whose files are all missing scans nothing and only tells its box.
    if (expectBox && found.window != nullptr) {
      OwnedDialog box{found.window};
      EnumWindows(findOwnedDialog, reinterpret_cast<LPARAM>(&box));
      if (box.dialog != nullptr) break;
    }
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::printf("\nWINDOW %s\n", found.window != nullptr ? "found" : "missing");
  // Tells the program's box, when one comes within `timeoutMs`, and presses its OK.
  const auto tellBox = [&](int timeoutMs) {
    const HWND box = waitForDialog(found.window, timeoutMs);
    if (box == nullptr) return false;
    std::printf("BOX %s\n", windowText(GetDlgItem(box, 0xFFFF)).c_str());
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    for (int waited = 0; waited < 5000 && IsWindow(box) && IsWindowVisible(box); waited += 100)
      Sleep(100);
    return true;
  };
  if (found.window != nullptr && expectBox && !tellBox(60000)) std::printf("BOX none\n");
  if (found.window != nullptr && !saveSum.empty()) {
    PostMessageA(found.window, WM_COMMAND, MAKEWPARAM(tessvar::win32::kMenuSaveSumFile, 0), 0);
    const HWND dialog = waitForDialog(found.window, 30000);
    if (dialog == nullptr) {
      std::printf("SAVE no dialog\n");
    } else {
      // The name box: edt1 in the older dialogs, the combo box cmb13 in the newer.
      for (const int box : {0x480, 0x47c}) {
        if (GetDlgItem(dialog, box) != nullptr) SetDlgItemTextW(dialog, box, saveSum.c_str());
      }
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      for (int waited = 0; waited < 20000 && IsWindow(dialog) && IsWindowVisible(dialog);
           waited += 100)
        Sleep(100);
      std::printf("SAVE %s\n", IsWindow(dialog) && IsWindowVisible(dialog) ? "stuck" : "done");
      tellBox(1500);  // a failed write's box
    }
  }
  if (found.window != nullptr && acts) {
    HWND status = nullptr;
    EnumChildWindows(found.window, findStatusBar, reinterpret_cast<LPARAM>(&status));
    std::printf("STATUS %s\n", status != nullptr ? windowText(status).c_str() : "");
  }
  if (found.window != nullptr) PostMessageA(found.window, WM_CLOSE, 0, 0);
  DWORD status = 999;
  if (WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &status);
  else
    TerminateProcess(process.hProcess, 998);
  std::printf("EXIT %lu\n", status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  LocalFree(argv);
  CoUninitialize();
  return found.window != nullptr && status == 0 ? 0 : 1;
}
