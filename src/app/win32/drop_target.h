#pragma once
// The drop target 拖放对象1: takes the shell's list of dropped files and hands it on as one
// PathListText.

#include <ole2.h>

#include <functional>

#include "base/text.h"

namespace tessvar::win32 {

// An OLE drop target that accepts CF_HDROP only. COM object; GUI thread.
class DropTarget final : public IDropTarget {
 public:
  // `gotFiles` receives each drop's PathListText, once per drop.
  explicit DropTarget(std::function<void(const Text&)> gotFiles) : gotFiles_(std::move(gotFiles)) {}

  // The paths of a CF_HDROP data object, in the drag source's order, as one PathListText;
  // empty when it holds none.
  static Text pathListOf(IDataObject* data);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                      DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                 DWORD* effect) override;

 private:
  std::function<void(const Text&)> gotFiles_;
  LONG references_ = 1;
  bool acceptable_ = false;
};

}  // namespace tessvar::win32
