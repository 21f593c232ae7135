/*
 * Walks one ScanTurns through a whole round: the first scan starts at once, later ones wait, and
 * each next() ends the running turn and hands out the oldest waiting list. The round is over only
 * when next() has nothing to give.
 */
#include "app/common/scan_turns.h"

#include <gtest/gtest.h>

namespace tessvar {
namespace {

// The CR LF inside the second path would show up a list that was split at line breaks.
TextList list(const char* path) { return TextList({Text(path), Text("x\r\ny")}); }

// The first path of a turn, after checking that the turn kept its paths whole.
Text itemsOf(const std::optional<TextList>& paths) {
  if (!paths || paths->count() != 2 || paths->item(2) != "x\r\ny") return "<broken turn>";
  return paths->item(1);
}

TEST(ScanTurnsTest, LaterScansWaitAndStartInTheOrderAskedFor) {
  ScanTurns turns;
  EXPECT_TRUE(turns.idle());
  EXPECT_TRUE(turns.startOrWait(list("a")));
  EXPECT_FALSE(turns.idle());
  EXPECT_TRUE(turns.nothingWaits()) << "the progress window may close after the only scan";
  EXPECT_FALSE(turns.startOrWait(list("b")));
  EXPECT_FALSE(turns.startOrWait(list("c")));
  EXPECT_EQ(turns.waitingCount(), 2u);
  EXPECT_FALSE(turns.nothingWaits());

  EXPECT_EQ(itemsOf(turns.next()), "b");
  EXPECT_FALSE(turns.startOrWait(list("d"))) << "b runs now";
  EXPECT_EQ(itemsOf(turns.next()), "c");
  EXPECT_EQ(itemsOf(turns.next()), "d");
  // d still runs, though nothing waits behind it.
  EXPECT_FALSE(turns.idle());
  EXPECT_EQ(turns.next(), std::nullopt);
  EXPECT_TRUE(turns.idle());
  EXPECT_TRUE(turns.startOrWait(list("e"))) << "idle again: the next scan starts at once";
}

}  // namespace
}  // namespace tessvar
