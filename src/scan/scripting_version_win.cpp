#include <windows.h>

// The COM and automation headers need the types that windows.h declares.
#include <oleauto.h>

#include <string>

#include "base/text_convert.h"
#include "scan/scripting_version.h"

namespace tessvar {
namespace {

// Releases the interface on every road out.
template <typename Interface>
struct Released {
  Interface* pointer = nullptr;
  ~Released() {
    if (pointer != nullptr) pointer->Release();
  }
};

// Frees the string on every road out.
struct FreedString {
  BSTR value = nullptr;
  ~FreedString() { SysFreeString(value); }
};

// Clears the variant on every road out.
struct ClearedVariant {
  VARIANT value;
  ClearedVariant() { VariantInit(&value); }
  ~ClearedVariant() { VariantClear(&value); }
};

}  // namespace

std::optional<Text> queryScriptingFileVersion(const Text& path) {
  CLSID classId{};
  if (FAILED(CLSIDFromProgID(L"Scripting.FileSystemObject", &classId))) return std::nullopt;
  Released<IDispatch> object;
  if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_ALL, IID_IDispatch,
                              reinterpret_cast<void**>(&object.pointer))) ||
      object.pointer == nullptr) {
    return std::nullopt;
  }
  OLECHAR methodName[] = L"GetFileVersion";
  LPOLESTR names[] = {methodName};
  DISPID method = DISPID_UNKNOWN;
  if (FAILED(object.pointer->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &method))) {
    return std::nullopt;
  }

  const std::wstring widePath = systemTextToWide(path);
  FreedString argumentText;
  argumentText.value = SysAllocStringLen(widePath.data(), static_cast<UINT>(widePath.size()));
  if (argumentText.value == nullptr) return std::nullopt;
  VARIANTARG argument;
  VariantInit(&argument);
  argument.vt = VT_BSTR;
  argument.bstrVal = argumentText.value;
  DISPPARAMS parameters{&argument, nullptr, 1, 0};
  ClearedVariant result;
  EXCEPINFO exception{};
  const HRESULT invoked =
      object.pointer->Invoke(method, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                             &result.value, &exception, nullptr);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  // A raised call is no answer: the object raises for files it cannot load (Wine's also for
  // any file without version data), and the caller's reader still answers for a file it opened.
  if (FAILED(invoked)) return std::nullopt;
  if (result.value.vt == VT_EMPTY || result.value.vt == VT_NULL) return Text();
  if (result.value.vt != VT_BSTR &&
      FAILED(VariantChangeType(&result.value, &result.value, 0, VT_BSTR))) {
    return std::nullopt;
  }
  return wideToSystemText(
      std::wstring_view(result.value.bstrVal, SysStringLen(result.value.bstrVal)));
}

}  // namespace tessvar
