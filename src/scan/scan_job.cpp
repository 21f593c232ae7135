#include "scan/scan_job.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_list.h"
#include "base/ui_text.h"
#include "digest/file_digest.h"
#include "scan/com_scope.h"
#include "scan/file_facts.h"
#include "scan/file_hasher.h"
#include "scan/hash_ahead.h"
#include "scan/percent.h"

namespace tessvar {
namespace {

constexpr std::int64_t kProviderChunk = kProviderChunkSize;

// One scan: the pool that reads ahead, and the requests that show each file in list order.
class ScanRun {
 public:
  ScanRun(const TextList& paths, ScanHost& host)
      : paths_(paths),
        host_(host),
        ahead_(paths, host.workers,
               host.listedIdentities.size() == static_cast<std::size_t>(paths.count())
                   ? std::span<const FileIdentity>(host.listedIdentities)
                   : std::span<const FileIdentity>(),
               nullptr, optionsNow(host.options)) {
    ahead_.setBeforeWaiting(host.beforeWaiting);
  }

  ScanSummary run() {
    const std::int32_t n = paths_.count();
    // Paths are numbered from 1 on purpose, like every list here.
    for (std::int32_t i = 1; i <= n; ++i) {
      const bool goOn = showPath(i, n);
      ahead_.release(i);
      if (!goOn) {
        summary_.pathsNotScanned = n - i;
        return endByFailure();
      }
    }
    return endNormally();
  }

 private:
  // False when the file could not be opened for its MD5 pass and the scan stops there.
  bool showPath(std::int32_t i, std::int32_t n) {
    const Text& path = paths_.item(i);
    const FileFacts& facts = ahead_.factsOf(i);
    record_ = recordOfFacts(path, facts);
    if (!ahead_.scanned(i)) {
      ++summary_.pathsSkipped;
      record_.outcome = FileOutcome::Skipped;
      record_.skipReason = skipReason(facts);
      record_.reason = skipReasonText(record_.skipReason);
      if (host_.pathSkipped) host_.pathSkipped(path, record_.skipReason);
      host_.records.fileDone(record_);
      return true;
    }
    host_.view.setOverallProgress(truncatedPercent(i, n));
    startRecord(path, facts);
    showActivity(uiText(UiText::ScanningMd5) + path);
    bool reported = false;
    // The pool reads ahead only what the boxes ask for now: a digest that is off is never
    // computed, and one turned on later is read here when its pass comes.
    ahead_.setWanted(optionsNow(host_.options));
    if (host_.options.md5Wanted()) {
      const PathResult& result = resultWith(i, path, facts, {true, false}, true);
      if (!result.hashed.opened) {
        noteFailure(result.hashed);
        if (host_.openFailure == OpenFailure::StopScan) return stopAt(path, result.hashed);
        reported = fileFailed(path, result.hashed.openError);
      } else {
        host_.view.setFileProgress(0);
        record_.digest(DigestKind::md5) = result.hashed.digest(DigestKind::md5);
        if (!record_.digest(DigestKind::md5)) {
          noteFailure(result.hashed);
          reported = fileFailed(path, result.hashed.failure.value_or(Text()));
        }
      }
      host_.records.digestPassEnded(record_, DigestKind::md5);
    }
    ahead_.setWanted(optionsNow(host_.options));
    if (host_.options.sha1Wanted()) {
      digestPass(i, path, facts, DigestKind::sha1, UiText::ScanningSha1, reported);
    }
    ahead_.setWanted(optionsNow(host_.options));
    if (host_.options.sha256Wanted()) {
      digestPass(i, path, facts, DigestKind::sha256, UiText::ScanningSha256, reported);
    }
    ++summary_.filesDone;
    host_.records.fileDone(record_);
    return true;
  }

  // A pass after the MD5 one, SHA-1's or SHA-256's: its label, the per-file bar as the provider
  // moves it, then the digest or the failure, told once per file.
  void digestPass(std::int32_t i, const Text& path, const FileFacts& facts, DigestKind kind,
                  UiText label, bool& reported) {
    showActivity(uiText(label) + path);
    const bool sha1 = kind == DigestKind::sha1;
    const PathResult& result = resultWith(i, path, facts, {false, sha1, !sha1});
    showSha1Progress(result.hashed);
    record_.digest(kind) = result.hashed.digest(kind);
    if (!record_.digest(kind)) {
      noteFailure(result.hashed);
      if (!reported) {
        reported = fileFailed(path, result.hashed.opened ? result.hashed.failure.value_or(Text())
                                                         : result.hashed.openError);
      }
    }
    host_.records.digestPassEnded(record_, kind);
  }

  // The result of path `i` with at least `needed` computed: what the pool read ahead, or, when
  // a check box was off while it was read and is on now, a read of the file here and now. The
  // MD5 bar moves as the file is read.
  const PathResult& resultWith(std::int32_t i, const Text& path, const FileFacts& facts,
                               DigestsWanted needed, bool showsVersion = false) {
    std::int64_t chunksShown = 0;
    bool versionShown = false;
    // The version cell comes before the MD5 bar moves, as when the file is read here.
    const auto showVersion = [&](const Text& version) {
      if (!needed.md5 || versionShown) return;
      versionShown = true;
      if (!showsVersion) return;
      record_.version = version;
      host_.records.versionRead(record_);
    };
    // Deliberate: the per-file bar replays the steps of a 3 MiB chunked read against the file's
    // size, so a small file shows one step past full; users know this rhythm.
    const auto showMd5Progress = [&](std::int64_t bytes, bool atEnd) {
      if (!needed.md5) return;
      const std::int64_t chunks =
          atEnd ? (bytes + kMd5ChunkSize - 1) / kMd5ChunkSize : bytes / kMd5ChunkSize;
      for (; chunksShown < chunks; ++chunksShown) {
        host_.view.setFileProgress(truncatedPercent((chunksShown + 1) * kMd5ChunkSize, facts.size));
      }
    };
    PathResult& result = ahead_.resultOf(i, [&](std::int64_t bytes, const Text& version) {
      showVersion(version);
      showMd5Progress(bytes, false);
    });
    const DigestKindSet neededKinds = needed.kinds();
    const bool missing = std::ranges::any_of(kEveryDigestKind, [&](DigestKind kind) {
      return neededKinds.has(kind) && !result.hashed.tried.has(kind);
    });
    if (missing) {
      if (!ownHasher_) ownHasher_.emplace(kMd5ChunkSize, false);
      if (host_.beforeWaiting) host_.beforeWaiting();
      const ComScope com;
      FileHash again = ownHasher_->hash(path, facts, needed, nullptr, nullptr);
      if (needed.md5) result.hashed.version = again.version;
      for (DigestKind kind : kEveryDigestKind) {
        if (!neededKinds.has(kind)) continue;
        result.hashed.tried.add(kind);
        result.hashed.digest(kind) = again.digest(kind);
      }
      result.hashed.opened = again.opened;
      result.hashed.openError = again.openError;
      result.hashed.failure = again.failure;
      result.hashed.bytesRead = again.bytesRead;
      result.hashed.lengthAtOpen = again.lengthAtOpen;
    }
    showVersion(result.hashed.version);
    // A file that failed shows only the chunks read before the failure.
    showMd5Progress(result.hashed.bytesRead, !result.hashed.failure);
    return result;
  }

  // The per-file bar as the provider moves it: after every 4 MiB, and full at the end; the
  // SHA-1 and SHA-256 passes alike. Deliberate: the rhythm users have always seen.
  void showSha1Progress(const FileHash& hashed) {
    if (!hashed.opened || hashed.failure) return;
    for (std::int64_t done = 0; done < hashed.bytesRead;) {
      done = std::min(done + kProviderChunk, hashed.bytesRead);
      host_.view.setFileProgress(truncatedPercent(done, hashed.lengthAtOpen));
    }
  }

  void startRecord(const Text& path, const FileFacts& facts) {
    record_.name = fileNameFromPath(path);
    record_.modifiedText = formatModifiedTime(facts.modified);
    host_.records.fileStarted(record_);
  }

  // The outcome of a pass that gave no digest; the first failure of a file is the one kept.
  void noteFailure(const FileHash& hashed) {
    if (record_.outcome != FileOutcome::Done) return;
    if (!hashed.opened) {
      record_.outcome = FileOutcome::NotOpened;
      record_.reason = hashed.openError;
      return;
    }
    record_.reason = hashed.failure.value_or(uiText(UiText::ReasonCannotBeRead));
    const bool changed = hashed.failure == uiText(UiText::ReasonChangedWhileRead) ||
                         hashed.failure == uiText(UiText::ReasonReplacedWhileRead) ||
                         hashed.failure == uiText(UiText::ReasonOthersWriting);
    record_.outcome = changed ? FileOutcome::ChangedWhileRead : FileOutcome::ReadError;
  }

  bool stopAt(const Text& path, const FileHash& hashed) {
    host_.records.fileDone(record_);
    failedPath_ = path;
    if (host_.fileFailed) host_.fileFailed(path, hashed.openError);
    showMessageBox(host_.boxes, openFailedText(path), BoxIcon::None, uiText(UiText::TitleInfo),
                   BoxOwner::None);
    return false;
  }

  ScanSummary endNormally() {
    host_.view.rebuildTextView();
    host_.view.closeProgressWindow();
    if (summary_.filesFailed == 0) {
      host_.view.setStatusText(uiText(UiText::ScanDone));
    } else {
      // A row without digests must not pass for a finished file.
      host_.view.setStatusText(uiText(UiText::ScanDoneFailedPrefix) +
                               std::to_string(summary_.filesFailed) +
                               uiText(UiText::ScanDoneFailedSuffix));
    }
    summary_.completed = true;
    return summary_;
  }

  ScanSummary endByFailure() {
    ++summary_.filesFailed;
    host_.view.rebuildTextView();
    host_.view.closeProgressWindow();
    Text status = openFailedText(failedPath_);
    // In a drop of thousands, the paths that were never scanned must not go unnoticed.
    if (summary_.pathsNotScanned > 0) {
      status += uiText(UiText::NotScannedPrefix) + std::to_string(summary_.pathsNotScanned) +
                uiText(UiText::NotScannedSuffix);
    }
    host_.view.setStatusText(status);
    return summary_;
  }

  static Text openFailedText(const Text& path) {
    return uiText(UiText::OpenFailedPrefix) + path + uiText(UiText::OpenFailedSuffix);
  }

  void showActivity(const Text& text) {
    host_.view.setProgressLabel(text);
    host_.view.setStatusText(text);
  }

  // Counts and tells of a file that gets no digest; true, for the caller to remember.
  bool fileFailed(const Text& path, const Text& reason) {
    ++summary_.filesFailed;
    if (host_.fileFailed)
      host_.fileFailed(path, reason.empty() ? uiText(UiText::ReasonCannotBeRead) : reason);
    return true;
  }

  // What the check boxes ask for at this moment.
  static DigestsWanted optionsNow(const ScanOptions& options) {
    return {options.md5Wanted(), options.sha1Wanted(), options.sha256Wanted()};
  }

  const TextList& paths_;
  ScanHost& host_;
  HashAhead ahead_;
  std::optional<FileHasher> ownHasher_;
  ScanSummary summary_;
  Text failedPath_;
  FileRecord record_;  // the path being shown
};

}  // namespace

ScanSummary runScanJobOnPaths(const TextList& paths, ScanHost& host) {
  // COM stays initialised for the whole job, so the per-file initialisation around each MD5
  // pass only counts up and down: otherwise every file would load and unload the scripting
  // object's library again.
  const ComScope wholeJob;
  return ScanRun(paths, host).run();
}

}  // namespace tessvar
