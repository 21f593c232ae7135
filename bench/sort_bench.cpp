// The column sort on 100,000 rows of realistic results, one benchmark per kind of column, and
// the quadratic selection sort that it replaced on 2,000 rows for scale. Each run sorts a fresh
// copy of the unsorted table; the copy is not timed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "results/memory_result_table.h"
#include "results/sort.h"
#include "support/reference_sort.h"

namespace {

using namespace tessvar;

constexpr std::int32_t kLargeTable = 100000;
constexpr std::int32_t kSelectionTable = 2000;

std::string hexDigits(std::mt19937_64& random, std::size_t count, bool lowerCase) {
  const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string text(count, '0');
  for (char& digit : text) digit = digits[random() % 16];
  return text;
}

// File names with shared stems, mixed case and the odd duplicate, as a folder scan yields.
std::string fileName(std::mt19937_64& random) {
  static const char* const kStems[] = {"setup",        "Setup",     "readme",   "IMG_",
                                       "report-2024-", "libcrypto", "msvcp140", "Invoice"};
  static const char* const kExtensions[] = {".exe", ".dll", ".txt", ".JPG", ".pdf", ".sys"};
  return kStems[random() % std::size(kStems)] + std::to_string(random() % 5000) +
         kExtensions[random() % std::size(kExtensions)];
}

// Sizes spread over many magnitudes, in decimal.
std::string fileSize(std::mt19937_64& random) {
  const int digits = 1 + static_cast<int>(random() % 10);
  std::uint64_t size = 1 + random() % 9;
  for (int i = 1; i < digits; ++i) size = size * 10 + random() % 10;
  return std::to_string(size);
}

// Times as the table shows them: no leading zeros.
std::string modifiedTime(std::mt19937_64& random) {
  char text[32];
  std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", 2000 + static_cast<int>(random() % 25),
                1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28),
                static_cast<int>(random() % 24), static_cast<int>(random() % 60),
                static_cast<int>(random() % 60));
  return text;
}

// A table of `rows` results; the version column stays empty, as for files without one.
MemoryResultTable resultTable(std::int32_t rows) {
  std::mt19937_64 random(20240506);
  MemoryResultTable table;
  for (std::int32_t row = 0; row < rows; ++row) {
    table.appendRow();
    const bool lowerCase = random() % 2 == 0;
    const std::string name = fileName(random);
    table.setCellText(row, columnIndex(ResultColumn::Name), name);
    table.setCellText(row, columnIndex(ResultColumn::Md5), hexDigits(random, 32, lowerCase));
    table.setCellText(row, columnIndex(ResultColumn::Sha1), hexDigits(random, 40, lowerCase));
    table.setCellText(row, columnIndex(ResultColumn::Size), fileSize(random));
    table.setCellText(row, columnIndex(ResultColumn::Modified), modifiedTime(random));
    table.setCellText(row, columnIndex(ResultColumn::Path), "C:\\Data\\Files\\" + name);
  }
  return table;
}

const MemoryResultTable& largeTable() {
  static const MemoryResultTable table = resultTable(kLargeTable);
  return table;
}

// A header click's sort: descending, case-sensitive on the name column only.
void BM_SortColumn(benchmark::State& state, ResultColumn column) {
  const MemoryResultTable& unsorted = largeTable();
  MemoryResultTable table;
  for (auto _ : state) {
    state.PauseTiming();
    table = unsorted;
    state.ResumeTiming();
    sortResultColumn(table, columnIndex(column), false, column == ResultColumn::Name);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLargeTable);
}
BENCHMARK_CAPTURE(BM_SortColumn, name, ResultColumn::Name)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortColumn, md5, ResultColumn::Md5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortColumn, sha1, ResultColumn::Sha1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortColumn, size, ResultColumn::Size)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortColumn, time, ResultColumn::Modified)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortColumn, empty_version, ResultColumn::Version)
    ->Unit(benchmark::kMillisecond);

void BM_SelectionSortMd5(benchmark::State& state) {
  const MemoryResultTable unsorted = resultTable(kSelectionTable);
  MemoryResultTable table;
  for (auto _ : state) {
    state.PauseTiming();
    table = unsorted;
    state.ResumeTiming();
    table.reorderRows(testing::selectionOrder(table, columnIndex(ResultColumn::Md5),
                                              /*ascending=*/false, /*caseSensitive=*/false));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSelectionTable);
}
BENCHMARK(BM_SelectionSortMd5)->Unit(benchmark::kMillisecond);

void BM_SortMd5Small(benchmark::State& state) {
  const MemoryResultTable unsorted = resultTable(kSelectionTable);
  MemoryResultTable table;
  for (auto _ : state) {
    state.PauseTiming();
    table = unsorted;
    state.ResumeTiming();
    sortResultColumn(table, columnIndex(ResultColumn::Md5), false, false);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSelectionTable);
}
BENCHMARK(BM_SortMd5Small)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
