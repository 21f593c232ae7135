/*
 * Checks the fixed interface texts: the bytes that labels and separators have in GBK, the identity
 * of the converted text, and the filling of numbered slots. Texts are looked up by id in UTF-8 or
 * in the system's encoding, so the GBK checks convert the UTF-8 form themselves and hold on any
 * platform.
 */
#include "base/ui_text.h"

#include <gtest/gtest.h>

#include "base/text_convert.h"
#include "support/gbk.h"

namespace tessvar {
namespace {

using testing::toGbk;

TEST(UiTextTest, LabelsEndWithTheFullWidthColonInGbk) {
  for (UiText id : {UiText::LabelName, UiText::LabelMd5, UiText::LabelSha1, UiText::LabelSha256,
                    UiText::LabelSize, UiText::LabelModified, UiText::LabelVersion,
                    UiText::LabelPath, UiText::LabelFilePath}) {
    // The size check guards the substr below, which would throw for a text shorter than the two
    // bytes of the colon.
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

// Values go in where their slots stand, once each; a value that holds a slot's spelling (a file
// named "%2.txt") is put in as it is.
TEST(UiTextTest, SlotsTakeTheirValuesAsTheyAre) {
  EXPECT_EQ(uiTextWith(UiText::PastedMatchMany, {"%2.txt", "3", "MD5"}),
            utf8ToSystemText("与 %2.txt 等3个文件的MD5一致"));
  EXPECT_EQ(uiTextWith(UiText::SumCheckSummary, {"4", "1", "1", "1", "1"}),
            utf8ToSystemText("共4个：一致1，不一致1，缺失1，无法读取1"));
  EXPECT_EQ(uiTextWith(UiText::PastedMatchOne, {"a"}), utf8ToSystemText("与 a 的一致"))
      << "a missing value is empty";
  // This text has no slot for the value, so the surplus "x" is dropped and the text comes out
  // unchanged.
  EXPECT_EQ(uiTextWith(UiText::ScanDone, {"x"}), uiText(UiText::ScanDone));
}

}  // namespace
}  // namespace tessvar
