/*
 * Checks how a small subset of HTML becomes lines of styled runs, each run holding its text, a
 * bold flag and a link target. A table of inputs is compared with the whole parse result, so a run
 * split in two or a missing empty line fails just as wrong text does. Two further tests cover
 * double-byte text and the program's own about text.
 */
#include "app/common/simple_html.h"

#include <gtest/gtest.h>

#include "app/common/about_content.h"
#include "support/gbk.h"

namespace tessvar {
namespace {

using testing::toGbk;

HtmlRun plain(const char* text) { return HtmlRun{text, false, ""}; }
HtmlRun bold(const char* text) { return HtmlRun{text, true, ""}; }
HtmlRun link(const char* text, const char* target) { return HtmlRun{text, false, target}; }

// `name` becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct Case {
  const char* name;
  const char* html;
  std::vector<HtmlLine> lines;
};

class SimpleHtmlTest : public ::testing::TestWithParam<Case> {};

TEST_P(SimpleHtmlTest, Lines) { EXPECT_EQ(parseSimpleHtml(GetParam().html), GetParam().lines); }

// Each break ends a line, so the three in "breaks" give four lines, the last one empty. In
// "nested_bold" the first closing tag ends only the inner bold: b stays bold and joins a in one
// run, and c is plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimpleHtmlTest,
    ::testing::Values(
        Case{"empty", "", {{}}},
        Case{"breaks", "a<br>b<BR/>c<br />", {{plain("a")}, {plain("b")}, {plain("c")}, {}}},
        Case{"leading_breaks", "<br><br>x", {{}, {}, {plain("x")}}},
        Case{"bold", "a<b>b</b>c", {{plain("a"), bold("b"), plain("c")}}},
        Case{"bold_over_a_break", "<b>a<br>b</b>c", {{bold("a")}, {bold("b"), plain("c")}}},
        Case{"nested_bold", "<b><b>a</b>b</b>c", {{bold("ab"), plain("c")}}},
        Case{"stray_close", "</b>a", {{plain("a")}}},
        Case{"unquoted_href",
             "<a href=http://x.org/y>go</a>!",
             {{link("go", "http://x.org/y"), plain("!")}}},
        Case{"double_quoted", "<a class=k HREF=\"u v>w\">go</a>", {{link("go", "u v>w")}}},
        Case{"single_quoted", "<a href='u'>go</a>", {{link("go", "u")}}},
        Case{"href_entity", "<a href=\"a?b=1&amp;c=2\">go</a>", {{link("go", "a?b=1&c=2")}}},
        Case{"no_href", "<a name=x>go</a>", {{plain("go")}}},
        Case{"bold_link", "<b><a href=u>go</a></b>", {{HtmlRun{"go", true, "u"}}}},
        Case{"other_tags", "<p>a</p><font color=red>b</font>", {{plain("ab")}}},
        Case{"spaces_collapse", "  a \r\n\t b  <br>  c ", {{plain("a b")}, {plain("c")}}},
        Case{"space_keeps_its_style", "a <b>b:</b> c", {{plain("a "), bold("b:"), plain(" c")}}},
        Case{"entities", "&lt;&amp;&gt;&quot;&#65;&#x42;&nbsp;&nbsp;x", {{plain("<&>\"AB  x")}}},
        Case{"unknown_entity_and_lone_signs", "a & b &bogus; 1<2", {{plain("a & b &bogus; 1<2")}}},
        Case{"unended_tag", "a<b c", {{plain("a<b c")}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(SimpleHtmlGbkTest, DoubleByteTextPassesThroughWhole) {
  // Trail bytes of GBK reach 0x40..0xFE; none of them is taken for markup.
  const std::string words = toGbk("作者：检测") + "\x81\x40\xFE\xFE";
  // The less-than, greater-than and ampersand signs all lie below 0x40, so no trail byte can equal
  // one.
  const auto lines = parseSimpleHtml("<b>" + words + "</b>");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (HtmlLine{HtmlRun{words, true, ""}}));
}

TEST(SimpleHtmlGbkTest, AboutContentLaysOutAsItsSevenLines) {
  const auto lines = parseSimpleHtml(aboutContent());
  // A wrong count must stop the test here, as the indexing below would run past the end.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_TRUE(lines[0].empty());
  ASSERT_EQ(lines[1].size(), 1u);
  ASSERT_EQ(lines[2].size(), 1u);
  EXPECT_TRUE(lines[1][0].bold);
  EXPECT_TRUE(lines[2][0].bold);
  EXPECT_EQ(lines[1][0].text.substr(0, 7), "Tessvar");
  EXPECT_TRUE(lines[3].empty());
  // Bold and plain text take turns on this line, which parts it into four runs.
  ASSERT_EQ(lines[4].size(), 4u);
  EXPECT_TRUE(lines[4][0].bold);
  EXPECT_EQ(lines[4][1], (HtmlRun{"Tessvar ", false, ""}));
  EXPECT_TRUE(lines[4][2].bold);
  EXPECT_EQ(lines[4][3], (HtmlRun{" V3.4", false, ""}));
  EXPECT_TRUE(lines[5].empty());
  ASSERT_EQ(lines[6].size(), 1u);
  EXPECT_EQ(lines[6][0].link, makerWebSiteAddress());
  EXPECT_FALSE(lines[6][0].bold);
}

}  // namespace
}  // namespace tessvar
