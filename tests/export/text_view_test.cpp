/*
 * Checks the text view built from a result table: an empty table gives empty text, and a row gives
 * its formatted lines followed by a line of 47 dashes, the last row included.
 */
#include "export/text_view.h"

#include <gtest/gtest.h>

#include "export/row_layouts.h"
#include "support/recording_host.h"

namespace tessvar {
namespace {

using testing::RecordingHost;

TEST(TextViewTest, EveryBlockIsClosedByTheSeparatorLine) {
  RecordingHost host;
  rebuildTextView(host.table, host);
  EXPECT_EQ(host.textView, "");

  for (const char* name : {"one", "two"}) {
    const std::int32_t row = host.table.appendRow();
    host.table.setCellText(row, 0, name);
    // Column 5 is filled so that the last check has a text to miss.
    host.table.setCellText(row, 5, "1.2.3.4");
  }
  rebuildTextView(host.table, host);
  const std::string separator = std::string(47, '-') + "\r\n";
  EXPECT_EQ(host.textView,
            formatRowLines(host.table, 0) + separator + formatRowLines(host.table, 1) + separator);
  EXPECT_EQ(host.textView.find("1.2.3.4"), std::string::npos) << "no version in the text view";
}

}  // namespace
}  // namespace tessvar
