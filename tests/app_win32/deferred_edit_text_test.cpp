/*
 * Checks that a text set on a hidden edit box waits until the box is shown or read, and that a
 * text set directly takes its place. The tests compare pending() with heldText(), which reads the
 * control without setting off the delivery that an ordinary WM_GETTEXT causes.
 */
#include "app/win32/deferred_edit_text.h"

#include <gtest/gtest.h>

#include "app/win32/window_text.h"

namespace tessvar::win32 {
namespace {

// A multi-line edit box in a window of its own, hidden as the text view is on the list's page.
class DeferredEditTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Without WS_VISIBLE the box starts hidden inside a visible parent, so ShowWindow on the box
    // alone decides.
    edit_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0, 0,
                            380, 280, parent_, nullptr, GetModuleHandleA(nullptr), nullptr);
    text_ = std::make_unique<DeferredEditText>(edit_);
  }
  void TearDown() override {
    // Goes first, while the edit box it was built on still exists.
    text_.reset();
    DestroyWindow(parent_);
  }

  // What the edit box itself holds, asked of its class's procedure past the deferral.
  Text heldText() const {
    char held[64] = {};
    const auto editProcedure = reinterpret_cast<WNDPROC>(GetClassLongPtrA(edit_, GCLP_WNDPROC));
    CallWindowProcA(editProcedure, edit_, WM_GETTEXT, sizeof held, reinterpret_cast<LPARAM>(held));
    return held;
  }
  DWORD caret() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // A selection that is not empty gives -1, which matches no expected position.
    return start == end ? end : static_cast<DWORD>(-1);
  }

  HWND parent_ = nullptr;
  HWND edit_ = nullptr;
  std::unique_ptr<DeferredEditText> text_;
};

TEST_F(DeferredEditTextTest, AHiddenBoxGetsItsTextWhenShownOrRead) {
  text_->setText("first\r\n");
  text_->setText("second\r\nrows\r\n");
  EXPECT_TRUE(text_->pending());
  EXPECT_EQ(heldText(), "") << "nothing laid out while hidden";

  ShowWindow(edit_, SW_SHOW);
  EXPECT_FALSE(text_->pending());
  EXPECT_EQ(heldText(), "second\r\nrows\r\n") << "the latest text, once";
  // 14 counts the line ends too: 8 for the first row with its CR and LF, and 6 for the second.
  EXPECT_EQ(caret(), 14u) << "the caret at the end";

  text_->setText("shown at once");
  EXPECT_FALSE(text_->pending());
  EXPECT_EQ(heldText(), "shown at once");

  ShowWindow(edit_, SW_HIDE);
  text_->setText("read while hidden");
  EXPECT_TRUE(text_->pending());
  EXPECT_EQ(windowText(edit_), "read while hidden") << "WM_GETTEXT sees the current text";
  EXPECT_FALSE(text_->pending());
}

TEST_F(DeferredEditTextTest, ATextSetDirectlyReplacesTheOneThatWaits) {
  text_->setText("waiting");
  // Goes through the window's current procedure, so the waiting text is dropped and showing the
  // box later must not bring it back.
  SetWindowTextA(edit_, "direct");
  EXPECT_FALSE(text_->pending());
  ShowWindow(edit_, SW_SHOW);
  EXPECT_EQ(heldText(), "direct");
}

}  // namespace
}  // namespace tessvar::win32
