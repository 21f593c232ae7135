#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessvar::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` into the file `name` inside the folder and returns its full path.
  std::string writeFile(const std::string& name, std::string_view bytes) const;
  // Full path of `name` inside the folder, as a text.
  std::string pathOf(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// The whole content of the file at `path`; empty when it cannot be read.
std::string readWholeFile(const std::string& path);

// The names in `folder`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

}  // namespace tessvar::testing
