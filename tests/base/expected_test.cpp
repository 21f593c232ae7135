// The value type of recoverable failures.

#include "base/expected.h"

#include <gtest/gtest.h>

#include <variant>

namespace tessvar::testing {
namespace {

// A value or a failure, each read back as it went in; reading the other side is a broken
// invariant, never a quiet default.
TEST(ExpectedTest, HoldsAValueOrAFailureAndRefusesTheOtherSide) {
  const Expected<Text> value(Text("文件"));
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, "文件");
  EXPECT_EQ(value->size(), Text("文件").size());
  EXPECT_THROW((void)value.error(), std::bad_variant_access);

  const Expected<Text> failed = Unexpected{Failure{13, "Permission denied"}};
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), (Failure{13, "Permission denied"}));
  EXPECT_THROW((void)failed.value(), std::bad_variant_access);

  const Expected<void> done;
  EXPECT_TRUE(done);
  const Expected<void> notDone = Unexpected{Failure{2, "No such file or directory"}};
  EXPECT_FALSE(notDone);
  EXPECT_EQ(notDone.error().code, 2);
}

}  // namespace
}  // namespace tessvar::testing
