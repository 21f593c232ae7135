#include "scan/scan_job.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii_case.h"
#include "base/percent.h"
#include "base/read_only_file.h"
#include "base/text_list.h"
#include "base/ui_text.h"
#include "digest/file_digest.h"
#include "digest/md5_context.h"
#include "scan/com_scope.h"
#include "scan/file_facts.h"
#include "scan/scan_slots.h"

namespace tessvar {
namespace {

// The per-file bar of the view, as the provider digest's progress sink.
class FileProgressBar final : public ProgressBar {
 public:
  explicit FileProgressBar(ScanView& view) : view_(view) {}
  void setPosition(std::int32_t percent) override { view_.setFileProgress(percent); }

 private:
  ScanView& view_;
};

// One scan: its host, its MD5 context and its one chunk buffer.
class ScanRun {
 public:
  explicit ScanRun(ScanHost& host) : host_(host), fileBar_(host.view) {}

  ScanSummary run(const TextList& paths) {
    const std::int32_t n = paths.count();
    for (std::int32_t i = 1; i <= n; ++i) {
      if (!scanPath(paths.item(i), i, n)) {
        summary_.pathsNotScanned = n - i;
        return endByFailure();
      }
    }
    return endNormally();
  }

 private:
  // False when the file could not be opened for its MD5 pass: the scan ends there.
  bool scanPath(const Text& path, std::int32_t i, std::int32_t n) {
    const FileFacts facts = queryFileFacts(path);
    // Only regular files: a FIFO would block the open and a device may never end.
    if (const char* reason = skipReason(facts)) {
      ++summary_.pathsSkipped;
      if (host_.pathSkipped) host_.pathSkipped(path, reason);
      return true;
    }
    host_.view.setOverallProgress(truncatedPercent(i, n));
    setCurrentFilePath(path);
    const RowKey row = addRow(path, facts);
    wholeFileInBuffer_.reset();
    showActivity(uiText(UiText::ScanningMd5) + path);
    if (host_.options.md5Wanted() && !md5Pass(path, row, facts.size)) {
      failedPath_ = path;
      return false;
    }
    if (host_.options.sha1Wanted()) sha1Pass(path, row);
    ++summary_.filesDone;
    return true;
  }

  // Why a path gets no row, or null for a file to scan.
  static const char* skipReason(const FileFacts& facts) {
    if (facts.attributes < 0) return "vanished before it was read";
    if ((facts.attributes & kAttributeDirectory) != 0) return "is a folder";
    if (!facts.regularFile) return "not a regular file";
    return nullptr;
  }

  RowKey addRow(const Text& path, const FileFacts& facts) {
    const Text name = fileNameFromPath(path);
    const Text time = formatModifiedTime(facts.modified);
    const RowKey row = host_.table.appendKeyedRow().key;
    setCell(row, ResultColumn::Name, name);
    setCell(row, ResultColumn::Md5, Text());
    setCell(row, ResultColumn::Size, std::to_string(facts.size));
    setCell(row, ResultColumn::Modified, time);
    setCell(row, ResultColumn::Path, path);
    return row;
  }

  // False only when the file cannot be opened.
  bool md5Pass(const Text& path, RowKey row, std::int64_t progressSize) {
    ComScope com;
    ReadOnlyFile file(path);
    file.expectLength(progressSize);
    // The first chunk is read before the version so that the version reader finds the headers
    // of a small file in memory.
    const std::optional<std::size_t> first =
        file.isOpen() ? file.read(buffer(), kMd5ChunkSize) : std::nullopt;
    setCell(row, ResultColumn::Version,
            queryFileVersion(path, file, bufferText(first.value_or(0))));
    if (!file.isOpen() && host_.openFailure == OpenFailure::ReportAndGoOn) {
      fileFailed(path, file.openError().c_str());
      return true;
    }
    if (!file.isOpen()) {
      if (host_.fileFailed) host_.fileFailed(path, file.openError());
      showMessageBox(host_.boxes, openFailedText(path), kBoxNoIcon, uiText(UiText::TitleInfo),
                     BoxOwner::None);
      return false;
    }
    const bool whole = hashWholeFile(file, first, progressSize);
    host_.view.setFileProgress(0);
    if (!whole) {
      fileFailed(path, "read error");
      return true;
    }
    setCell(row, ResultColumn::Md5, inAsciiCase(md5_.hexText(), host_.options.lowercaseWanted()));
    return true;
  }

  // Reads the file in 3 MiB chunks to its end, starting with the chunk `first` already read;
  // false on a read error, so that no digest of part of a file is shown. `progressSize` only
  // scales the bar.
  bool hashWholeFile(ReadOnlyFile& file, std::optional<std::size_t> got,
                     std::int64_t progressSize) {
    md5_.reset();
    std::int64_t chunks = 0;
    while (got && *got > 0) {
      ++chunks;
      md5_.updateBytes(bufferText(*got));
      host_.view.setFileProgress(truncatedPercent(chunks * kMd5ChunkSize, progressSize));
      // A file that fits one chunk stays in the buffer for the SHA-1 pass.
      wholeFileInBuffer_ = chunks == 1 && *got < static_cast<std::size_t>(kMd5ChunkSize)
                               ? std::optional<std::size_t>(*got)
                               : std::nullopt;
      got = file.read(buffer(), kMd5ChunkSize);
    }
    if (!got) {
      wholeFileInBuffer_.reset();
      return false;
    }
    if (chunks == 0) wholeFileInBuffer_ = 0;
    md5_.finish();
    return true;
  }

  void sha1Pass(const Text& path, RowKey row) {
    showActivity(uiText(UiText::ScanningSha1) + path);
    const bool lowercase = host_.options.lowercaseWanted();
    // A file that the MD5 pass read whole in one chunk is hashed from memory: the same bytes,
    // chunks and progress, without reading it again.
    const Text digest =
        wholeFileInBuffer_
            ? digestBytesWithProvider(bufferText(*wholeFileInBuffer_), kCalgSha1, &fileBar_)
            : digestFileWithProvider(path, kCalgSha1, &fileBar_);
    if (digest.empty()) fileFailed(path, "cannot be read");
    setCell(row, ResultColumn::Sha1, inAsciiCase(digest, lowercase));
  }

  ScanSummary endNormally() {
    host_.view.rebuildTextView();
    host_.view.closeProgressWindow();
    host_.view.setStatusText(uiText(UiText::ScanDone));
    summary_.completed = true;
    return summary_;
  }

  ScanSummary endByFailure() {
    ++summary_.filesFailed;
    host_.view.rebuildTextView();
    host_.view.closeProgressWindow();
    host_.view.setStatusText(openFailedText(failedPath_));
    return summary_;
  }

  static Text openFailedText(const Text& path) {
    return uiText(UiText::OpenFailedPrefix) + path + uiText(UiText::OpenFailedSuffix);
  }

  void showActivity(const Text& text) {
    host_.view.setProgressLabel(text);
    host_.view.setStatusText(text);
  }

  void setCell(RowKey row, ResultColumn column, const Text& text) {
    host_.table.setKeyedCellText(row, columnIndex(column), text);
  }

  void fileFailed(const Text& path, const char* reason) {
    ++summary_.filesFailed;
    if (host_.fileFailed) host_.fileFailed(path, reason);
  }

  std::string_view bufferText(std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(buffer()), size);
  }

  std::uint8_t* buffer() {
    if (!chunk_) chunk_.reset(new std::uint8_t[kMd5ChunkSize]);
    return chunk_.get();
  }

  ScanHost& host_;
  FileProgressBar fileBar_;
  Md5Context md5_;
  std::unique_ptr<std::uint8_t[]> chunk_;
  ScanSummary summary_;
  Text failedPath_;
  // Bytes in the buffer when it holds the current file whole.
  std::optional<std::size_t> wholeFileInBuffer_;
};

}  // namespace

ScanSummary runScanJobOnPaths(const TextList& paths, ScanHost& host) {
  // COM stays initialised for the whole job, so the per-file initialisation around each MD5
  // pass only counts up and down: otherwise every file would load and unload the scripting
  // object's library again.
  const ComScope wholeJob;
  return ScanRun(host).run(paths);
}

ScanSummary runScanJobOn(const Text& pathList, ScanHost& host) {
  return runScanJobOnPaths(splitText(pathList, kLineEnd), host);
}

ScanSummary runScanJob(ScanHost& host) { return runScanJobOn(pendingPathList(), host); }

}  // namespace tessvar
