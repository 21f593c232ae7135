#pragma once
// Selection changes of many rows in the result list, drawn once: the list view repaints each
// row whose selection changes, one by one, which for a hundred thousand rows under Wine keeps
// the window from answering for seconds. Its drawing is held while such a change runs and the
// list is drawn as a whole after it.

#include <windows.h>

#include <functional>

namespace tessvar::win32 {

class ListSelectionHold {
 public:
  // From this many selected rows on, a click or key that may drop the selection is held.
  static constexpr int kManyRows = 256;

  // Takes the selection messages of `list`, a report list view, which outlives this object or
  // is destroyed first: selecting or clearing every row, a range chosen with Shift, and a
  // click or key while many rows are selected. GUI thread.
  explicit ListSelectionHold(HWND list);
  ~ListSelectionHold();
  ListSelectionHold(const ListSelectionHold&) = delete;
  ListSelectionHold& operator=(const ListSelectionHold&) = delete;

  // Runs `change` with the list's drawing held and draws the list once afterwards; within an
  // outer hold, or while another caller keeps the drawing off (WM_SETREDRAW), it only runs
  // `change`. GUI thread.
  void holdDuring(const std::function<void()>& change);

  // Sets the selection state of `row` (-1: every row) to `selected`, through the list's own
  // procedure rather than past this hold's: for the many calls of a change run in holdDuring,
  // since under Wine each message through a subclass costs two round trips to its server.
  // GUI thread.
  void setRowSelected(int row, bool selected);

 private:
  static LRESULT CALLBACK procedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR self);
  // Whether `message` may change the selection of many rows.
  bool touchesManyRows(UINT message, WPARAM wParam) const;
  int selectedCount() const;

  HWND list_;
  // The list's procedure before this hold subclassed it.
  WNDPROC listProcedure_;
  // What the last WM_SETREDRAW of anyone else asked for.
  bool drawingWanted_ = true;
  int holds_ = 0;
};

}  // namespace tessvar::win32
