#include "app/common/scan_turns.h"

#include <gtest/gtest.h>

namespace tessvar {
namespace {

TEST(ScanTurnsTest, LaterScansWaitAndStartInTheOrderAskedFor) {
  ScanTurns turns;
  EXPECT_TRUE(turns.idle());
  EXPECT_TRUE(turns.startOrWait("a"));
  EXPECT_FALSE(turns.idle());
  EXPECT_TRUE(turns.nothingWaits()) << "the progress window may close after the only scan";
  EXPECT_FALSE(turns.startOrWait("b"));
  EXPECT_FALSE(turns.startOrWait("c"));
  EXPECT_EQ(turns.waitingCount(), 2u);
  EXPECT_FALSE(turns.nothingWaits());

  EXPECT_EQ(turns.next(), std::optional<Text>("b"));
  EXPECT_FALSE(turns.startOrWait("d")) << "b runs now";
  EXPECT_EQ(turns.next(), std::optional<Text>("c"));
  EXPECT_EQ(turns.next(), std::optional<Text>("d"));
  EXPECT_FALSE(turns.idle());
  EXPECT_EQ(turns.next(), std::nullopt);
  EXPECT_TRUE(turns.idle());
  EXPECT_TRUE(turns.startOrWait("e")) << "idle again: the next scan starts at once";
}

}  // namespace
}  // namespace tessvar
