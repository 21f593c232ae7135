#pragma once
// Owners of the Windows resources the shell acquires and must give back: each releases its
// resource when it goes out of scope, on every road out, and can be moved but not copied.

#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>

#include <utility>

namespace tessvar::win32 {

// A handle given back by one call, `Release{}(handle)`: a GDI object, an icon, a menu. Any
// thread that may release the handle.
template <typename Handle, typename Release>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.detach()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.detach());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Releases the handle held, then holds `handle`.
  void reset(Handle handle = nullptr) {
    if (handle_ != nullptr) Release{}(handle_);
    handle_ = handle;
  }
  // Gives the handle up without releasing it: someone else owns it now.
  Handle detach() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_ = nullptr;
};

struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyIconCall {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct DestroyMenuCall {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct DestroyImageList {
  void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
};
struct DeleteDcCall {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct GlobalFreeCall {
  void operator()(HGLOBAL block) const { GlobalFree(block); }
};

template <typename Object>
using GdiObject = UniqueHandle<Object, DeleteGdiObject>;
using OwnedBrush = GdiObject<HBRUSH>;
using OwnedBitmap = GdiObject<HBITMAP>;
using OwnedIcon = UniqueHandle<HICON, DestroyIconCall>;
using OwnedMenu = UniqueHandle<HMENU, DestroyMenuCall>;
using OwnedImageList = UniqueHandle<HIMAGELIST, DestroyImageList>;
// A memory DC of CreateCompatibleDC.
using MemoryDc = UniqueHandle<HDC, DeleteDcCall>;
// A block of global memory (GlobalAlloc), freed unless handed over with detach(), as to the
// clipboard.
using GlobalMemory = UniqueHandle<HGLOBAL, GlobalFreeCall>;

// One reference to a COM object. The thread of the object's apartment.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller holds (no AddRef).
  explicit ComPtr(Interface* pointer) : pointer_(pointer) {}
  ~ComPtr() { reset(); }
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // Releases the reference held.
  void reset() {
    if (pointer_ != nullptr) std::exchange(pointer_, nullptr)->Release();
  }
  // Where a call that hands out a reference writes it; a reference held is released first.
  Interface** put() {
    reset();
    return &pointer_;
  }

 private:
  Interface* pointer_ = nullptr;
};

// A window's DC of GetDC, given back by ReleaseDC. The window's thread.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDc(WindowDc&& other) noexcept
      : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
  WindowDc& operator=(WindowDc&&) = delete;
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The painting of one WM_PAINT, between BeginPaint and EndPaint. The window's thread.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &painting_)) {}
  ~PaintDc() { EndPaint(window_, &painting_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;

  HDC get() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT painting_{};
  HDC dc_;
};

// An object selected into a DC, and the one it replaced selected back at the end. The DC's
// thread.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selection() {
    if (dc_ != nullptr && old_ != nullptr) SelectObject(dc_, old_);
  }
  Selection(Selection&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)), old_(std::exchange(other.old_, nullptr)) {}
  Selection& operator=(Selection&&) = delete;
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

  // Selects another object; the one of before the first selection still comes back at the end.
  void select(HGDIOBJ object) const { SelectObject(dc_, object); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// The bytes of a block of global memory, locked while this lives; data() is null when the
// block could not be locked. Any thread.
class GlobalLockGuard {
 public:
  explicit GlobalLockGuard(HGLOBAL block) : block_(block), data_(GlobalLock(block)) {}
  ~GlobalLockGuard() {
    if (data_ != nullptr) GlobalUnlock(block_);
  }
  GlobalLockGuard(const GlobalLockGuard&) = delete;
  GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;

  void* data() const { return data_; }

 private:
  HGLOBAL block_;
  void* data_;
};

}  // namespace tessvar::win32
