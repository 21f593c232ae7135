#include "base/ui_text.h"

#include <gtest/gtest.h>

#include "support/gbk.h"

namespace tessvar {
namespace {

using testing::toGbk;

TEST(UiTextTest, LabelsEndWithTheFullWidthColonInGbk) {
  for (UiText id : {UiText::LabelName, UiText::LabelMd5, UiText::LabelSha1, UiText::LabelSha256,
                    UiText::LabelSize, UiText::LabelModified, UiText::LabelVersion,
                    UiText::LabelPath, UiText::LabelFilePath}) {
    const std::string gbk = toGbk(uiTextUtf8(id));
    ASSERT_GE(gbk.size(), 2u);
    EXPECT_EQ(gbk.substr(gbk.size() - 2), "\xA3\xBA") << uiTextUtf8(id);
  }
}

TEST(UiTextTest, FieldSeparatorIsFourGbkBytes) {
  EXPECT_EQ(toGbk(uiTextUtf8(UiText::FieldSeparator)), " \xA3\xAC ");
}

TEST(UiTextTest, TextViewSeparatorIs47Hyphens) {
  EXPECT_EQ(uiText(UiText::TextViewSeparator), std::string(47, '-'));
}

TEST(UiTextTest, SystemTextIsTheSameObjectEachTime) {
  EXPECT_EQ(&uiText(UiText::TitleHint), &uiText(UiText::TitleHint));
}

}  // namespace
}  // namespace tessvar
