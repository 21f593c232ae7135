/*
 * Keeps pages and tabs in the same order and lets the tab bar choose: its currentChanged signal
 * runs showPage, which shows that page and hides the others. No layout manages the pages, so
 * resizeEvent refits them.
 */
#include "app/qt/tab_control.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

namespace tessvar::qt {

TabControl::TabControl(QWidget* parent) : QWidget(parent), tabs_(new QTabBar(this)) {
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  connect(tabs_, &QTabBar::currentChanged, this, &TabControl::showPage);
}

QWidget* TabControl::addPage(const QString& title) {
  auto* page = new QWidget(this);
  page->setGeometry(rect());
  // Stored before addTab, since the first tab becomes current at once and the signal must find its
  // page.
  pages_.append(page);
  tabs_->addTab(title);
  tabs_->resize(tabs_->sizeHint());
  tabs_->raise();  // the pages cover the tabs' row; the tabs stay clickable above them
  // A later tab does not change the current one, so no signal would hide its new page.
  showPage(tabs_->currentIndex());
  return page;
}

QWidget* TabControl::page(int index) const {
  return index >= 0 && index < pages_.size() ? pages_[index] : nullptr;
}

void TabControl::showPage(int index) {
  for (int i = 0; i < pages_.size(); ++i) pages_[i]->setVisible(i == index);
}

void TabControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (QWidget* page : pages_) page->setGeometry(rect());
}

void TabControl::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
  // Tabs 30 high with an overlap of 2 start the frame at y = 28, under their lower edge.
  const int top = tabs_->height() - overlap;
  frame.rect = QRect(0, top, width(), height() - top);
  frame.shape = QTabBar::RoundedNorth;
  frame.tabBarSize = tabs_->size();
  frame.tabBarRect = tabs_->geometry();
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

}  // namespace tessvar::qt
