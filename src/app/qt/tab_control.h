#pragma once
// A tab control whose pages cover the whole control, tabs included, so that the controls on a
// page are placed relative to the tab control's own corner.

#include <QTabBar>
#include <QWidget>

namespace tessvar::qt {

class TabControl final : public QWidget {
  Q_OBJECT

 public:
  // A control with no pages. GUI thread.
  explicit TabControl(QWidget* parent = nullptr);

  // Adds a page under a tab titled `title` and returns the page, to hold the page's controls.
  // GUI thread.
  QWidget* addPage(const QString& title);
  // The page at `index`, or null. GUI thread.
  QWidget* page(int index) const;
  // The shown page's index. GUI thread.
  int currentIndex() const { return tabs_->currentIndex(); }
  // Shows the page at `index`. GUI thread.
  void setCurrentIndex(int index) { tabs_->setCurrentIndex(index); }
  // The row of tabs. GUI thread.
  QTabBar* tabBar() const { return tabs_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void showPage(int index);

  QTabBar* tabs_;
  QList<QWidget*> pages_;
};

}  // namespace tessvar::qt
