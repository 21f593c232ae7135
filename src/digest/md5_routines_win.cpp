#include <windows.h>

#include "digest/md5_state.h"

namespace tessvar {
namespace {

// Binds MD5Init, MD5Update and MD5Final of Cryptdll.dll by name; the own routines stand in
// where any of them cannot be bound.
Md5Routines bindCryptdll() {
  HMODULE library = LoadLibraryA("Cryptdll.dll");
  if (library == nullptr) return ownMd5Routines();
  Md5Routines bound{};
  bound.init = reinterpret_cast<void (*)(Md5State*)>(
      reinterpret_cast<void*>(GetProcAddress(library, "MD5Init")));
  bound.update = reinterpret_cast<void (*)(Md5State*, const unsigned char*, unsigned int)>(
      reinterpret_cast<void*>(GetProcAddress(library, "MD5Update")));
  bound.final = reinterpret_cast<void (*)(Md5State*)>(
      reinterpret_cast<void*>(GetProcAddress(library, "MD5Final")));
  if (bound.init == nullptr || bound.update == nullptr || bound.final == nullptr) {
    return ownMd5Routines();
  }
  return bound;
}

}  // namespace

const Md5Routines& platformMd5Routines() {
  static const Md5Routines routines = bindCryptdll();
  return routines;
}

}  // namespace tessvar
