#pragma once
// AboutWindow: the program's description, version and a link to the maker's web site.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <functional>

namespace tessvar::qt {

class AboutWindow final : public QDialog {
  Q_OBJECT

 public:
  // Opens a link target; the user's web browser by default.
  using LinkOpener = std::function<void(const QUrl&)>;

  // A window over `owner` showing ABOUT_CONTENT. GUI thread.
  explicit AboutWindow(QWidget* owner, LinkOpener openLink = {});

  // The formatted-text box and the OK button. GUI thread.
  QLabel& contentBox() { return *content_; }
  QPushButton& okButton() { return *ok_; }

  // The style sheet of the content: 9 pt black body text, blue links underlined only while
  // the pointer is over them. Any thread.
  static QString styleSheet(bool linkHovered);

  static constexpr int kWidth = 373;
  static constexpr int kHeight = 186;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showContent(bool linkHovered);

  QLabel* content_;
  QPushButton* ok_;
  LinkOpener openLink_;
  bool linkHovered_ = false;
};

// Opens AboutWindow modally over `owner` and returns when it has been closed. GUI thread.
void showAboutWindow(QWidget* owner);

}  // namespace tessvar::qt
