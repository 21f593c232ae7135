#pragma once
// The result list 超级列表框1: a report-style list of the seven result columns, the SHA256
// column after them while it is asked for, and the verdict column (shown beside the names)
// while a check shows one.

#include <QTableView>

namespace tessvar::qt {

class ResultModel;

class ResultListView final : public QTableView {
  Q_OBJECT

 public:
  // A list over `model` with the columns, widths, font and selection settings of the result
  // list. GUI thread.
  explicit ResultListView(ResultModel& model, QWidget* parent = nullptr);

  // Shows or hides the SHA256 column; hidden at the start. GUI thread.
  void showSha256Column(bool shown);
  // The width the verdict column gets when it appears: its title and its longest word. GUI
  // thread.
  int verdictColumnWidth() const;

 signals:
  // The left mouse button was double-clicked anywhere in the list, on a row or not.
  void doubleClickedAnywhere();
  // A column header was clicked (its column index).
  void headerClicked(int column);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The font of the windows: SimSun 9 pt where the machine has it, else a CJK font.
// GUI thread.
QFont chineseUiFont();

// Black text on white, the selection drawn only while `widget` has the focus, as the lists of
// the windows show them. GUI thread.
void useListColours(QWidget& widget);

}  // namespace tessvar::qt
