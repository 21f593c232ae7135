#pragma once
// What a scan reaches outside the core: the windows it drives and the options it reads.

#include <cstdint>

#include "base/text.h"

namespace tessvar {

// The progress window, the status bar and the text view, as a scan drives them. Every call
// waits until it has been carried out, except closeProgressWindow. Called from the scan's
// thread; a desktop front end carries each call to its GUI thread.
class ScanView {
 public:
  virtual ~ScanView() = default;
  // Position of the overall bar (0..100; outside shows empty or full).
  virtual void setOverallProgress(std::int32_t percent) = 0;
  // Position of the per-file bar.
  virtual void setFileProgress(std::int32_t percent) = 0;
  // Text of the progress window's label.
  virtual void setProgressLabel(const Text& text) = 0;
  // Text of part 0 of the status bar.
  virtual void setStatusText(const Text& text) = 0;
  // Replaces the whole text of the text view and puts the caret at its end.
  virtual void setTextViewText(const Text& text) = 0;
  // As setTextViewText, taking `text` without a copy where the view can keep it.
  virtual void moveTextViewText(Text text) { setTextViewText(text); }
  // Rebuilds the text view from the result table as it stands now (the front end runs
  // rebuildTextView of the formats layer).
  virtual void rebuildTextView() = 0;
  // Asks for the progress window to close; does not wait.
  virtual void closeProgressWindow() = 0;
};

// The check boxes, read afresh at every call. Called from the scan's thread.
class ScanOptions {
 public:
  virtual ~ScanOptions() = default;
  // MD5 digest and version text wanted (选择框2_MD5).
  virtual bool md5Wanted() const = 0;
  // SHA-1 digest wanted (选择框3_sha1).
  virtual bool sha1Wanted() const = 0;
  // SHA-256 digest wanted (the fourth box); a front end without that box never wants it.
  virtual bool sha256Wanted() const { return false; }
  // Digests in lowercase (选择框1_小写); uppercase otherwise.
  virtual bool lowercaseWanted() const = 0;
};

}  // namespace tessvar
