#pragma once
// The marks of the result list's rows as the list view shows them: each row drawn on its mark's
// background, and the verdict column while any row has a verdict: after the others by its
// index, on the screen beside the name.

#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "app/common/row_marks.h"
#include "app/common/row_reservations.h"
#include "results/result_table.h"

namespace tessvar::win32 {

// Serves the list's custom draw and the verdict column's texts from `marks`, by the key `table`
// gives each row. The list, the table and the marks outlive it. GUI thread.
class ListViewMarks {
 public:
  // After the table's own columns and the SHA256 one.
  static constexpr int kVerdictColumn = kTableColumnCount;

  ListViewMarks(HWND list, const ReservingResultTable& table, const RowMarks& marks)
      : list_(list), table_(table), marks_(marks) {}

  // The marks changed: the verdict column comes or goes with marks.hasVerdicts(), and the
  // rows are drawn again.
  void refresh();
  bool verdictColumnShown() const { return verdictColumnShown_; }
  // Answers LVN_GETDISPINFOA/W for the verdict column; false for any other notification.
  bool answerDisplayInfo(const NMHDR& header) const;
  // The answer to the list's NM_CUSTOMDRAW: a marked row's background at CDDS_ITEMPREPAINT;
  // nothing for any other notification.
  std::optional<LRESULT> customDraw(const NMHDR& header) const;

 private:
  int verdictColumnWidth() const;
  void showBesideTheName();

  HWND list_;
  const ReservingResultTable& table_;
  const RowMarks& marks_;
  bool verdictColumnShown_ = false;
};

// `shade` as a GDI colour. Any thread.
constexpr COLORREF colourOf(RowShade shade) { return RGB(shade.red, shade.green, shade.blue); }

}  // namespace tessvar::win32
