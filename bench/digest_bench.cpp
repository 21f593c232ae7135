// Md5Context against OpenSSL's MD5 on 3 MiB buffers, and the streaming digest fed from a 256 MiB
// file in the page cache against OpenSSL hashing the same bytes directly. Run all in one go so
// that the ratios hold on a noisy machine.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "digest/digest_stream.h"
#include "digest/file_digest.h"
#include "digest/md5_context.h"
#include "reading/read_only_file.h"

namespace {

using namespace tessvar;

constexpr std::size_t kBufferSize = 3 * 1024 * 1024;
constexpr std::size_t kFileSize = 256u * 1024 * 1024;

const std::string& randomBuffer() {
  static const std::string buffer = [] {
    std::string bytes(kBufferSize, '\0');
    std::mt19937_64 random(42);
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      const std::uint64_t word = random();
      std::memcpy(&bytes[i], &word, 8);
    }
    return bytes;
  }();
  return buffer;
}

// A 256 MiB file of random bytes, written once and read once so that it is in the page cache.
const std::string& bigFile() {
  static const std::string path = [] {
    const std::string file =
        (std::filesystem::temp_directory_path() / "tessvar-digest-bench.bin").string();
    if (!std::filesystem::exists(file) || std::filesystem::file_size(file) != kFileSize) {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      for (std::size_t written = 0; written < kFileSize; written += kBufferSize) {
        out.write(randomBuffer().data(), static_cast<std::streamsize>(kBufferSize));
      }
    }
    return file;
  }();
  return path;
}

void BM_Md5Context(benchmark::State& state) {
  const std::string& data = randomBuffer();
  Md5Context context;
  for (auto _ : state) {
    context.reset();
    context.updateBytes(data);
    context.finish();
    benchmark::DoNotOptimize(context.block().digest[0]);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_OpenSslMd5(benchmark::State& state) {
  const std::string& data = randomBuffer();
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    EVP_DigestUpdate(context, data.data(), data.size());
    EVP_DigestFinal_ex(context, digest, &length);
    benchmark::DoNotOptimize(digest[0]);
  }
  EVP_MD_CTX_free(context);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

// The streaming digest over the file's bytes, read through the program's own file reader in
// chunks of the SHA-1 pass's size.
void BM_DigestStreamFile(benchmark::State& state) {
  const std::string& path = bigFile();
  const auto kind = static_cast<DigestKind>(state.range(0));
  std::vector<std::uint8_t> chunk(kProviderChunkSize);
  DigestStream stream(kind);
  for (auto _ : state) {
    ReadOnlyFile file(path);
    stream.begin();
    while (const auto got = file.read(chunk.data(), chunk.size())) {
      if (*got == 0) break;
      stream.update(chunk.data(), *got);
    }
    benchmark::DoNotOptimize(stream.finish());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

// OpenSSL over the same file's bytes, read the plain way with the same chunk size.
void BM_OpenSslFile(benchmark::State& state) {
  const std::string& path = bigFile();
  const EVP_MD* md =
      static_cast<DigestKind>(state.range(0)) == DigestKind::sha1 ? EVP_sha1() : EVP_md5();
  std::vector<unsigned char> chunk(kProviderChunkSize);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EVP_DigestInit_ex(context, md, nullptr);
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
      EVP_DigestUpdate(context, chunk.data(), got);
    }
    std::fclose(file);
    EVP_DigestFinal_ex(context, digest, &length);
    benchmark::DoNotOptimize(digest[0]);
  }
  EVP_MD_CTX_free(context);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

BENCHMARK(BM_Md5Context)->MinTime(1.0);
BENCHMARK(BM_OpenSslMd5)->MinTime(1.0);
// The argument is the DigestKind: SHA-1, then MD5.
constexpr auto kSha1Arg = static_cast<std::int64_t>(DigestKind::sha1);
constexpr auto kMd5Arg = static_cast<std::int64_t>(DigestKind::md5);
BENCHMARK(BM_DigestStreamFile)->Arg(kSha1Arg)->Arg(kMd5Arg)->MinTime(2.0);
BENCHMARK(BM_OpenSslFile)->Arg(kSha1Arg)->Arg(kMd5Arg)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
