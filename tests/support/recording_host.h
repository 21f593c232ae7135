/*
 * Stands in for a scan's view, options and message boxes with one object, and keeps a result table
 * beside it. View requests, boxes and table writes all append a text line to one shared list, so a
 * test can check their order across interfaces. Option queries only return public flags and leave
 * no event. A test sets the flags, passes on what host() returns, then reads the list.
 */
#pragma once
// A scan host that records every request in order, for tests of whole sequences.

#include <string>
#include <vector>

#include "base/message_box.h"
#include "formats/text_view.h"
#include "results/memory_result_table.h"
#include "results/table_record_sink.h"
#include "scan/scan_job.h"
#include "scan/scan_ports.h"
#include "support/box_style_text.h"

namespace tessvar::testing {

class RecordingHost : public ScanView, public ScanOptions, public MessageBoxes {
 public:
  // The table records its writes into the same event list.
  class Table : public MemoryResultTable {
   public:
    explicit Table(std::vector<std::string>& events) : events_(events) {}
    AppendedRow appendKeyedRow() override {
      // The row must exist before the event is written, since its index comes from the append.
      const AppendedRow row = MemoryResultTable::appendKeyedRow();
      events_.push_back("append " + std::to_string(row.index));
      return row;
    }
    void setKeyedCellText(RowKey key, std::int32_t column, const Text& text) override {
      // The event holds the row's index at the time of this write, not its key: "cell 0 2 abc" is
      // row 0, column 2.
      events_.push_back("cell " + std::to_string(indexOf(key)) + " " + std::to_string(column) +
                        " " + text);
      MemoryResultTable::setKeyedCellText(key, column, text);
    }

   private:
    std::vector<std::string>& events_;
  };

  void setOverallProgress(std::int32_t percent) override {
    events.push_back("overall " + std::to_string(percent));
  }
  void setFileProgress(std::int32_t percent) override {
    events.push_back("file " + std::to_string(percent));
  }
  void setProgressLabel(const Text& text) override { events.push_back("label " + text); }
  void setStatusText(const Text& text) override { events.push_back("status " + text); }
  void setTextViewText(const Text& text) override {
    textView = text;
    // Only the fact is listed; the content goes to textView, where a later call replaces it.
    events.push_back("text");
  }
  void rebuildTextView() override {
    events.push_back("rebuild");
    // The qualified name is needed because this member hides the free function. Passing *this puts
    // the view calls it makes after "rebuild".
    tessvar::rebuildTextView(table, *this);
  }
  void closeProgressWindow() override { events.push_back("close"); }

  bool md5Wanted() const override { return md5; }
  bool sha1Wanted() const override { return sha1; }
  bool sha256Wanted() const override { return sha256; }
  bool lowercaseWanted() const override { return lowercase; }

  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner) override {
    events.push_back("box " + title + " " + boxStyleText(style) + " " + text);
  }
  std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title, BoxOwner,
                            std::int32_t timeoutMs) override {
    events.push_back("timed " + title + " " + boxStyleText(style) + " " +
                     std::to_string(timeoutMs) + " " + text);
    // Returns 0 at once, without waiting for the timeout.
    return 0;
  }

  ScanHost host() { return ScanHost{records, *this, *this, *this, {}}; }

  // Events whose text starts with `prefix`, in order.
  std::vector<std::string> eventsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& event : events) {
      // Matches only at position 0. The prefix "cell 1" also finds "cell 10 2 x"; end it with a
      // space to get row 1 alone.
      if (event.rfind(prefix, 0) == 0) found.push_back(event);
    }
    return found;
  }

  std::vector<std::string> events;
  // Keeps a reference to events, so events is declared first and destroyed last.
  Table table{events};
  TableRecordSink records{table, *this};
  Text textView;
  bool md5 = true;
  bool sha1 = true;
  bool sha256 = false;
  bool lowercase = false;
};

}  // namespace tessvar::testing
