#pragma once
// The scanned files the reading engine holds open at once, kept under the room a file system
// gives: a share or a user-space file system may refuse opens past a limit of its own (EMFILE,
// ENFILE) while the process is far below its own, and a file refused there is tried again once
// fewer are open, as a scan with one thread would read it.

#include <cstddef>

namespace tessvar {

// True for the system errors of an open refused for want of room for one more file. Any thread.
bool refusedForRoom(int error);

// One scanned file's place among those open: taken before its open (waiting while as many are
// open as a file system allowed), given back when the file closes. Any thread; a thread holds
// one place at a time.
class OpenFilePlace {
 public:
  OpenFilePlace();
  ~OpenFilePlace() { leave(); }
  OpenFilePlace(const OpenFilePlace&) = delete;
  OpenFilePlace& operator=(const OpenFilePlace&) = delete;

  // After an open refused for room: fewer files are kept open from now on, and this waits until
  // another of the engine's files has closed (alone, a moment, while a recent close of the
  // engine's may not have reached the file system); true to try the open again, false when the
  // refusal stands (the place is kept until leave). The holding thread.
  bool waitAfterRefusal();
  // Gives the place back at once. The holding thread.
  void leave();

 private:
  bool held_ = false;
  int pauses_ = 0;  // lone retries so far
};

// A batch that opens many files in one submission, counted while it runs so that a refused
// lone open waits for it. Its thread.
class BatchOpens {
 public:
  BatchOpens();
  ~BatchOpens();
  BatchOpens(const BatchOpens&) = delete;
  BatchOpens& operator=(const BatchOpens&) = delete;
};

// Tells that a batch's opens were refused for room while `opened` of them succeeded: fewer
// files are kept open from now on. Any thread.
void noteBatchRefusedForRoom(std::size_t opened);

// True once an open was refused for room in this scan: batches of many opens at once make way
// for one open at a time. Any thread.
bool openRoomLowered();

// A new scan starts with no limit but the process's own. Any thread, as a scan starts.
void resetOpenRoom();

}  // namespace tessvar
