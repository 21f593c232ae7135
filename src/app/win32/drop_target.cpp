#include "app/win32/drop_target.h"

#include <shellapi.h>

#include <vector>

#include "app/common/path_list_text.h"

namespace tessvar::win32 {
namespace {

FORMATETC fileListFormat() { return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool holdsFiles(IDataObject* data) {
  FORMATETC format = fileListFormat();
  return data != nullptr && data->QueryGetData(&format) == S_OK;
}

}  // namespace

Text DropTarget::pathListOf(IDataObject* data) {
  if (data == nullptr) return Text();
  FORMATETC format = fileListFormat();
  STGMEDIUM medium{};
  if (data->GetData(&format, &medium) != S_OK) return Text();
  std::vector<Text> paths;
  if (const auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      const UINT length = DragQueryFileA(drop, i, nullptr, 0);
      Text path(length + 1, '\0');
      const UINT copied = DragQueryFileA(drop, i, path.data(), length + 1);
      path.resize(copied);
      paths.push_back(std::move(path));
    }
    GlobalUnlock(medium.hGlobal);
  }
  ReleaseStgMedium(&medium);
  return pathListText(paths);
}

HRESULT DropTarget::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG DropTarget::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG DropTarget::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  acceptable_ = holdsFiles(data);
  *effect = acceptable_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT DropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect = acceptable_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT DropTarget::DragLeave() {
  acceptable_ = false;
  return S_OK;
}

HRESULT DropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  acceptable_ = false;
  if (!holdsFiles(data)) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  *effect = DROPEFFECT_COPY;
  const Text pathList = pathListOf(data);
  if (!pathList.empty() && gotFiles_) gotFiles_(pathList);
  return S_OK;
}

}  // namespace tessvar::win32
