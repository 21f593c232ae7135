// A file system over a folder that reads like slow storage, to measure how the scan reads it:
//   --mode=disk   one read at a time; a read costs its size at --mbps, and a seek of --seek-ms
//                 first when it is in another file than the last read or more than 1 MiB away
//                 from where that one ended (a drive's own cache absorbs smaller gaps);
//   --mode=share  every open and every read waits --latency-ms, reads of several files go on
//                 at once, and more than --max-open files open at once are refused (EMFILE;
//                 32 unless given).
// In either mode --max-open=N refuses an open with EMFILE while N files are open, as a share
// or a user-space file system with a limit of its own does.
// The peak of open files and the refused opens are written to --stats=FILE as they change.
// Usage: slow_storage_fs --root=FOLDER --mode=disk|share [options] MOUNTPOINT -f
// (built with -DTESSVAR_BENCH=ON; bench/slow_storage.sh mounts it and runs the figures).

#define FUSE_USE_VERSION 312
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct Options {
  const char* root = nullptr;
  const char* mode = nullptr;  // "disk" when not given
  const char* stats = nullptr;
  double seekMs = 8.0;
  double megabytesPerSecond = 150.0;
  double latencyMs = 1.0;
  int maxOpen = -1;  // -1: 32 on a share, none on a disk
};

Options options;

const fuse_opt kOptionSpecs[] = {
    {"--root=%s", offsetof(Options, root), 0},
    {"--mode=%s", offsetof(Options, mode), 0},
    {"--stats=%s", offsetof(Options, stats), 0},
    {"--seek-ms=%lf", offsetof(Options, seekMs), 0},
    {"--mbps=%lf", offsetof(Options, megabytesPerSecond), 0},
    {"--latency-ms=%lf", offsetof(Options, latencyMs), 0},
    {"--max-open=%d", offsetof(Options, maxOpen), 0},
    FUSE_OPT_END,
};

bool diskMode() { return options.mode == nullptr || std::strcmp(options.mode, "disk") == 0; }

void wait(double milliseconds) {
  if (milliseconds > 0)
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
}

std::string backing(const char* path) { return std::string(options.root) + path; }

// The disk's head: where the last read ended, in which file.
std::mutex head;
std::uint64_t lastFile = 0;
off_t lastEnd = -1;

// An open file: its descriptor, and a number of its own (descriptors are reused, opens not).
struct OpenFile {
  int fd = -1;
  std::uint64_t serial = 0;
};
std::atomic<std::uint64_t> opens{0};

OpenFile& openFileOf(const fuse_file_info* info) {
  return *reinterpret_cast<OpenFile*>(static_cast<std::uintptr_t>(info->fh));
}

std::atomic<int> openFiles{0};
std::atomic<int> peakOpen{0};
std::atomic<int> refusedOpens{0};
std::atomic<long> reads{0};
std::mutex statsMutex;

void writeStats() {
  if (options.stats == nullptr) return;
  std::lock_guard lock(statsMutex);
  if (FILE* file = std::fopen(options.stats, "w")) {
    std::fprintf(file, "peak_open %d\nrefused_opens %d\nopens %lu\nreads %ld\n", peakOpen.load(),
                 refusedOpens.load(), static_cast<unsigned long>(opens.load()), reads.load());
    std::fclose(file);
  }
}

int getattrOf(const char* path, struct stat* st, fuse_file_info*) {
  return lstat(backing(path).c_str(), st) == 0 ? 0 : -errno;
}

int readdirOf(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
              fuse_readdir_flags) {
  DIR* folder = opendir(backing(path).c_str());
  if (folder == nullptr) return -errno;
  while (const dirent* entry = readdir(folder)) {
    struct stat st {};
    st.st_ino = entry->d_ino;
    st.st_mode = static_cast<mode_t>(entry->d_type) << 12;
    if (fill(buffer, entry->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) break;
  }
  closedir(folder);
  return 0;
}

int openOf(const char* path, fuse_file_info* info) {
  if ((info->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  if (!diskMode()) wait(options.latencyMs);
  {
    const int now = ++openFiles;
    if (options.maxOpen >= 0 && now > options.maxOpen) {
      --openFiles;
      ++refusedOpens;
      writeStats();
      return -EMFILE;
    }
    int peak = peakOpen.load();
    while (now > peak && !peakOpen.compare_exchange_weak(peak, now)) {
    }
    if (now > peak) writeStats();
  }
  const int fd = open(backing(path).c_str(), O_RDONLY);
  if (fd < 0) {
    const int error = errno;
    --openFiles;
    return -error;
  }
  info->fh = reinterpret_cast<std::uintptr_t>(new OpenFile{fd, ++opens});
  return 0;
}

int readOf(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* info) {
  const OpenFile& file = openFileOf(info);
  const int fd = file.fd;
  if (diskMode()) {
    std::lock_guard lock(head);
    constexpr off_t kNear = 1 << 20;
    if (file.serial != lastFile || offset < lastEnd - kNear || offset > lastEnd + kNear) {
      wait(options.seekMs);
    }
    wait(static_cast<double>(size) / (options.megabytesPerSecond * 1000.0));
    const ssize_t got = pread(fd, buffer, size, offset);
    lastFile = file.serial;
    lastEnd = offset + (got > 0 ? got : 0);
    return got < 0 ? -errno : static_cast<int>(got);
  }
  wait(options.latencyMs);
  ++reads;
  const ssize_t got = pread(fd, buffer, size, offset);
  return got < 0 ? -errno : static_cast<int>(got);
}

void destroyOf(void*) { writeStats(); }

int releaseOf(const char*, fuse_file_info* info) {
  const OpenFile* file = &openFileOf(info);
  close(file->fd);
  delete file;
  --openFiles;
  return 0;
}

void* initOf(fuse_conn_info*, fuse_config* config) {
  // Every run must reach the storage: no page kept from an earlier open.
  config->kernel_cache = 0;
  config->auto_cache = 0;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  fuse_args args = FUSE_ARGS_INIT(argc, argv);
  if (fuse_opt_parse(&args, &options, kOptionSpecs, nullptr) != 0 || options.root == nullptr) {
    std::fprintf(stderr,
                 "usage: %s --root=FOLDER --mode=disk|share [--seek-ms=8] [--mbps=150] "
                 "[--latency-ms=1] [--max-open=N] [--stats=FILE] MOUNTPOINT -f\n",
                 argv[0]);
    return 2;
  }
  if (options.maxOpen < 0 && !diskMode()) options.maxOpen = 32;
  writeStats();
  fuse_operations operations{};
  operations.getattr = getattrOf;
  operations.readdir = readdirOf;
  operations.open = openOf;
  operations.read = readOf;
  operations.release = releaseOf;
  operations.init = initOf;
  operations.destroy = destroyOf;
  // Many requests wait at once on a share: the loop gets threads for them all.
  fuse_cmdline_opts command{};
  if (fuse_parse_cmdline(&args, &command) != 0 || command.mountpoint == nullptr) {
    std::fprintf(stderr, "%s: no mount point\n", argv[0]);
    return 2;
  }
  fuse* system = fuse_new(&args, &operations, sizeof operations, nullptr);
  int status = 1;
  if (system != nullptr && fuse_mount(system, command.mountpoint) == 0) {
    fuse_daemonize(command.foreground);
    fuse_session* session = fuse_get_session(system);
    fuse_set_signal_handlers(session);
    fuse_loop_config* loop = fuse_loop_cfg_create();
    fuse_loop_cfg_set_max_threads(loop, 256);
    fuse_loop_cfg_set_idle_threads(loop, 64);
    status = fuse_loop_mt(system, loop) == 0 ? 0 : 1;
    fuse_loop_cfg_destroy(loop);
    fuse_remove_signal_handlers(session);
    fuse_unmount(system);
  }
  if (system != nullptr) fuse_destroy(system);
  std::free(command.mountpoint);
  return status;
}
