/*
 * Keeps an atomic copy of each option box's check state and renews it from a window subclass on
 * the box. The constructor reads a box once and then installs follow; the destructor takes follow
 * off again. The release store in renew pairs with the acquire loads in the getters.
 */
#include "app/win32/check_box_options.h"

#include <commctrl.h>

namespace tessvar::win32 {
namespace {

constexpr UINT_PTR kFollowId = 1;

}  // namespace

CheckBoxOptions::CheckBoxOptions(HWND md5, HWND sha1, HWND lowercase, HWND sha256)
    : md5_{md5, false}, sha1_{sha1, false}, sha256_{sha256, false}, lowercase_{lowercase, false} {
  for (Followed* followed : {&md5_, &sha1_, &sha256_, &lowercase_}) {
    // A box that is null keeps the false from the initialiser list.
    if (followed->box == nullptr) continue;
    renew(*followed);
    SetWindowSubclass(followed->box, &CheckBoxOptions::follow, kFollowId,
                      reinterpret_cast<DWORD_PTR>(followed));
  }
}

CheckBoxOptions::~CheckBoxOptions() {
  for (Followed* followed : {&md5_, &sha1_, &sha256_, &lowercase_}) {
    if (followed->box != nullptr)
      RemoveWindowSubclass(followed->box, &CheckBoxOptions::follow, kFollowId);
  }
}

void CheckBoxOptions::renew(Followed& followed) {
  followed.state.store(SendMessageA(followed.box, BM_GETCHECK, 0, 0) == BST_CHECKED,
                       std::memory_order_release);
}

LRESULT CALLBACK CheckBoxOptions::follow(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR followed) {
  // The box handles the message first; a check read before this call would still be the old one.
  const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
  switch (message) {
    // Every way the check can change: set by a program, or toggled by the mouse or a key.
    case BM_SETCHECK:
    case BM_CLICK:
    case WM_LBUTTONUP:
    case WM_KEYUP:
    case WM_CHAR:
      renew(*reinterpret_cast<Followed*>(followed));
      break;
    default:
      break;
  }
  return result;
}

}  // namespace tessvar::win32
