// The lane digests on 16 KiB messages against the single streams they replace: Md5Context for
// MD5, the provider's SHA-1 and SHA-256 (OpenSSL, with SHA-NI where the processor has it). Also
// each lane kernel alone on the same blocks, to show what interleaving more registers buys, and
// a batch of mixed lengths 0-16 KiB as small files come; SHA-256 also on batches of one length
// from 0 to 16 KiB, to choose its road. Run all in one go so that the ratios hold on a noisy
// machine; every figure is per core.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "digest/lane_kernel.h"
#include "digest/md5_context.h"
#include "digest/message_digests.h"

namespace {

using namespace tessvar;

constexpr std::size_t kMessageSize = 16 * 1024;
constexpr std::size_t kBatch = 192;

std::string randomBytes(std::mt19937_64& random, std::size_t length) {
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

struct Batch {
  std::vector<std::string> owned;
  std::vector<std::string_view> views;
  std::size_t bytes = 0;
};

// Messages of `size` bytes each, or of random lengths 0-16 KiB when `size` is negative.
Batch makeBatch(std::int64_t size) {
  std::mt19937_64 random(size < 0 ? 2 : 1);
  std::uniform_int_distribution<std::size_t> length(0, kMessageSize);
  Batch batch;
  for (std::size_t i = 0; i < kBatch; ++i) {
    batch.owned.push_back(
        randomBytes(random, size < 0 ? length(random) : static_cast<std::size_t>(size)));
    batch.bytes += batch.owned.back().size();
  }
  batch.views.assign(batch.owned.begin(), batch.owned.end());
  return batch;
}

Batch makeBatch(bool mixedLengths) {
  return makeBatch(mixedLengths ? std::int64_t{-1} : static_cast<std::int64_t>(kMessageSize));
}

const Batch& batch(bool mixedLengths) {
  static const Batch equal = makeBatch(false);
  static const Batch mixed = makeBatch(true);
  return mixedLengths ? mixed : equal;
}

void setBytes(benchmark::State& state, std::size_t perIteration) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * perIteration));
}

// The batch of one length for the SHA-256 roads, made once per length.
const Batch& sizedBatch(std::int64_t size) {
  static std::map<std::int64_t, Batch> made;
  auto found = made.find(size);
  if (found == made.end()) found = made.emplace(size, makeBatch(size)).first;
  return found->second;
}

void setBytesAndMessages(benchmark::State& state, const Batch& messages) {
  setBytes(state, messages.bytes);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * messages.views.size()));
}

// Argument 0: the message size (-1 for random lengths 0-16 KiB).
void BM_Sha256ProviderSingleStream(benchmark::State& state) {
  const Batch& messages = sizedBatch(state.range(0));
  EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    for (std::string_view message : messages.views) {
      EVP_DigestInit_ex(context, sha256, nullptr);
      EVP_DigestUpdate(context, message.data(), message.size());
      EVP_DigestFinal_ex(context, digest, &length);
      benchmark::DoNotOptimize(digest[0]);
    }
  }
  EVP_MD_CTX_free(context);
  EVP_MD_free(sha256);
  setBytesAndMessages(state, messages);
}

// The SHA instructions one message after another, through the lane manager's drain road.
void BM_Sha256ShaExtensionsLane(benchmark::State& state) {
  if (!processorHasShaExtensions()) return state.SkipWithError("no SHA instructions");
  const Batch& messages = sizedBatch(state.range(0));
  std::vector<std::uint32_t> words(kMaxLaneWords * kLaneStride, 0x01234567);
  for (auto _ : state) {
    for (std::string_view message : messages.views) {
      // The kernel alone on the whole blocks: what an own single stream could reach at best.
      const auto* data = reinterpret_cast<const unsigned char*>(message.data());
      sha256ShaExtensionsLane(words.data(), &data, message.size() / 64);
      benchmark::DoNotOptimize(words[0]);
    }
  }
  setBytesAndMessages(state, messages);
}

// Arguments: the message size (-1 for random lengths 0-16 KiB), the SimdLevel; always in lanes.
void BM_Sha256Lanes(benchmark::State& state) {
  const Batch& messages = sizedBatch(state.range(0));
  const auto level = static_cast<SimdLevel>(state.range(1));
  if (level > processorSimdLevel()) return state.SkipWithError("level not on this processor");
  std::vector<Sha256Digest> digests(messages.views.size());
  for (auto _ : state) {
    sha256MessagesInLanes(messages.views, digests, level);
    benchmark::DoNotOptimize(digests[0][0]);
  }
  setBytesAndMessages(state, messages);
}

// The road sha256Messages takes at each level, on random lengths 0-16 KiB. Argument: the level.
void BM_Sha256Messages(benchmark::State& state) {
  const Batch& messages = sizedBatch(-1);
  const auto level = static_cast<SimdLevel>(state.range(0));
  if (level > processorSimdLevel()) return state.SkipWithError("level not on this processor");
  std::vector<Sha256Digest> digests(messages.views.size());
  for (auto _ : state) {
    sha256Messages(messages.views, digests, level);
    benchmark::DoNotOptimize(digests[0][0]);
  }
  setBytesAndMessages(state, messages);
}

// Short batches of 4 KiB messages in AVX-512 lanes, against BM_Sha256ProviderSingleStream/4096,
// to place kSha256LaneBatchMinimum. Argument: the batch's size.
void BM_Sha256LanesBatchOf(benchmark::State& state) {
  if (processorSimdLevel() < SimdLevel::avx512) return state.SkipWithError("no AVX-512");
  const Batch& all = sizedBatch(4096);
  const std::span<const std::string_view> messages(all.views.data(),
                                                   static_cast<std::size_t>(state.range(0)));
  std::vector<Sha256Digest> digests(messages.size());
  for (auto _ : state) {
    sha256MessagesInLanes(messages, digests, SimdLevel::avx512);
    benchmark::DoNotOptimize(digests[0][0]);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * messages.size() * 4096));
}

constexpr std::int64_t kSha256Sizes[] = {0, 64, 256, 1024, 4096, 16384, -1};

void sha256StreamArguments(benchmark::internal::Benchmark* benchmark) {
  for (std::int64_t size : kSha256Sizes) benchmark->Arg(size);
}

void sha256LanesArguments(benchmark::internal::Benchmark* benchmark) {
  for (std::int64_t size : kSha256Sizes) {
    for (int level : {0, 1, 2}) benchmark->Args({size, level});
  }
}

void BM_Md5ContextSingleStream(benchmark::State& state) {
  const Batch& messages = batch(state.range(0) != 0);
  Md5Context context;
  for (auto _ : state) {
    for (std::string_view message : messages.views) {
      context.reset();
      context.updateBytes(message);
      context.finish();
      benchmark::DoNotOptimize(context.block().digest[0]);
    }
  }
  setBytes(state, messages.bytes);
}

void BM_Md5Lanes(benchmark::State& state) {
  const Batch& messages = batch(state.range(0) != 0);
  const auto level = static_cast<SimdLevel>(state.range(1));
  if (level > processorSimdLevel()) return state.SkipWithError("level not on this processor");
  std::vector<Md5Digest> digests(messages.views.size());
  for (auto _ : state) {
    md5Messages(messages.views, digests, level);
    benchmark::DoNotOptimize(digests[0][0]);
  }
  setBytes(state, messages.bytes);
}

void BM_Sha1ProviderSingleStream(benchmark::State& state) {
  const Batch& messages = batch(state.range(0) != 0);
  EVP_MD* sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    for (std::string_view message : messages.views) {
      EVP_DigestInit_ex(context, sha1, nullptr);
      EVP_DigestUpdate(context, message.data(), message.size());
      EVP_DigestFinal_ex(context, digest, &length);
      benchmark::DoNotOptimize(digest[0]);
    }
  }
  EVP_MD_CTX_free(context);
  EVP_MD_free(sha1);
  setBytes(state, messages.bytes);
}

void BM_Sha1Lanes(benchmark::State& state) {
  const Batch& messages = batch(state.range(0) != 0);
  const auto level = static_cast<SimdLevel>(state.range(1));
  if (level > processorSimdLevel()) return state.SkipWithError("level not on this processor");
  std::vector<Sha1Digest> digests(messages.views.size());
  for (auto _ : state) {
    sha1Messages(messages.views, digests, level);
    benchmark::DoNotOptimize(digests[0][0]);
  }
  setBytes(state, messages.bytes);
}

// One kernel on `width` lanes of 16 KiB each, without the job manager.
void runKernel(benchmark::State& state, std::span<const LaneKernel> kernels, SimdLevel level) {
  if (level > processorSimdLevel()) return state.SkipWithError("level not on this processor");
  const auto index = static_cast<std::size_t>(state.range(0));
  if (index >= kernels.size()) return state.SkipWithError("no such kernel");
  const LaneKernel& kernel = kernels[index];
  const Batch& messages = batch(false);
  std::vector<const unsigned char*> data;
  for (std::size_t i = 0; i < kernel.width; ++i) {
    data.push_back(reinterpret_cast<const unsigned char*>(messages.views[i].data()));
  }
  std::vector<std::uint32_t> words(kMaxLaneWords * kLaneStride, 0x01234567);
  for (auto _ : state) {
    kernel.run(words.data(), data.data(), kMessageSize / 64);
    benchmark::DoNotOptimize(words[0]);
  }
  state.SetLabel(std::to_string(kernel.width) + " lanes");
  setBytes(state, kernel.width * kMessageSize);
}

void BM_Md5Avx512Kernel(benchmark::State& state) {
  runKernel(state, md5Avx512Kernels(), SimdLevel::avx512);
}
void BM_Md5Avx2Kernel(benchmark::State& state) {
  runKernel(state, md5Avx2Kernels(), SimdLevel::avx2);
}
void BM_Sha1Avx512Kernel(benchmark::State& state) {
  runKernel(state, sha1Avx512Kernels(), SimdLevel::avx512);
}
void BM_Sha1Avx2Kernel(benchmark::State& state) {
  runKernel(state, sha1Avx2Kernels(), SimdLevel::avx2);
}
void BM_Sha256Avx512Kernel(benchmark::State& state) {
  runKernel(state, sha256Avx512Kernels(), SimdLevel::avx512);
}
void BM_Sha256Avx2Kernel(benchmark::State& state) {
  runKernel(state, sha256Avx2Kernels(), SimdLevel::avx2);
}

// Argument 0: 0 for 16 KiB messages, 1 for lengths 0-16 KiB; argument 1: the SimdLevel.
void lanesArguments(benchmark::internal::Benchmark* benchmark) {
  for (int mixed : {0, 1}) {
    for (int level : {0, 1, 2}) benchmark->Args({mixed, level});
  }
}

}  // namespace

BENCHMARK(BM_Md5ContextSingleStream)->Arg(0)->Arg(1);
BENCHMARK(BM_Md5Lanes)->Apply(lanesArguments);
BENCHMARK(BM_Sha1ProviderSingleStream)->Arg(0)->Arg(1);
BENCHMARK(BM_Sha1Lanes)->Apply(lanesArguments);
BENCHMARK(BM_Md5Avx512Kernel)->DenseRange(0, 2);
BENCHMARK(BM_Md5Avx2Kernel)->DenseRange(0, 1);
BENCHMARK(BM_Sha1Avx512Kernel)->DenseRange(0, 1);
BENCHMARK(BM_Sha1Avx2Kernel)->DenseRange(0, 1);
BENCHMARK(BM_Sha256ProviderSingleStream)->Apply(sha256StreamArguments);
BENCHMARK(BM_Sha256ShaExtensionsLane)->Apply(sha256StreamArguments);
BENCHMARK(BM_Sha256Lanes)->Apply(sha256LanesArguments);
BENCHMARK(BM_Sha256Messages)->DenseRange(0, 2);
BENCHMARK(BM_Sha256LanesBatchOf)->DenseRange(3, 10);
BENCHMARK(BM_Sha256Avx512Kernel)->DenseRange(0, 1);
BENCHMARK(BM_Sha256Avx2Kernel)->DenseRange(0, 1);

BENCHMARK_MAIN();
