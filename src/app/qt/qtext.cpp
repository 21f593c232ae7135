/*
 * Converts texts between the core and Qt with UTF-8 as the form in between.
 */
#include "app/qt/qtext.h"

#include "base/code_page.h"
#include "base/text_convert.h"

namespace tessvar::qt {

QString toQString(const Text& text) {
  // A UTF-8 system code page needs no intermediate copy.
  if (CodePage::system().isUtf8()) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
  const std::string utf8 = systemTextToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text toText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return utf8ToSystemText(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString uiQString(UiText id) {
  // Interface texts are already UTF-8, so the system code page plays no part here.
  const std::string_view utf8 = uiTextUtf8(id);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace tessvar::qt
