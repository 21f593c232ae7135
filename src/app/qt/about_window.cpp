/*
 * Shows a modal dialog with rich text and an OK button. The constructor wires the label's link
 * signals: a click goes to the link opener, while hovering rebuilds the text with another style
 * sheet. The final size and position are set in showEvent, once the frame can be measured.
 */
#include "app/qt/about_window.h"

#include <QDesktopServices>
#include <QWindow>

#include "app/common/about_content.h"
#include "app/qt/control_names.h"
#include "app/qt/qtext.h"
#include "app/qt/result_list_view.h"
#include "app/qt/window_placement.h"

namespace tessvar::qt {

// Both child widgets take the dialog as parent, so Qt deletes them with it. An empty opener is
// replaced here, so openLink_ can be called without a test.
AboutWindow::AboutWindow(QWidget* owner, LinkOpener openLink)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      content_(new QLabel(this)),
      ok_(new QPushButton(uiQString(UiText::AboutOk), this)),
      openLink_(openLink ? std::move(openLink)
                         : LinkOpener([](const QUrl& url) { QDesktopServices::openUrl(url); })) {
  setObjectName(QString::fromUtf8(names::kAboutWindow));
  setWindowTitle(uiQString(UiText::AboutTitle));
  setModal(true);
  setFixedSize(kWidth, kHeight);

  content_->setObjectName(QString::fromUtf8(names::kAboutText));
  content_->setGeometry(8, 8, 352, 96);
  content_->setTextFormat(Qt::RichText);
  content_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  content_->setWordWrap(true);
  content_->setFont(chineseUiFont());
  content_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // With this on, QLabel would open links itself and not emit linkActivated, bypassing openLink_.
  content_->setOpenExternalLinks(false);
  QPalette colours = content_->palette();
  colours.setColor(QPalette::WindowText, Qt::black);
  content_->setPalette(colours);
  connect(content_, &QLabel::linkActivated, this,
          [this](const QString& link) { openLink_(QUrl(link)); });
  connect(content_, &QLabel::linkHovered, this, [this](const QString& link) {
    // Equal values mean the state changed: entering a link gives false == false, leaving it true
    // == true. Otherwise the text already has the right style and is not set again.
    if (link.isEmpty() == linkHovered_) showContent(!link.isEmpty());
  });
  showContent(false);

  ok_->setObjectName(QString::fromUtf8(names::kAboutOk));
  ok_->setGeometry(280, 120, 80, 32);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

QString AboutWindow::styleSheet(bool linkHovered) {
  return QStringLiteral(
             "<style>body { font-size: 9pt; color: #000000; } "
             "a { color: #0000ff; text-decoration: %1; }</style>")
      .arg(linkHovered ? QStringLiteral("underline") : QStringLiteral("none"));
}

void AboutWindow::showContent(bool linkHovered) {
  linkHovered_ = linkHovered;
  // Lines as tight as SimSun's, so that every line fits the box in any CJK font.
  content_->setText(
      styleSheet(linkHovered) +
      QStringLiteral("<div style=\"line-height: 13px; -qt-line-height-type: fixed;\">") +
      toQString(aboutContent()) + QStringLiteral("</div>"));
}

// The constants are outer sizes, while setFixedSize takes the client size. With margins of 8 left,
// right and below and 31 above, the client area becomes 357 by 147. Without a window handle
// nothing is subtracted.
void AboutWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The frame exists only now: fit the outer size, then centre it.
  setFixedSize(
      QSize(kWidth, kHeight)
          .shrunkBy(windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins()));
  moveToScreenCentre(*this);
}

// exec runs its own event loop until the dialog closes, so the window can live on the stack.
void showAboutWindow(QWidget* owner) {
  AboutWindow window(owner);
  window.exec();
}

}  // namespace tessvar::qt
