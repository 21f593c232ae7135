/*
 * Turns a file drag from the shell into a call of `gotFiles_`. DragEnter tests the data object and
 * leaves the answer in `acceptable_` for DragOver, which gets no data object of its own; Drop
 * tests afresh, reads the names through filesOf and passes them on unless both lists are empty.
 */
#include "app/win32/drop_target.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/win32/wide_path.h"
#include "app/win32/win32_handles.h"

namespace tessvar::win32 {
namespace {

// filesOf reads `medium.hGlobal`, so global memory is the one medium asked for.
FORMATETC fileListFormat() { return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool holdsFiles(IDataObject* data) {
  FORMATETC format = fileListFormat();
  return data != nullptr && data->QueryGetData(&format) == S_OK;
}

// A copy, and nothing else: a source told of a move may delete its originals.
DWORD copyEffect(bool acceptable, DWORD allowed) {
  return acceptable && (allowed & DROPEFFECT_COPY) != 0 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

}  // namespace

DroppedFileList DropTarget::filesOf(IDataObject* data) {
  DroppedFileList files;
  if (data == nullptr) return files;
  FORMATETC format = fileListFormat();
  STGMEDIUM medium{};
  if (data->GetData(&format, &medium) != S_OK) return files;
  std::vector<Text> paths;
  if (const GlobalLockGuard locked(medium.hGlobal); locked.data() != nullptr) {
    const auto drop = static_cast<HDROP>(locked.data());
    // Wide names: the ANSI query would turn a character outside the code page into '?'.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      const UINT length = DragQueryFileW(drop, i, nullptr, 0);
      std::wstring wide(length + 1, L'\0');
      // DragQueryFileW also writes a terminator but does not count it: a name of 8 characters
      // needs a buffer of 9, and the second resize brings the string back to 8.
      wide.resize(DragQueryFileW(drop, i, wide.data(), length + 1));
      if (auto path = ansiPathFor(wide)) {
        paths.push_back(std::move(*path));
      } else {
        files.unusable.push_back(displayTextFor(wide));
      }
    }
  }
  // The lock guard's scope has ended by here, so the memory is unlocked before it is released.
  ReleaseStgMedium(&medium);
  files.paths = TextList(std::move(paths));
  return files;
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
  // The count starts at 1 for the creator, so the object goes only after the creator and every
  // later holder have released it. `left` is a local because no member may be read after the
  // delete.
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  acceptable_ = holdsFiles(data);
  *effect = copyEffect(acceptable_, *effect);
  return S_OK;
}

HRESULT DropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect = copyEffect(acceptable_, *effect);
  return S_OK;
}

HRESULT DropTarget::DragLeave() {
  acceptable_ = false;
  return S_OK;
}

HRESULT DropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  // OLE sends no DragLeave after a Drop, so the state is reset here too.
  acceptable_ = false;
  *effect = copyEffect(holdsFiles(data), *effect);
  if (*effect == DROPEFFECT_NONE) return S_OK;
  const DroppedFileList files = filesOf(data);
  if (!files.empty() && gotFiles_) gotFiles_(files);
  return S_OK;
}

}  // namespace tessvar::win32
