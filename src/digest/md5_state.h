#pragma once
// The 104-byte working block of the MD5 routines.

#include <cstdint>

namespace tessvar {

struct Md5State {
  std::uint32_t bitCount[2];    // message bits taken in since MD5Init, low word first
  std::uint32_t chainState[4];  // the four chaining words
  std::uint8_t inputBlock[64];  // bytes received but not yet processed
  std::uint8_t digest[16];      // the finished digest, written by MD5Final
};
static_assert(sizeof(Md5State) == 104, "the MD5 routines take a 104-byte block");

// The three MD5 routines; all state they carry between calls lives in the block.
struct Md5Routines {
  void (*init)(Md5State* block);
  void (*update)(Md5State* block, const unsigned char* data, unsigned int length);
  void (*final)(Md5State* block);
};

// This program's own routines, written from RFC 1321. Any thread.
const Md5Routines& ownMd5Routines();

// The routines of the platform (Cryptdll.dll on Windows, where it can be bound; the own ones
// elsewhere). Any thread.
const Md5Routines& platformMd5Routines();

}  // namespace tessvar
