#include "app/qt/check_box_options.h"

namespace tessvar::qt {

CheckBoxOptions::CheckBoxOptions(QCheckBox& md5, QCheckBox& sha1, QCheckBox& lowercase,
                                 QCheckBox* sha256) {
  follow(md5, md5_);
  follow(sha1, sha1_);
  if (sha256 != nullptr) follow(*sha256, sha256_);
  follow(lowercase, lowercase_);
}

void CheckBoxOptions::follow(QCheckBox& box, std::atomic<bool>& state) {
  state.store(box.isChecked(), std::memory_order_release);
  // Direct: the copy changes within the same event that changes the box.
  QObject::connect(
      &box, &QCheckBox::toggled, &box,
      [&state](bool checked) { state.store(checked, std::memory_order_release); },
      Qt::DirectConnection);
}

}  // namespace tessvar::qt
