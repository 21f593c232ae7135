#pragma once
// The boundary between the core's texts (system code page) and Qt's strings.

#include <QString>

#include "base/text.h"
#include "base/ui_text.h"

namespace tessvar::qt {

// `text`, a core text in the system code page, as a Qt string. Any thread.
QString toQString(const Text& text);

// `text` as a core text in the system code page. Any thread.
Text toText(const QString& text);

// The interface text `id` as a Qt string. Any thread.
QString uiQString(UiText id);

}  // namespace tessvar::qt
