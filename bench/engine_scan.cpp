// One scan through the engine, as a window runs it but with nothing shown, for timing with
// hyperfine against other tools: the digests the flags name, of the files listed one per line.
// Usage: engine_scan [--md5] [--sha1] [--sha256] LISTFILE

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/text_list.h"
#include "results/memory_result_table.h"
#include "scan/scan_job.h"

namespace {

using namespace tessvar;

// Nothing shown, the chosen digests in uppercase.
class QuietHost final : public ScanView, public ScanOptions, public MessageBoxes {
 public:
  void setOverallProgress(std::int32_t) override {}
  void setFileProgress(std::int32_t) override {}
  void setProgressLabel(const Text&) override {}
  void setStatusText(const Text&) override {}
  void setTextViewText(const Text&) override {}
  void rebuildTextView() override {}
  void closeProgressWindow() override {}
  bool md5Wanted() const override { return md5; }
  bool sha1Wanted() const override { return sha1; }
  bool sha256Wanted() const override { return sha256; }
  bool lowercaseWanted() const override { return false; }
  void showBox(const Text&, BoxStyle, const Text&, BoxOwner) override {}
  std::int32_t showTimedBox(const Text&, BoxStyle, const Text&, BoxOwner, std::int32_t) override {
    return 0;
  }
  bool md5 = false;
  bool sha1 = false;
  bool sha256 = false;
};

}  // namespace

int main(int argc, char** argv) {
  QuietHost host;
  const char* listFile = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--md5") == 0) {
      host.md5 = true;
    } else if (std::strcmp(argv[i], "--sha1") == 0) {
      host.sha1 = true;
    } else if (std::strcmp(argv[i], "--sha256") == 0) {
      host.sha256 = true;
    } else {
      listFile = argv[i];
    }
  }
  std::ifstream list(listFile != nullptr ? listFile : "");
  if (!list) {
    std::fprintf(stderr, "usage: engine_scan [--md5] [--sha1] [--sha256] LISTFILE\n");
    return 2;
  }
  std::vector<Text> paths;
  for (std::string line; std::getline(list, line);) {
    if (!line.empty()) paths.push_back(line);
  }
  MemoryResultTable table;
  ScanHost scan{table, host, host, host, {}};
  scan.openFailure = OpenFailure::ReportAndGoOn;
  int failed = 0;
  scan.fileFailed = [&](const Text&, const Text&) { ++failed; };
  runScanJobOnPaths(TextList(paths), scan);
  std::fprintf(stderr, "%d rows, %d failed\n", table.rowCount(), failed);
  return failed == 0 ? 0 : 1;
}
