#pragma once
// A read-only text view for very long texts: lines wrap at the view's width, only the lines in
// sight are laid out, and setting a text of millions of characters takes a moment.

#include <QAbstractScrollArea>
#include <QString>
#include <QTextLayout>
#include <optional>
#include <vector>

#include "base/text.h"

namespace tessvar::qt {

// Shows one text; the user scrolls, selects with the mouse or Ctrl+A and copies with Ctrl+C.
// The text changes only through setText. GUI thread.
class PlainTextView final : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit PlainTextView(QWidget* parent = nullptr);

  // Replaces the whole text (line ends CR LF, LF or CR) and puts the caret at its end, scrolled
  // into view.
  void setText(const QString& text);
  // As setText with `text` in the system code page, converted and taken in only when the view
  // is drawn or its text is used: a text of a million rows costs nothing while nobody looks.
  void setTextLater(Text text);
  // The whole text as set.
  const QString& text() const {
    takePendingText();
    return text_;
  }
  // The caret's position, 0..text().size().
  qsizetype caretPosition() const {
    takePendingText();
    return caret_;
  }
  // The selected text; empty when nothing is selected.
  QString selectedText() const;
  // Selects the whole text.
  void selectAll();
  // Puts the selected text on the clipboard.
  void copy() const;
  // The index of the first logical line in sight.
  int firstVisibleLine() const;
  // The number of logical lines.
  int lineCount() const {
    takePendingText();
    return static_cast<int>(lineStarts_.size());
  }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Takes in a text given to setTextLater, if one waits.
  void takePendingText() const;
  // Line `line` laid out at the current wrap width, its top at 0.
  void layOutLine(int line, QTextLayout& layout) const;
  // The text position under `point` (viewport coordinates).
  qsizetype positionAt(QPoint point) const;
  // Sets the scroll range so that the last line can come to the bottom edge.
  void updateScrollRange();
  int wrapWidth() const;
  qsizetype lineEnd(int line) const;

  mutable std::optional<Text> pending_;
  QString text_;
  std::vector<qsizetype> lineStarts_;  // where each logical line begins
  std::vector<qsizetype> lineEnds_;    // where each ends, before its line break
  qsizetype anchor_ = 0;               // the selection runs between anchor_ and caret_
  qsizetype caret_ = 0;
};

}  // namespace tessvar::qt
