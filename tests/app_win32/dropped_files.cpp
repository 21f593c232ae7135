/*
 * Builds a CF_HDROP block once at construction and gives each successful GetData call its own
 * copy. Lifetime follows the reference count: it starts at one, and the Release that reaches zero
 * deletes the object, so it has to live on the heap.
 */
#include "app_win32/dropped_files.h"

#include <shlobj.h>

#include <cstring>

namespace tessvar::win32::testing {

namespace {

// DROPFILES followed by each path with its terminating zero, and one more zero.
template <typename Char>
std::vector<char> dropBlock(const std::vector<std::basic_string<Char>>& paths) {
  DROPFILES header{};
  // The offset of the first path from the start of the block. For "a" and "bc" the block is 20 + 2
  // + 3 + 1 = 26 bytes narrow, and 20 + 12 = 32 wide.
  header.pFiles = sizeof header;
  header.fWide = sizeof(Char) > 1 ? TRUE : FALSE;
  std::vector<char> block(sizeof header);
  std::memcpy(block.data(), &header, sizeof header);
  const auto append = [&block](const Char* text, std::size_t count) {
    const auto* bytes = reinterpret_cast<const char*>(text);
    block.insert(block.end(), bytes, bytes + count * sizeof(Char));
  };
  const Char zero[1] = {0};
  // The extra one takes in the terminating zero of c_str().
  for (const auto& path : paths) append(path.c_str(), path.size() + 1);
  append(zero, 1);
  return block;
}

}  // namespace

DroppedFiles::DroppedFiles(const std::vector<std::string>& paths) : block_(dropBlock(paths)) {}

DroppedFiles::DroppedFiles(const std::vector<std::wstring>& paths) : block_(dropBlock(paths)) {}

HRESULT DroppedFiles::QueryInterface(REFIID iid, void** object) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
    *object = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG DroppedFiles::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG DroppedFiles::Release() {
  const LONG left = InterlockedDecrement(&references_);
  // `left` is a local copy, as no member may be touched after this.
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT DroppedFiles::QueryGetData(FORMATETC* format) {
  // tymed is a set of flags, so a caller that accepts other media besides HGLOBAL still matches.
  return format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) != 0 ? S_OK
                                                                              : DV_E_FORMATETC;
}

HRESULT DroppedFiles::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
  const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, block_.size());
  if (copy == nullptr) return E_OUTOFMEMORY;
  std::memcpy(GlobalLock(copy), block_.data(), block_.size());
  GlobalUnlock(copy);
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = copy;
  // Null leaves the freeing of the copy to the receiver, through ReleaseStgMedium.
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

}  // namespace tessvar::win32::testing
