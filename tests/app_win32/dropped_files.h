#pragma once
// A data object that carries a list of files as CF_HDROP, as the shell hands it to a drop
// target.

#include <windows.h>

#include <ole2.h>

#include <string>
#include <vector>

namespace tessvar::win32::testing {

// Reference-counted like any COM object; starts with one reference for the creator.
class DroppedFiles final : public IDataObject {
 public:
  // `paths` in the ANSI code page, in the order a drag source would list them.
  explicit DroppedFiles(const std::vector<std::string>& paths);
  // `paths` as wide text, as the shell of today sends a drop.
  explicit DroppedFiles(const std::vector<std::wstring>& paths);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  ~DroppedFiles() = default;
  std::vector<char> block_;  // DROPFILES followed by the zero-separated paths
  LONG references_ = 1;
};

}  // namespace tessvar::win32::testing
