#include "scan/small_file_hasher.h"

#include <string_view>

#include "base/ui_text.h"
#include "digest/message_digests.h"
#include "reading/read_only_file.h"

namespace tessvar {

SmallFileHasher::SmallFileHasher(BatchReading reading)
    : batch_(static_cast<std::size_t>(kSmallFileSize), reading) {}

std::vector<FileHash> SmallFileHasher::hash(std::span<const Text> paths,
                                            std::span<const FileFacts> facts, DigestsWanted wanted,
                                            FileHasher& single,
                                            const std::function<void()>& readsDone) {
  const std::size_t n = paths.size();
  std::vector<FileHash> out(n);
  for (std::size_t i = 0; i < n; ++i) readHookAllows(paths[i], -1);
  const std::span<const SmallFileRead> reads = batch_.read(paths);
  std::vector<std::string_view> messages;
  std::vector<std::size_t> whole;  // which files the lanes hash
  for (std::size_t i = 0; i < n; ++i) {
    FileHash& hashed = out[i];
    hashed.tried = wanted.kinds();
    if (reads[i].status != SmallFileStatus::read) {
      hashed = single.hash(paths[i], facts[i], wanted, nullptr, nullptr);
      continue;
    }
    const std::string_view bytes = reads[i].bytes;
    // The bytes are the file's only when it is the one whose facts were taken, unchanged, and
    // the read gave all of it.
    const bool allowed = readHookAllows(paths[i], static_cast<std::int64_t>(bytes.size()));
    // The batch's own look after the read, unless a test acted on the file since.
    const bool fresh = !readHookInstalled();
    const std::optional<FileState> after =
        reads[i].stateAfter && fresh ? reads[i].stateAfter : queryFileState(paths[i]);
    const bool stillNamed = reads[i].stillNamed;
    if (allowed && after && after->sameAs(facts[i].state) && stillNamed &&
        static_cast<std::int64_t>(bytes.size()) != facts[i].size) {
      // Unchanged, yet not the length it was said to have: a file of procfs or sysfs, which
      // the file read alone knows how to take.
      hashed = single.hash(paths[i], facts[i], wanted, nullptr, nullptr);
      continue;
    }
    hashed.opened = true;
    hashed.bytesRead = static_cast<std::int64_t>(bytes.size());
    hashed.lengthAtOpen = facts[i].size;
    const bool replaced = !after || !stillNamed || !after->sameFile(facts[i].state);
    if (wanted.md5 && !replaced) {
      // The whole file is in memory: the version reader needs nothing from the disk.
      ReadOnlyFile none{Text()};
      hashed.version = queryFileVersion(paths[i], none, bytes);
    }
    if (!allowed) {
      hashed.failure = uiText(UiText::ReasonReadError);
    } else if (reads[i].othersWriting) {
      hashed.failure = uiText(UiText::ReasonOthersWriting);
    } else if (replaced) {
      hashed.failure = uiText(UiText::ReasonReplacedWhileRead);
    } else if (!after->sameAs(facts[i].state) || hashed.bytesRead != facts[i].size) {
      hashed.failure = uiText(UiText::ReasonChangedWhileRead);
    } else {
      messages.push_back(bytes);
      whole.push_back(i);
    }
  }
  if (readsDone) readsDone();
  const MessageDigestLists digests = digestMessages(messages, wanted.kinds());
  for (DigestKind kind : kEveryDigestKind) {
    const std::vector<DigestBytes>& list = digests[static_cast<std::size_t>(kind)];
    for (std::size_t k = 0; k < list.size(); ++k) out[whole[k]].digest(kind) = list[k];
  }
  return out;
}

}  // namespace tessvar
