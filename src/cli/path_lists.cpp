/*
 * Reads a list of paths in chunks and hands each entry to a callback as soon as its separator is
 * found. An entry cut by a chunk's end waits in `entry` until the next chunk completes it. Open
 * and read failures go to `problem`; only NUL bytes in a list of lines come back as the returned
 * text.
 */
#include "cli/path_lists.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace tessvar::cli {
namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<Text> readPathList(const std::string& listFile, ListSeparator separator,
                                 const std::function<void(const Text& path)>& each,
                                 const std::function<void(const Text& problem)>& problem) {
  const bool standardInput = listFile == "-";
  // Stays empty for standard input, so stdin is never closed here.
  std::unique_ptr<std::FILE, CloseFile> opened;
  if (!standardInput) {
    errno = 0;
    opened.reset(std::fopen(listFile.c_str(), "rb"));
    if (!opened) {
      problem(listFile + ": " + std::strerror(errno != 0 ? errno : ENOENT));
      return std::nullopt;
    }
  }
  std::FILE* const in = standardInput ? stdin : opened.get();
  const char end = separator == ListSeparator::Nul ? '\0' : '\n';
  std::size_t number = 0;
  Text entry;
  const auto take = [&] {
    ++number;
    // Lines lose one trailing CR, and blank ones are skipped but still counted. Between NULs an
    // empty entry is a problem: "a\0\0b\0" reports number 2.
    if (separator == ListSeparator::Line) {
      if (!entry.empty() && entry.back() == '\r') entry.pop_back();
      if (!entry.empty()) each(entry);
    } else if (entry.empty()) {
      problem(listFile + ":" + std::to_string(number) + ": an empty file name");
    } else {
      each(entry);
    }
    entry.clear();
  };
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    const char* piece = buffer.data();
    const char* const stop = piece + got;
    // Looked for in each chunk before any of its lines is taken.
    if (separator == ListSeparator::Line && std::memchr(piece, '\0', got) != nullptr) {
      // Entries from earlier chunks have already gone to `each` by now.
      return listFile +
             ": holds NUL bytes, so it is no list of lines; a list separated by NUL bytes (as "
             "find -print0 writes it) is read with --files0-from";
    }
    while (piece < stop) {
      const auto* found =
          static_cast<const char*>(std::memchr(piece, end, static_cast<std::size_t>(stop - piece)));
      if (!found) {
        entry.append(piece, stop);
        break;
      }
      entry.append(piece, found);
      take();
      piece = found + 1;
    }
    // A short count from fread means end of file or an error; ferror tells which.
    if (got < buffer.size()) break;
  }
  if (std::ferror(in)) {
    problem(listFile + ": " + std::strerror(errno != 0 ? errno : EIO));
    return std::nullopt;
  }
  if (!entry.empty()) take();  // the last entry need not be closed
  return std::nullopt;
}

}  // namespace tessvar::cli
