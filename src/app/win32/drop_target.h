#pragma once
// The drop target 拖放对象1: takes the shell's list of dropped files, as wide names, and hands
// on the paths the ANSI functions open, with the names that have no such path.

#include <ole2.h>

#include <functional>
#include <vector>

#include "base/text.h"
#include "base/text_list.h"

namespace tessvar::win32 {

// The files of one drop.
struct DroppedFileList {
  TextList paths;              // each as the ANSI functions open it (perhaps its short form)
  std::vector<Text> unusable;  // names with no such path, as shown to the user
  bool empty() const { return paths.count() == 0 && unusable.empty(); }
};

// An OLE drop target that accepts CF_HDROP only, and only as a copy. COM object; GUI thread.
class DropTarget final : public IDropTarget {
 public:
  // `gotFiles` receives each drop's files, once per drop.
  explicit DropTarget(std::function<void(const DroppedFileList&)> gotFiles)
      : gotFiles_(std::move(gotFiles)) {}

  // The files of a CF_HDROP data object, in the drag source's order.
  static DroppedFileList filesOf(IDataObject* data);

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
  std::function<void(const DroppedFileList&)> gotFiles_;
  LONG references_ = 1;
  bool acceptable_ = false;
};

}  // namespace tessvar::win32
