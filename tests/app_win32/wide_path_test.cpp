#include "app/win32/wide_path.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/temp_dir.h"

namespace tessvar::win32 {
namespace {

void writeWide(const std::wstring& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create a test file";
  DWORD wrote = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
  CloseHandle(file);
}

// What the ANSI functions read at `path`; "<cannot open>" when they cannot.
std::string readAnsi(const Text& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<cannot open>";
  char buffer[256];
  DWORD got = 0;
  ReadFile(file, buffer, sizeof buffer, &got, nullptr);
  CloseHandle(file);
  return std::string(buffer, got);
}

// Every name, whether the code page holds it or not, leads the ANSI functions to that very
// file (its own content) or to nothing; best fit must never turn señor.txt into senor.txt.
TEST(WidePathTest, EachNameOpensItsOwnFileOrNone) {
  testing::TempDir dir;
  const std::wstring folder = dir.path().wstring() + L"\\";
  struct Case {
    std::wstring name;
    bool codePageHoldsIt;
  };
  const Case cases[] = {
      {L"plain.txt", true},
      {L"\u6587\u4EF6.txt", true},   // 文件.txt
      {L"\uD55C\uAE00.txt", false},  // 한글.txt
      {L"\U0001F600smile.txt", false},
      {L"\uFF76\uFF80\uFF76\uFF85.txt", false},  // half-width katakana
      {L"se\u00F1or.txt", false},
      {L"senor.txt", true},
  };
  for (const Case& c : cases)
    writeWide(folder + c.name, "content of " + std::to_string(&c - cases));
  for (const Case& c : cases) {
    const std::string expected = "content of " + std::to_string(&c - cases);
    const auto ansi = ansiPathFor(folder + c.name);
    if (c.codePageHoldsIt) {
      ASSERT_TRUE(ansi.has_value()) << "case " << (&c - cases);
    }
    if (ansi) {
      EXPECT_EQ(readAnsi(*ansi), expected) << "case " << (&c - cases) << ": " << *ansi;
    }
  }
}

// A path beyond what the ANSI functions take goes by its short form, or not at all.
TEST(WidePathTest, OverlongPathGoesByItsShortFormOrNone) {
  testing::TempDir dir;
  std::wstring path = L"\\\\?\\" + dir.path().wstring();
  for (int level = 0; level < 3; ++level) {
    path += L"\\" + std::wstring(90, static_cast<wchar_t>(L'a' + level));
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
  }
  path += L"\\long name.txt";
  writeWide(path, "deep");
  const std::wstring plain = path.substr(4);
  ASSERT_GT(plain.size(), 260u);
  const auto ansi = ansiPathFor(plain);
  if (ansi) {
    EXPECT_LE(ansi->size(), kAnsiPathLimit);
    EXPECT_EQ(readAnsi(*ansi), "deep");
  }
  EXPECT_FALSE(ansiPathFor(L"").has_value());
}

}  // namespace
}  // namespace tessvar::win32
