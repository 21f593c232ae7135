/*
 * Turns the FileFacts of the platform's lookup into what the scan shows or decides: attribute
 * bits, a time text, a skip reason with its wording, a version. The single-value queries each look
 * the path up afresh, so two calls may see different states of one file; code that needs several
 * values takes the facts once. skipReason only judges facts already taken, while passedOverReason
 * runs lookup, judgement and wording in a row.
 */
#include "scan/file_facts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "base/text_list.h"
#include "base/ui_text.h"
#include "scan/head_reader.h"
#include "scan/pe_version.h"
#include "scan/scripting_version.h"

namespace tessvar {

Text formatModifiedTime(const LocalDateTime& time) {
  // Six 32-bit numbers take at most 11 characters each; with 5 separators and the terminator that
  // is 72 of the 96 bytes.
  char text[96];
  std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", static_cast<int>(time.year),
                static_cast<int>(time.month), static_cast<int>(time.day),
                static_cast<int>(time.hour), static_cast<int>(time.minute),
                static_cast<int>(time.second));
  return text;
}

Text fileNameFromPath(const Text& path, const CodePage& codePage) {
  const TextList parts = splitText(path, pathSeparator(), codePage);
  // An empty path has no last part: addressing item 0 takes the fault road.
  return parts.item(parts.count());
}

Text queryFileVersion(const Text& path) {
  ReadOnlyFile file(path);
  return queryFileVersion(path, file, {});
}

Text queryFileVersion(const Text& path, ReadOnlyFile& file, std::string_view head) {
  // The system's object knows more kinds of file than the PE reader; it answers first where
  // it can be had.
  if (std::optional<Text> version = queryScriptingFileVersion(path)) return *std::move(version);
  // A small file read whole has no open file left, but its head is all of it.
  if (!file.isOpen() && head.empty()) return Text();
  return readPeFileVersion(readAtWithHead(file, head));
}

std::optional<std::int32_t> queryFileAttributes(const Text& path) {
  return queryFileFacts(path).attributes;
}

LocalDateTime queryModifiedTime(const Text& path) { return queryFileFacts(path).modified; }

SkipReason skipReason(const FileFacts& facts) {
  if (facts.replacedSinceListed) return SkipReason::ReplacedSinceListed;
  if (!facts.attributes) {
    switch (facts.lookupError) {
      // Error 0 without attributes is what an empty path gives: the lookup returns before asking
      // the system.
      case 0:
      case ENOENT:
      case ENOTDIR:
        return SkipReason::Vanished;
      case EACCES:
      case EPERM:
        return SkipReason::NoPermission;
      default:
        return SkipReason::LookupFailed;
    }
  }
  // Tested before regularFile, which is false for a folder too and would have it told as a special
  // file.
  if ((*facts.attributes & kAttributeDirectory) != 0) return SkipReason::Folder;
  if (!facts.regularFile) return SkipReason::NotRegularFile;
  return SkipReason::None;
}

Text passedOverReason(const Text& path) {
  const FileFacts facts = queryFileFacts(path);
  const SkipReason reason = skipReason(facts);
  if (reason == SkipReason::None) return Text();
  // Error 0 has no system reason to tell, so an empty path gets the Vanished text below.
  if (!facts.attributes && facts.lookupError != 0) return std::strerror(facts.lookupError);
  return skipReasonText(reason);
}

const Text& skipReasonText(SkipReason reason) {
  // Static because the function returns a reference, which must outlive the call.
  static const Text none;
  switch (reason) {
    case SkipReason::Vanished:
      return uiText(UiText::ReasonVanished);
    case SkipReason::Folder:
      return uiText(UiText::ReasonIsFolder);
    case SkipReason::NotRegularFile:
      return uiText(UiText::ReasonNotRegularFile);
    case SkipReason::NoPermission:
      return uiText(UiText::ReasonPermissionDenied);
    case SkipReason::LookupFailed:
      return uiText(UiText::ReasonCannotLookUp);
    case SkipReason::ReplacedSinceListed:
      return uiText(UiText::ReasonReplacedSinceListed);
    case SkipReason::None:
      break;
  }
  return none;
}

}  // namespace tessvar
