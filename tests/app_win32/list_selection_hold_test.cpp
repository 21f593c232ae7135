#include "app/win32/list_selection_hold.h"

// After windows.h, which the hold's header brings and commctrl.h needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "app_win32/window_test_support.h"

namespace tessvar::win32 {
namespace {

// A shown virtual report list of many rows, its selection messages taken by a hold.
class ListSelectionHoldTest : public ::testing::Test {
 protected:
  static constexpr int kRows = 30000;

  void SetUp() override {
    parent_ = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    list_ = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA,
                            0, 0, 580, 360, parent_, nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH | LVCF_SUBITEM;
    column.cx = 200;
    SendMessageA(list_, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    SendMessageA(list_, LVM_SETITEMCOUNT, kRows, 0);
    hold_ = std::make_unique<ListSelectionHold>(list_);
    testing::pumpFor(30);
  }
  void TearDown() override {
    hold_.reset();
    DestroyWindow(parent_);
  }

  int selectedCount() const {
    return static_cast<int>(SendMessageA(list_, LVM_GETSELECTEDCOUNT, 0, 0));
  }
  bool selected(int row) const {
    return SendMessageA(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0;
  }
  void setState(int row, UINT state, UINT mask = LVIS_SELECTED) {
    LVITEMA item{};
    item.stateMask = mask;
    item.state = state;
    SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  }
  // The middle of `row` in the list's client coordinates, scrolled into sight first.
  LPARAM pointOf(int row) const {
    SendMessageA(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    SendMessageA(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    return MAKELPARAM(20, (rect.top + rect.bottom) / 2);
  }
  void click(UINT down, UINT up, WPARAM keys, int row) {
    const LPARAM at = pointOf(row);
    // A right button's press waits for its release in a loop of its own: it is queued first.
    PostMessageA(list_, up, keys & ~static_cast<WPARAM>(MK_LBUTTON | MK_RBUTTON), at);
    SendMessageA(list_, down, keys, at);
    testing::pumpFor(10);
  }
  // Whether the list draws a change of the top row's selection, from a list with nothing to
  // draw.
  bool drawsChanges() {
    const auto top = static_cast<int>(SendMessageA(list_, LVM_GETTOPINDEX, 0, 0));
    UpdateWindow(list_);
    setState(top, selected(top) ? 0 : LVIS_SELECTED);
    const bool draws = GetUpdateRect(list_, nullptr, FALSE) != FALSE;
    setState(top, selected(top) ? 0 : LVIS_SELECTED);
    return draws;
  }

  HWND parent_ = nullptr;
  HWND list_ = nullptr;
  std::unique_ptr<ListSelectionHold> hold_;
};

TEST_F(ListSelectionHoldTest, EveryRowIsSelectedAndDroppedAndTheListDrawsAgainAfter) {
  ASSERT_TRUE(drawsChanges());
  setState(-1, LVIS_SELECTED);
  EXPECT_EQ(selectedCount(), kRows);
  EXPECT_TRUE(selected(0) && selected(kRows / 2) && selected(kRows - 1));
  EXPECT_TRUE(drawsChanges()) << "the drawing comes back after the change";
  setState(-1, 0);
  EXPECT_EQ(selectedCount(), 0);
  EXPECT_TRUE(drawsChanges());
}

TEST_F(ListSelectionHoldTest, DrawingThatSomeoneElseHoldsStaysHeldUntilTheyLetItGo) {
  // A scan's throttle keeps the list quiet: a select-all leaves it so.
  SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
  setState(-1, LVIS_SELECTED);
  EXPECT_EQ(selectedCount(), kRows);
  EXPECT_FALSE(drawsChanges());
  SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(drawsChanges());

  // The throttle's tick inside a hold (off, then on) does not end the hold early.
  bool heldInside = false;
  hold_->holdDuring([&] {
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    heldInside = !drawsChanges();
  });
  EXPECT_TRUE(heldInside);
  EXPECT_TRUE(drawsChanges());

  // A throttle that starts holding inside a hold still holds after it.
  hold_->holdDuring([&] { SendMessageA(list_, WM_SETREDRAW, FALSE, 0); });
  EXPECT_FALSE(drawsChanges());
  SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(drawsChanges());
}

TEST_F(ListSelectionHoldTest, ClicksAndKeysChooseTheRowsTheyAlwaysChose) {
  // A range chosen with Shift from the first row to the last.
  click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 0);
  EXPECT_EQ(selectedCount(), 1);
  click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_SHIFT, kRows - 1);
  EXPECT_EQ(selectedCount(), kRows);
  EXPECT_TRUE(drawsChanges());

  // A plain click drops the many for one.
  click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 7);
  EXPECT_EQ(selectedCount(), 1);
  EXPECT_TRUE(selected(7));

  // Shift+End from there with the keyboard.
  std::array<BYTE, 256> keys{};
  GetKeyboardState(keys.data());
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys.data());
  SendMessageA(list_, WM_KEYDOWN, VK_END, 0);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys.data());
  EXPECT_EQ(selectedCount(), kRows - 7);
  EXPECT_FALSE(selected(6));
  EXPECT_TRUE(selected(7) && selected(kRows - 1));
  EXPECT_TRUE(drawsChanges());
}

TEST_F(ListSelectionHoldTest, ARightClickKeepsTheSelectionItLandsOnAndDropsItBeside) {
  setState(-1, LVIS_SELECTED);
  setState(5, 0);
  click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 9);
  EXPECT_EQ(selectedCount(), kRows - 1) << "on a selected row: the selection stays";
  click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 5);
  EXPECT_EQ(selectedCount(), 1) << "beside it: the clicked row alone";
  EXPECT_TRUE(selected(5));
  EXPECT_TRUE(drawsChanges());
}

}  // namespace
}  // namespace tessvar::win32
