#include "app/qt/result_list_view.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QMouseEvent>

#include "app/qt/result_model.h"

namespace tessvar::qt {

QFont chineseUiFont() {
  // SimSun, then the CJK fonts a Debian desktop brings.
  static const char* const kFamilies[] = {"SimSun", "NSimSun", "WenQuanYi Micro Hei",
                                          "Noto Sans CJK SC", "Noto Sans SC"};
  const QStringList installed = QFontDatabase::families();
  QFont font;
  for (const char* family : kFamilies) {
    const QString name = QString::fromLatin1(family);
    if (installed.contains(name, Qt::CaseInsensitive)) {
      font.setFamily(name);
      break;
    }
  }
  font.setPointSize(9);
  font.setWeight(QFont::Normal);
  return font;
}

void useListColours(QWidget& widget) {
  QPalette colours = widget.palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  widget.setPalette(colours);
}

ResultListView::ResultListView(ResultModel& model, QWidget* parent) : QTableView(parent) {
  setModel(&model);
  setFont(chineseUiFont());
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setSortingEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setContextMenuPolicy(Qt::CustomContextMenu);

  useListColours(*this);

  QHeaderView* header = horizontalHeader();
  header->setSectionsClickable(true);
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setSectionResizeMode(QHeaderView::Interactive);
  for (int column = 0; column < 7; ++column) setColumnWidth(column, kColumnWidths[column]);
  connect(header, &QHeaderView::sectionClicked, this, &ResultListView::headerClicked);

  // One fixed height for every row keeps long lists cheap to scroll and to fill.
  QHeaderView* rows = verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(fontMetrics().height() + 4);
}

void ResultListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit doubleClickedAnywhere();
}

}  // namespace tessvar::qt
