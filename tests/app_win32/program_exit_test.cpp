// The real program: its image, and in a process of its own how a close request and Esc end it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/win32/control_ids.h"
#include "base/ui_text.h"

namespace tessvar::win32 {
namespace {

// The program's path as CMake gave it; a POSIX path is reached through Wine's drive Z:.
std::string programPath() {
  // An unset variable gives an empty path, which the tests take as the sign to skip.
  const char* path = std::getenv("TESSVAR_PROGRAM");
  if (path == nullptr) return std::string();
  std::string windowsPath = path;
  // For example, "/b/app.exe" first becomes "Z:/b/app.exe" and the loop then turns it into
  // "Z:\b\app.exe".
  if (!windowsPath.empty() && windowsPath.front() == '/') windowsPath = "Z:" + windowsPath;
  for (char& c : windowsPath) {
    if (c == '/') c = '\\';
  }
  return windowsPath;
}

// Owns one child process for the length of a test. The constructor starts it and started() tells
// whether that worked; the waiting methods need a started process, so check it first.
class RunningProgram {
 public:
  RunningProgram() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // CreateProcessA gets no application name and takes the program from the command line, where
    // the quotes keep a path with spaces in one piece.
    std::string commandLine = "\"" + programPath() + "\"";
    started_ = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process_) != FALSE;
  }
  ~RunningProgram() {
    if (!started_) return;
    // A wait of zero only polls: WAIT_TIMEOUT means the process is still running, as after a
    // failed assertion, and it is ended so that it does not outlive the test.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
      TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  bool started() const { return started_; }

  // The program's main window once it is up; null after 20 seconds without it.
  HWND mainWindow() const {
    // 400 rounds of 50 ms make up the 20 seconds.
    for (int wait = 0; wait < 400; ++wait) {
      Found found{process_.dwProcessId, nullptr};
      EnumWindows(&RunningProgram::match, reinterpret_cast<LPARAM>(&found));
      // A window that exists but is not yet visible does not count, so the loop goes on until it
      // is shown.
      if (found.window != nullptr && IsWindowVisible(found.window)) return found.window;
      Sleep(50);
    }
    return nullptr;
  }

  // The exit status, or 12345 when the process has not ended within 20 seconds.
  long exitStatus() const {
    // 12345 differs from the expected 0, so a process that hangs fails the test instead of
    // blocking it for good.
    if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) return 12345;
    DWORD status = 0;
    GetExitCodeProcess(process_.hProcess, &status);
    return static_cast<long>(status);
  }

 private:
  struct Found {
    DWORD process;
    HWND window;
  };
  // EnumWindows calls this for the top-level windows in turn; FALSE stops the walk at the first
  // hit. Process and title must both match, since a process may own several top-level windows and
  // another process may use the same title.
  static BOOL CALLBACK match(HWND window, LPARAM lParam) {
    auto* found = reinterpret_cast<Found*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    if (process == found->process && uiText(UiText::MainWindowTitle) == title) {
      found->window = window;
      return FALSE;
    }
    return TRUE;
  }

  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

TEST(ProgramImageTest, AsksForTheCommonControlsOfVersionSix) {
  if (programPath().empty()) GTEST_SKIP() << "TESSVAR_PROGRAM is not set";
  // Mapped as data, the image gives access to its resources without any of its code being run.
  const HMODULE image = LoadLibraryExA(programPath().c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(image, nullptr) << programPath();
  const HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(found, nullptr) << "no application manifest";
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
  // The copy has to be made before FreeLibrary, because the bytes lie in the mapped image. The
  // length comes from SizeofResource, as resource data need not end in a null.
  const std::string manifest(bytes, SizeofResource(image, found));
  FreeLibrary(image);
  const auto controls = manifest.find("Microsoft.Windows.Common-Controls");
  ASSERT_NE(controls, std::string::npos);
  // The search begins at the library's name, so a version number earlier in the manifest cannot
  // satisfy it.
  EXPECT_NE(manifest.find("version=\"6.0.0.0\"", controls), std::string::npos);
}

// One way of asking the program to end. The name becomes part of the test's name, so it must be
// unique and made of characters allowed there; request is a plain function pointer, so its lambdas
// cannot capture.
struct EndingCase {
  const char* name;
  void (*request)(HWND mainWindow);
};

class ProgramEndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ProgramEndingTest, EndsWithStatusZero) {
  if (programPath().empty()) GTEST_SKIP() << "TESSVAR_PROGRAM is not set";
  RunningProgram program;
  ASSERT_TRUE(program.started()) << programPath();
  const HWND window = program.mainWindow();
  ASSERT_NE(window, nullptr) << "the main window did not show";
  // The request goes out only after the main window is visible, so that there is a window to
  // receive it.
  GetParam().request(window);
  EXPECT_EQ(program.exitStatus(), 0);
}

// The requests are posted, not sent: the call returns at once, and the message passes through the
// program's own message loop, as typed keys do. The last argument names the cases, giving for
// example CloseRequests/ProgramEndingTest.EndsWithStatusZero/CloseBox.
INSTANTIATE_TEST_SUITE_P(
    CloseRequests, ProgramEndingTest,
    ::testing::Values(
        EndingCase{"CloseBox", [](HWND w) { PostMessageA(w, WM_CLOSE, 0, 0); }},
        EndingCase{"SystemMenuClose", [](HWND w) { PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        EndingCase{"EscInTheResultList",
                   [](HWND w) {
                     // The key is addressed to the list itself, not to the main window, so Esc has
                     // to work while a child control is its target.
                     PostMessageA(GetDlgItem(w, kResultListId), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
                   }},
        EndingCase{"EscInACheckBox",
                   [](HWND w) {
                     PostMessageA(GetDlgItem(w, kCheckMd5Id), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
                   }}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessvar::win32
