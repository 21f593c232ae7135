#include "app/qt/result_list_view.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

#include "app/common/window_layout.h"
#include "app/qt/qtext.h"
#include "app/qt/result_model.h"

namespace tessvar::qt {
namespace {

// The list hides its selection while it lacks the focus (drawn white on white); a marked row
// that is selected then keeps its mark's colour, so a match selected from the "校验值：" field
// shows.
// Where the verdict column is shown: right after the name.
constexpr int kVerdictVisualPlace = 1;

class MarkedRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if ((option->state & QStyle::State_Selected) && !(option->state & QStyle::State_Active) &&
        option->backgroundBrush.style() != Qt::NoBrush) {
      option->state &= ~QStyle::State_Selected;
    }
  }
};

}  // namespace

QFont chineseUiFont() {
  // 宋体 by either of its names; where it is missing, AR PL UMing CN, a Ming face like it whose
  // half-width Latin glyphs keep the digests as narrow as 宋体 does, so they fit their columns;
  // then the CJK faces a Debian desktop brings.
  static const char* const kFamilies[] = {"宋体",
                                          "SimSun",
                                          "NSimSun",
                                          "AR PL UMing CN",
                                          "WenQuanYi Micro Hei",
                                          "Noto Sans CJK SC",
                                          "Noto Sans SC"};
  const QStringList installed = QFontDatabase::families();
  QStringList families;
  for (const char* family : kFamilies) {
    const QString name = QString::fromUtf8(family);
    if (installed.contains(name, Qt::CaseInsensitive)) families.append(name);
  }
  QFont font;
  // The first installed face draws the texts; the others stand behind it for missing glyphs.
  if (!families.isEmpty()) font.setFamilies(families);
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

void ResultListView::showSha256Column(bool shown) {
  setColumnHidden(columnIndex(ResultColumn::Sha256), !shown);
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
  for (std::size_t column = 0; column < layout::kColumns.size(); ++column)
    setColumnWidth(static_cast<int>(column), layout::kColumns[column].width);
  // Wide enough for 64 digits of whichever font the machine gave the list.
  int widestDigit = 0;
  for (const QChar digit : QStringLiteral("0123456789abcdefABCDEF"))
    widestDigit = std::max(widestDigit, fontMetrics().horizontalAdvance(digit));
  setColumnWidth(columnIndex(ResultColumn::Sha256), layout::sha256ColumnWidth(widestDigit));
  // Shown beside the other digests, while its logical place after the seven keeps every
  // layout and sort of those as it was.
  header->moveSection(header->visualIndex(columnIndex(ResultColumn::Sha256)),
                      columnIndex(ResultColumn::Sha1) + 1);
  showSha256Column(false);
  connect(header, &QHeaderView::sectionClicked, this, &ResultListView::headerClicked);
  setItemDelegate(new MarkedRowDelegate(this));
  // The verdict column comes with a check's first verdict, wide enough for its words. It is
  // the model's last column, but shown beside the names: after the digests and the path it
  // would start beyond the list's right edge.
  connect(&model, &QAbstractItemModel::columnsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            if (first > ResultModel::kVerdictColumn || ResultModel::kVerdictColumn > last) return;
            setColumnWidth(ResultModel::kVerdictColumn, verdictColumnWidth());
            QHeaderView* titles = horizontalHeader();
            titles->moveSection(titles->visualIndex(ResultModel::kVerdictColumn),
                                kVerdictVisualPlace);
          });

  // One fixed height for every row keeps long lists cheap to scroll and to fill.
  QHeaderView* rows = verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(fontMetrics().height() + 4);
}

int ResultListView::verdictColumnWidth() const {
  int widest = 0;
  for (const UiText text : {UiText::ColumnVerdict, UiText::VerdictOk, UiText::VerdictFailed,
                            UiText::VerdictMissing, UiText::VerdictUnreadable}) {
    widest = std::max(widest, fontMetrics().horizontalAdvance(uiQString(text)));
  }
  return widest + 2 * layout::kCellTextMargin;
}

void ResultListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit doubleClickedAnywhere();
}

}  // namespace tessvar::qt
