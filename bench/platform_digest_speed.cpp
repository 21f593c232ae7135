// The Windows build's digest engines over the same bytes in memory, in one run so that the
// ratios hold on a noisy machine: MD5 through Cryptdll.dll's routines and through the own
// routines, and MD5 and SHA-1 through the advapi32 provider. A plain timer, since this build
// has no benchmark library.
// Usage: platform_digest_speed [MiB, default 256] [repetitions, default 5]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "digest/digest_kind.h"
#include "digest/digest_stream.h"
#include "digest/hex_pairs.h"
#include "digest/md5_state.h"

namespace {

using namespace tessvar;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMebibyte = 1024 * 1024;
constexpr std::size_t kUpdateSize = kMebibyte;

std::string randomBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::mt19937_64 random(42);
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    const std::uint64_t word = random();
    std::memcpy(&bytes[i], &word, 8);
  }
  return bytes;
}

// The digest of `bytes` through `routines`, one update per 1 MiB.
Text md5With(const Md5Routines& routines, std::string_view bytes) {
  Md5State state{};
  routines.init(&state);
  for (std::size_t at = 0; at < bytes.size(); at += kUpdateSize) {
    const std::size_t take = std::min(kUpdateSize, bytes.size() - at);
    routines.update(&state, reinterpret_cast<const unsigned char*>(bytes.data()) + at,
                    static_cast<unsigned int>(take));
  }
  routines.final(&state);
  return formatHexPairs(state.digest, sizeof state.digest);
}

// The digest of `bytes` through the streaming digest, one update per `chunk` bytes.
Text streamedHex(DigestKind kind, std::string_view bytes, std::size_t chunk) {
  DigestStream stream(kind);
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    stream.update(bytes.substr(at, std::min(chunk, bytes.size() - at)));
  }
  const std::optional<DigestBytes> digest = stream.finish();
  return digest ? digest->hex() : Text();
}

struct Engine {
  const char* name;
  std::function<Text(std::string_view)> digest;
};

struct Timing {
  double bestSeconds = 1e300;
  Text result;
};

}  // namespace

int main(int argc, char** argv) {
  const std::size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
  if (mebibytes == 0 || repetitions <= 0) {
    std::fprintf(stderr, "usage: %s [MiB > 0] [repetitions > 0]\n", argv[0]);
    return 2;
  }

  const Md5Routines& platform = platformMd5Routines();
  const Md5Routines& own = ownMd5Routines();
  if (platform.update == own.update) {
    std::fprintf(stderr, "Cryptdll.dll's MD5 routines could not be bound\n");
    return 1;
  }
  // A wrong engine is caught on a known answer before any time is taken.
  const Text abc = "900150983cd24fb0d6963f7d28e17f72";
  if (md5With(platform, "abc") != abc || md5With(own, "abc") != abc) {
    std::fprintf(stderr, "MD5 of \"abc\" is wrong\n");
    return 1;
  }

  const std::string data = randomBytes(mebibytes * kMebibyte);
  const std::size_t chunk = kUpdateSize;
  const std::vector<Engine> engines = {
      {"MD5, Cryptdll.dll routines", [&](std::string_view b) { return md5With(platform, b); }},
      {"MD5, own routines", [&](std::string_view b) { return md5With(own, b); }},
      {"MD5, advapi32 provider",
       [&](std::string_view b) { return streamedHex(DigestKind::md5, b, chunk); }},
      {"SHA-1, advapi32 provider",
       [&](std::string_view b) { return streamedHex(DigestKind::sha1, b, chunk); }},
  };

  // The engines take turns in every repetition, so a slow spell of the machine hits them alike.
  std::vector<Timing> timings(engines.size());
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    for (std::size_t i = 0; i < engines.size(); ++i) {
      const Clock::time_point start = Clock::now();
      timings[i].result = engines[i].digest(data);
      const std::chrono::duration<double> taken = Clock::now() - start;
      timings[i].bestSeconds = std::min(timings[i].bestSeconds, taken.count());
    }
  }

  // Engines 0 to 2 are the MD5 ones, engine 3 SHA-1.
  for (std::size_t i = 1; i < 3; ++i) {
    if (timings[i].result != timings[0].result) {
      std::fprintf(stderr, "MD5 results differ: %s gives %s, %s gives %s\n", engines[0].name,
                   timings[0].result.c_str(), engines[i].name, timings[i].result.c_str());
      return 1;
    }
  }
  if (timings[3].result.size() != 40) {
    std::fprintf(stderr, "the provider gave no SHA-1\n");
    return 1;
  }

  const double megabytes = static_cast<double>(data.size()) / 1e6;
  std::printf("%zu MiB in %zu-byte updates, best of %d (MB = 10^6 bytes)\n", mebibytes, kUpdateSize,
              repetitions);
  std::printf("%-28s %10s %10s  %s\n", "engine", "seconds", "MB/s", "digest");
  for (std::size_t i = 0; i < engines.size(); ++i) {
    std::printf("%-28s %10.3f %10.1f  %s\n", engines[i].name, timings[i].bestSeconds,
                megabytes / timings[i].bestSeconds, timings[i].result.c_str());
  }
  std::printf("MD5 speed, Cryptdll.dll / own: %.2f\n",
              timings[1].bestSeconds / timings[0].bestSeconds);
  return 0;
}
