/*
 * Subclasses the list and wraps messages that may change many rows' selection in holdDuring, which
 * switches drawing off, runs the change and repaints once. `holds_` counts running holds, so
 * nested ones leave the drawing to the outermost. `drawingWanted_` records what others ask through
 * WM_SETREDRAW, so the end of a hold never overrides them.
 */
#include "app/win32/list_selection_hold.h"

#include <commctrl.h>

namespace tessvar::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 0x5e1d;

bool shiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

}  // namespace

// `listProcedure_` is read before SetWindowSubclass replaces the window procedure; read
// afterwards, it would lead setRowSelected back through `procedure`.
ListSelectionHold::ListSelectionHold(HWND list)
    : list_(list),
      listProcedure_(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(list, GWLP_WNDPROC))) {
  SetWindowSubclass(list_, procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

ListSelectionHold::~ListSelectionHold() {
  // A null `list_` means that WM_NCDESTROY has already removed the subclass.
  if (list_ != nullptr) RemoveWindowSubclass(list_, procedure, kSubclassId);
}

int ListSelectionHold::selectedCount() const {
  return static_cast<int>(DefSubclassProc(list_, LVM_GETSELECTEDCOUNT, 0, 0));
}

// Errs towards holding: a needless hold costs one full repaint. A Shift range is held whatever the
// count, because its length is not known beforehand; otherwise 255 selected rows pass and 256 are
// held.
bool ListSelectionHold::touchesManyRows(UINT message, WPARAM wParam) const {
  switch (message) {
    case LVM_SETITEMSTATE:
      // Every row at once.
      return wParam == static_cast<WPARAM>(-1);
    case WM_LBUTTONDOWN:
      return (wParam & MK_SHIFT) != 0 || selectedCount() >= kManyRows;
    case WM_KEYDOWN:
      return shiftHeld() || selectedCount() >= kManyRows;
    case WM_LBUTTONUP:
    case WM_CHAR:
    case LVM_DELETEALLITEMS:
      return selectedCount() >= kManyRows;
    default:
      return false;
  }
}

void ListSelectionHold::holdDuring(const std::function<void()>& change) {
  if (holds_ > 0 || !drawingWanted_) {
    change();
    return;
  }
  // Ends the hold however `change` ends.
  struct Release {
    ListSelectionHold& hold;
    ~Release() {
      // Counted down before the early return; a count left above 0 would make later holds run
      // their change without holding anything.
      --hold.holds_;
      // Someone else may have turned the drawing off meanwhile: it stays off then.
      if (!hold.drawingWanted_ || hold.list_ == nullptr) return;
      DefSubclassProc(hold.list_, WM_SETREDRAW, TRUE, 0);
      RedrawWindow(hold.list_, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  };
  ++holds_;
  // Sent past `procedure`, which would otherwise record it in `drawingWanted_` as someone else's
  // wish and keep the drawing off after the hold.
  DefSubclassProc(list_, WM_SETREDRAW, FALSE, 0);
  const Release release{*this};
  change();
}

void ListSelectionHold::setRowSelected(int row, bool selected) {
  if (list_ == nullptr) return;
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED;
  state.state = selected ? LVIS_SELECTED : 0;
  CallWindowProcA(listProcedure_, list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                  reinterpret_cast<LPARAM>(&state));
}

LRESULT CALLBACK ListSelectionHold::procedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR, DWORD_PTR data) {
  auto& self = *reinterpret_cast<ListSelectionHold*>(data);
  switch (message) {
    case WM_SETREDRAW:
      self.drawingWanted_ = wParam != FALSE;
      // While held, drawing comes back at the hold's end.
      if (self.holds_ > 0 && self.drawingWanted_) return 0;
      break;
    case WM_RBUTTONDOWN:
      // A right click beside the selection selects the clicked row alone, and the popup menu
      // it opens must show the list as it is: many rows are dropped first, held.
      if (self.holds_ == 0 && (wParam & (MK_SHIFT | MK_CONTROL)) == 0 &&
          self.selectedCount() >= kManyRows) {
        LVHITTESTINFO hit{};
        // The casts through short keep coordinates negative when they lie left of or above the
        // client area.
        hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const auto row =
            static_cast<int>(DefSubclassProc(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        // A click below the last row gives row -1, which counts as beside the selection.
        const bool onSelected =
            row >= 0 &&
            (DefSubclassProc(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
             LVIS_SELECTED) != 0;
        if (!onSelected) {
          self.holdDuring([&] {
            LVITEMA state{};
            state.stateMask = LVIS_SELECTED;
            DefSubclassProc(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(&state));
          });
        }
      }
      break;
    case WM_NCDESTROY:
      // Done before the message goes on, so that neither the destructor nor a hold still running
      // touches the destroyed window.
      RemoveWindowSubclass(list, procedure, kSubclassId);
      self.list_ = nullptr;
      return DefSubclassProc(list, message, wParam, lParam);
    default:
      // Within a hold the drawing is already off, so messages pass without the cost of counting
      // the selection.
      if (self.holds_ == 0 && self.touchesManyRows(message, wParam)) {
        LRESULT result = 0;
        self.holdDuring([&] { result = DefSubclassProc(list, message, wParam, lParam); });
        return result;
      }
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace tessvar::win32
