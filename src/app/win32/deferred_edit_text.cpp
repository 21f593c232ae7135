/*
 * Holds back a text for a hidden edit box and puts it in just before the box handles a message
 * that needs it. setText stores the text in pending_, and putIntoBox moves it into the box, called
 * by setText for a visible box and by the subclass procedure otherwise.
 */
#include "app/win32/deferred_edit_text.h"

#include <commctrl.h>

namespace tessvar::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

// The messages that read or change what the box holds or shows; WM_SETTEXT replaces it all.
bool usesText(UINT message) {
  switch (message) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case EM_UNDO:
    case EM_REPLACESEL:
    case EM_SETSEL:
    case EM_SCROLLCARET:
    case EM_GETLINE:
    case EM_GETLINECOUNT:
    case EM_LINELENGTH:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_GETSEL:
    case EM_GETHANDLE:
    case EM_GETFIRSTVISIBLELINE:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
      return true;
    default:
      return false;
  }
}

}  // namespace

DeferredEditText::DeferredEditText(HWND edit) : edit_(edit) {
  SetWindowSubclass(edit_, procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

DeferredEditText::~DeferredEditText() {
  if (edit_ != nullptr) RemoveWindowSubclass(edit_, procedure, kSubclassId);
}

void DeferredEditText::setText(Text text) {
  pending_ = std::move(text);
  // This tests the box's own style bit, not whether its parents are visible too.
  if ((GetWindowLongPtrA(edit_, GWL_STYLE) & WS_VISIBLE) != 0) putIntoBox();
}

void DeferredEditText::putIntoBox() {
  if (!pending_) return;
  const Text text = std::move(*pending_);
  // pending_ must be empty before the box is touched: the calls below send messages back through
  // procedure, which would otherwise start this method again.
  pending_.reset();
  SetWindowTextA(edit_, text.c_str());
  const auto end = static_cast<WPARAM>(GetWindowTextLengthA(edit_));
  // Equal start and end place the caret without selecting anything.
  SendMessageA(edit_, EM_SETSEL, end, static_cast<LPARAM>(end));
  SendMessageA(edit_, EM_SCROLLCARET, 0, 0);
}

LRESULT CALLBACK DeferredEditText::procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR data) {
  auto& self = *reinterpret_cast<DeferredEditText*>(data);
  if (self.pending_) {
    if ((message == WM_SHOWWINDOW && wParam != FALSE) || usesText(message)) {
      self.putIntoBox();
    } else if (message == WM_SETTEXT) {
      // A text put into the box directly is newer than the one that waits.
      self.pending_.reset();
    }
  }
  // The subclass must go before the window does, and the null edit_ keeps the destructor off the
  // dead handle.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(edit, procedure, kSubclassId);
    self.edit_ = nullptr;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace tessvar::win32
