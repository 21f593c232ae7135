/*
 * Splits a text into logical lines, kept as two parallel tables of offsets, and lays lines out on
 * demand for painting, hit testing and sizing the scroll range. The scroll bar counts logical
 * lines, not pixels, so its value is the index of the top line. A text given to setTextLater waits
 * in pending_ until painting, input or a getter calls takePendingText, which must come before
 * offsets or tables are used. The selection is the pair anchor_ and caret_, offsets into text_ in
 * either order.
 */
#include "app/qt/plain_text_view.h"

#include <utility>

#include "app/qt/qtext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLine>
#include <algorithm>

namespace tessvar::qt {
namespace {

constexpr int kMargin = 4;

}  // namespace

PlainTextView::PlainTextView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setCursor(Qt::IBeamCursor);
  verticalScrollBar()->setSingleStep(1);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
          qOverload<>(&QWidget::update));
  // Even an empty text gives one line, so the tables are never empty once the view is built.
  setText(QString());
}

void PlainTextView::setTextLater(Text text) {
  // A newer text replaces one still waiting, which is then never converted.
  pending_ = std::move(text);
  viewport()->update();
}

void PlainTextView::takePendingText() const {
  if (!pending_) return;
  // pending_ is emptied before setText runs, because setText reaches lineCount() through
  // updateScrollRange, and that calls back into this method.
  const Text text = *std::exchange(pending_, std::nullopt);
  // Logically const: the view shows the same text, only now laid out.
  const_cast<PlainTextView*>(this)->setText(toQString(text));
}

void PlainTextView::setText(const QString& text) {
  pending_.reset();
  text_ = text;
  lineStarts_.clear();
  lineEnds_.clear();
  const QChar* const begin = text_.constData();
  const qsizetype size = text_.size();
  // Counts LF only, which also covers CR LF. With lone CR line ends the reserve is too small and
  // the vectors simply grow.
  const auto breaks = static_cast<std::size_t>(std::count(begin, begin + size, QChar(u'\n')));
  lineStarts_.reserve(breaks + 1);
  lineEnds_.reserve(breaks + 1);
  qsizetype start = 0;
  for (qsizetype at = 0; at < size; ++at) {
    const QChar c = begin[at];
    if (c != u'\n' && c != u'\r') continue;
    lineStarts_.push_back(start);
    lineEnds_.push_back(at);
    // CR LF is one break: "a", CR, LF, "b" gives starts 0 and 3, ends 1 and 4. Without the skip an
    // empty line would appear between the two.
    if (c == u'\r' && at + 1 < size && begin[at + 1] == u'\n') ++at;
    start = at + 1;
  }
  // The last line, empty after a final line end, is where the caret goes.
  lineStarts_.push_back(start);
  lineEnds_.push_back(size);
  // Equal ends mean no selection; old offsets could lie beyond the new text.
  anchor_ = caret_ = size;
  // The range has to be renewed first, since the next line scrolls to its maximum.
  updateScrollRange();
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  viewport()->update();
}

qsizetype PlainTextView::lineEnd(int line) const {
  return lineEnds_[static_cast<std::size_t>(line)];
}

int PlainTextView::wrapWidth() const { return std::max(1, viewport()->width() - 2 * kMargin); }

void PlainTextView::layOutLine(int line, QTextLayout& layout) const {
  const qsizetype start = lineStarts_[static_cast<std::size_t>(line)];
  layout.setText(text_.mid(start, lineEnd(line) - start));
  layout.setFont(font());
  QTextOption option;
  // Breaks inside a word when it is wider than the view, as there is no horizontal scroll bar to
  // reach the rest.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  const qreal width = wrapWidth();
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
    row.setLineWidth(width);
    row.setPosition(QPointF(0, y));
    y += row.height();
  }
  layout.endLayout();
  if (layout.lineCount() == 0) {
    // An empty line still takes a row's height.
    layout.beginLayout();
    QTextLine row = layout.createLine();
    if (row.isValid()) row.setLineWidth(width);
    layout.endLayout();
  }
}

// Walks backwards from the end, so only about one page is laid out however long the text is. With
// a height of 100 and ten lines of 20 each, five lines fit, the sixth makes 120 and stops the
// loop, and top stays 5.
void PlainTextView::updateScrollRange() {
  // The last page: lines from the end back to where the viewport is full.
  const qreal height = viewport()->height();
  qreal used = 0;
  int top = lineCount();
  while (top > 0) {
    QTextLayout layout;
    layOutLine(top - 1, layout);
    used += layout.boundingRect().height();
    if (used > height) break;
    --top;
  }
  // If the last line alone is taller than the viewport, the loop stops with top still at
  // lineCount(); the limit keeps that line as the last possible top.
  const int lastTop = std::min(top, lineCount() - 1);
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, lastTop));
  bar->setPageStep(std::max(1, static_cast<int>(height / fontMetrics().lineSpacing())));
}

int PlainTextView::firstVisibleLine() const { return verticalScrollBar()->value(); }

void PlainTextView::paintEvent(QPaintEvent*) {
  takePendingText();
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().brush(QPalette::Base));
  painter.setPen(palette().color(QPalette::Text));
  const qsizetype selectionStart = std::min(anchor_, caret_);
  const qsizetype selectionEnd = std::max(anchor_, caret_);
  // The highlight depends on focus, which is why both focus handlers ask for a repaint.
  const bool showSelection = hasFocus() && selectionStart != selectionEnd;
  qreal y = kMargin;
  for (int line = firstVisibleLine(); line < lineCount() && y < viewport()->height(); ++line) {
    QTextLayout layout;
    layOutLine(line, layout);
    QList<QTextLayout::FormatRange> selections;
    const qsizetype start = lineStarts_[static_cast<std::size_t>(line)];
    // Selection offsets are cut to this line and made relative to its start. For a line from 10 to
    // 20 and a selection from 15 to 30, the range starts at 5 with length 5.
    if (showSelection && selectionStart <= lineEnd(line) && selectionEnd >= start) {
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(std::max(selectionStart, start) - start);
      range.length = static_cast<int>(std::min(selectionEnd, lineEnd(line)) - start) - range.start;
      range.format.setBackground(palette().brush(QPalette::Highlight));
      range.format.setForeground(palette().brush(QPalette::HighlightedText));
      selections.append(range);
    }
    layout.draw(&painter, QPointF(kMargin, y), selections);
    y += layout.boundingRect().height();
  }
}

// Stacks the lines from the same top line and margin as paintEvent, so a point maps to the row
// drawn under it; the two must change together. A point above the first line falls in its first
// row, and one below the last line in its last row.
qsizetype PlainTextView::positionAt(QPoint point) const {
  qreal y = kMargin;
  for (int line = firstVisibleLine(); line < lineCount(); ++line) {
    QTextLayout layout;
    layOutLine(line, layout);
    const qreal height = layout.boundingRect().height();
    if (point.y() < y + height || line == lineCount() - 1) {
      const qsizetype start = lineStarts_[static_cast<std::size_t>(line)];
      for (int row = 0; row < layout.lineCount(); ++row) {
        const QTextLine textLine = layout.lineAt(row);
        if (point.y() < y + textLine.y() + textLine.height() || row == layout.lineCount() - 1) {
          // xToCursor counts within the line's own text, so the line's start is added to get an
          // offset into text_.
          return start + textLine.xToCursor(point.x() - kMargin);
        }
      }
      return start;
    }
    y += height;
    // Ends the search once past the viewport, so a drag far below it does not lay out the
    // remaining lines; the result is then the end of the text.
    if (y > viewport()->height()) break;
  }
  return text_.size();
}

QString PlainTextView::selectedText() const {
  takePendingText();
  const qsizetype start = std::min(anchor_, caret_);
  // Cut straight from text_, so the original line breaks stay in and the rows made by wrapping add
  // none.
  return text_.mid(start, std::max(anchor_, caret_) - start);
}

void PlainTextView::selectAll() {
  takePendingText();
  anchor_ = 0;
  caret_ = text_.size();
  viewport()->update();
}

void PlainTextView::copy() const {
  const QString selected = selectedText();
  // With nothing selected, the clipboard keeps what it holds.
  if (selected.isEmpty()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(selected);
}

void PlainTextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new width changes how lines wrap, and a new height how many fit, so the last page is
  // measured again.
  updateScrollRange();
}

void PlainTextView::keyPressEvent(QKeyEvent* event) {
  takePendingText();
  QScrollBar* bar = verticalScrollBar();
  if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
    bar->setValue(bar->minimum());
  } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
    bar->setValue(bar->maximum());
  } else if (event->key() == Qt::Key_Up) {
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  } else if (event->key() == Qt::Key_Down) {
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  } else if (event->key() == Qt::Key_PageUp) {
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  } else if (event->key() == Qt::Key_PageDown) {
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  } else {
    // Esc and every other key go on to the window.
    event->ignore();
    return;
  }
  event->accept();
}

void PlainTextView::mousePressEvent(QMouseEvent* event) {
  takePendingText();
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  caret_ = positionAt(event->position().toPoint());
  // With Shift held the anchor stays, so the click extends the selection; a plain click collapses
  // it.
  if ((event->modifiers() & Qt::ShiftModifier) == 0) anchor_ = caret_;
  viewport()->update();
}

void PlainTextView::mouseMoveEvent(QMouseEvent* event) {
  takePendingText();
  if ((event->buttons() & Qt::LeftButton) == 0) return;
  // Only the caret follows the drag; the anchor stays where the press put it, so dragging
  // backwards leaves caret_ below anchor_.
  caret_ = positionAt(event->position().toPoint());
  viewport()->update();
}

void PlainTextView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void PlainTextView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void PlainTextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // Row heights and wrapping depend on the font, so the last page changes with it.
  if (event->type() == QEvent::FontChange) updateScrollRange();
}

}  // namespace tessvar::qt
