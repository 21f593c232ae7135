// The about window: its content, its style, its link and its ways out.

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "app/common/about_content.h"
#include "app/qt/about_window.h"
#include "app/qt/control_names.h"
#include "app/qt/qtext.h"
#include "base/ui_text.h"
#include "qt_test_support.h"

namespace tessvar::testing {
namespace {

TEST(AboutContentTest, IsTheThreePiecesAroundTheMakerAddress) {
  EXPECT_EQ(aboutContent(), uiText(UiText::AboutContentHead) + uiText(UiText::AboutContentVersion) +
                                makerWebSiteAddress() + uiText(UiText::AboutContentTail));
  // The comparison above would also hold with an empty address on both sides, so this is checked
  // apart.
  EXPECT_FALSE(makerWebSiteAddress().empty());
  EXPECT_NE(makerWebSiteAddress().back(), '/');
}

TEST(AboutWindowTest, ShowsTheContentFormattedWithTheVersionAndALink) {
  QUrl opened;
  // The callback records the address in place of opening it, which lets the link be followed
  // without starting a browser.
  qt::AboutWindow about(nullptr, [&](const QUrl& url) { opened = url; });
  QLabel& box = about.contentBox();
  EXPECT_EQ(box.objectName(), QString::fromUtf8(qt::names::kAboutText));
  EXPECT_EQ(box.geometry(), QRect(8, 8, 352, 96));
  EXPECT_EQ(box.textFormat(), Qt::RichText);
  EXPECT_TRUE(box.text().contains(qt::toQString(aboutContent())));

  // Rendering the markup separates what a reader sees from the tags, and keeps each link's target
  // in its character format.
  QTextDocument rendered;
  rendered.setHtml(box.text());
  const QString shown = rendered.toPlainText();
  // The link is a link: its text carries the maker's address.
  const QString linkText = qt::toQString(uiText(UiText::AboutContentTail)).mid(1).chopped(4);
  QString linkTarget;
  // A fragment is a run of text in one format, so the match needs the whole link text in a single
  // run. If none matches, linkTarget stays empty and the comparison after the loop fails.
  for (QTextBlock block = rendered.begin(); block != rendered.end(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      if (fragment.fragment().text() == linkText) {
        linkTarget = fragment.fragment().charFormat().anchorHref();
      }
    }
  }
  EXPECT_EQ(linkTarget, qt::toQString(makerWebSiteAddress()));
  EXPECT_TRUE(shown.contains(QString("V3.4")));
  EXPECT_TRUE(shown.contains(linkText));
  // Markup that had been escaped would show up here as literal tags.
  EXPECT_FALSE(shown.contains(QString("<b>")));
  EXPECT_TRUE(qt::AboutWindow::styleSheet(false).contains("text-decoration: none"));
  EXPECT_TRUE(qt::AboutWindow::styleSheet(true).contains("text-decoration: underline"));
  EXPECT_TRUE(qt::AboutWindow::styleSheet(false).contains("#0000ff"));

  // Raises the label's signal directly, with no mouse click; the handler must run before emit
  // returns, since the next line reads its result.
  emit box.linkActivated(qt::toQString(makerWebSiteAddress()));
  EXPECT_EQ(opened, QUrl(qt::toQString(makerWebSiteAddress())));

  EXPECT_EQ(about.windowTitle(), qt::uiQString(UiText::AboutTitle));
  EXPECT_EQ(about.okButton().text(), qt::uiQString(UiText::AboutOk));
  EXPECT_EQ(about.okButton().geometry(), QRect(280, 120, 80, 32));
  EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Each way out gets a fresh window, as the first pass leaves its own closed.
TEST(AboutWindowTest, OkAndEscCloseIt) {
  for (const bool byEscape : {false, true}) {
    qt::AboutWindow about(nullptr, [](const QUrl&) {});
    about.show();
    // Stops the test here if the window never showed, because the last check would then pass
    // without anything having closed it.
    ASSERT_TRUE(about.isVisible());
    EXPECT_EQ(about.frameGeometry().size(),
              QSize(qt::AboutWindow::kWidth, qt::AboutWindow::kHeight));
    if (byEscape) {
      QTest::keyClick(&about, Qt::Key_Escape);
    } else {
      about.okButton().click();
    }
    // The streamed flag names the failing way out: true for Esc, false for the button.
    EXPECT_FALSE(about.isVisible()) << byEscape;
  }
}

}  // namespace
}  // namespace tessvar::testing
