// Opens refused for room: tried again once another of the engine's files has closed, and the
// refusal stands for a lone open.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <thread>

#include "reading/open_file_gate.h"

namespace tessvar {
namespace {

TEST(OpenFileGate, OnlyRoomRefusalsAreTriedAgain) {
  EXPECT_TRUE(refusedForRoom(EMFILE));
  EXPECT_TRUE(refusedForRoom(ENFILE));
  EXPECT_FALSE(refusedForRoom(ENOENT));
  EXPECT_FALSE(refusedForRoom(EACCES));
}

TEST(OpenFileGate, LoneOpenRefusedForRoomStands) {
  resetOpenRoom();
  OpenFilePlace place;
  EXPECT_FALSE(place.waitAfterRefusal());
  EXPECT_FALSE(openRoomLowered());
}

TEST(OpenFileGate, RefusedOpenWaitsForAnotherFileToClose) {
  resetOpenRoom();
  auto first = std::make_unique<OpenFilePlace>();
  bool retried = false;
  std::thread second([&] {
    OpenFilePlace place;
    retried = place.waitAfterRefusal();
  });
  // The refusal is known before the second thread waits: only then is the first file closed.
  while (!openRoomLowered()) std::this_thread::yield();
  first.reset();
  second.join();
  EXPECT_TRUE(retried);
  resetOpenRoom();
  EXPECT_FALSE(openRoomLowered());
}

}  // namespace
}  // namespace tessvar
