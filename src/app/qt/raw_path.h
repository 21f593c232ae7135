#pragma once
// The exact bytes of a path that Qt hands over as text: a name that is not valid UTF-8 reaches
// Qt with replacement marks, which name no file.

#include <QString>
#include <optional>

#include "base/text.h"

namespace tessvar::qt {

// The path on disk that `shown` stands for: `shown` itself when it names an entry; otherwise,
// component by component, the one entry of each folder whose name Qt shows as that component.
// Nothing when no entry, or more than one, fits. Any thread.
std::optional<Text> rawPathFor(const QString& shown);

}  // namespace tessvar::qt
