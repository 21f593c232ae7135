// The one dispatcher of the main window's commands, and the tables that bind the menu, the
// toolbar and the double-click to it.

#include "app/common/window_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/common/clipboard_commands.h"
#include "results/memory_result_table.h"

namespace tessvar {
namespace {

// Keeps each text in the order it was set, so a test can check both what was copied and how many
// times. It reports success each time, which puts the copy commands on their normal path.
class FakeClipboard final : public Clipboard {
 public:
  bool setText(const Text& text) override {
    texts.push_back(text);
    return true;
  }
  std::vector<Text> texts;
};

// Both kinds of box record only their text, in one shared list. The timed one returns 0 at once,
// so no test waits for a box.
class FakeBoxes final : public MessageBoxes {
 public:
  void showBox(const Text& text, BoxStyle, const Text&, BoxOwner) override {
    shown.push_back(text);
  }
  std::int32_t showTimedBox(const Text& text, BoxStyle, const Text&, BoxOwner,
                            std::int32_t) override {
    shown.push_back(text);
    return 0;
  }
  std::vector<Text> shown;
};

// One row, selected, as a finished scan leaves it.
struct Fixture {
  Fixture() {
    const RowKey key = table.appendKeyedRow().key;
    // The cells follow the table's column order, and the loop below reads one for each column, so
    // there must be at least kTableColumnCount of them. The three digests differ, which lets the
    // copies of each be told apart.
    const char* cells[] = {"a b%#.txt",
                           "900150983CD24FB0D6963F7D28E17F72",
                           "A9993E364706816ABA3E25717850C26C9CD0D89D",
                           "3",
                           "2024-01-02 03:04:05",
                           "",
                           "C:\\d\\a b%#.txt",
                           "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"};
    for (int column = 0; column < kTableColumnCount; ++column)
      table.setKeyedCellText(key, column, cells[column]);
    // The row is selected so that the commands working on the selected or current row have
    // something to copy.
    table.setSelection({0});
  }
  CommandPorts ports() {
    // The ports refer to this fixture's members and the lambdas capture this, so they must not
    // outlive the fixture. The fingerprint port is left unset, and a test that needs it assigns it
    // afterwards.
    return {table, clipboard, boxes, [this] { ++opened; }, [this] { ++aboutShown; }};
  }
  MemoryResultTable table;
  FakeClipboard clipboard;
  FakeBoxes boxes;
  int opened = 0;
  int aboutShown = 0;
};

// Each command runs on a fresh fixture, so counters and rows show the effect of that command
// alone. A copy command is judged against a direct call of its copy function, which keeps the text
// layouts out of this test.
TEST(WindowCommandsTest, EachCommandDoesItsOwnWork) {
  using Direct = void (*)(const ResultTable&, Clipboard&, MessageBoxes&);
  struct Case {
    WindowCommand command;
    Direct sameAs;  // the copy the command must make; null for none
    int rowsAfter;
    int opened;
    int aboutShown;
  };
  // The last case is a value one past the final command. It must be ignored: the row stays, and
  // nothing is opened, shown or copied.
  const Case cases[] = {
      {WindowCommand::CopySelected, &copySelectedRows, 1, 0, 0},
      {WindowCommand::CopyMd5, &copyCurrentMd5, 1, 0, 0},
      {WindowCommand::CopySha1, &copyCurrentSha1, 1, 0, 0},
      {WindowCommand::CopySha256, &copyCurrentSha256, 1, 0, 0},
      {WindowCommand::CopyRow, &copyCurrentRow, 1, 0, 0},
      {WindowCommand::CopyRule, &copyRuleLine, 1, 0, 0},
      {WindowCommand::ClearList, nullptr, 0, 0, 0},
      {WindowCommand::About, nullptr, 1, 0, 1},
      {WindowCommand::OpenFile, nullptr, 1, 1, 0},
      {static_cast<WindowCommand>(kWindowCommandCount), nullptr, 1, 0, 0},
  };
  std::set<std::vector<Text>> distinctCopies;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command));
    Fixture fixture;
    runWindowCommand(c.command, fixture.ports());
    if (c.sameAs != nullptr) {
      // A second fixture with the same contents, so the direct call cannot add to what the
      // dispatcher recorded.
      Fixture direct;
      c.sameAs(direct.table, direct.clipboard, direct.boxes);
      // Exactly one clipboard write per copy command. Comparing with the direct call alone would
      // not notice if both wrote nothing.
      ASSERT_EQ(fixture.clipboard.texts.size(), 1u);
      EXPECT_EQ(fixture.clipboard.texts, direct.clipboard.texts);
      EXPECT_EQ(fixture.boxes.shown, direct.boxes.shown);
      distinctCopies.insert(fixture.clipboard.texts);
    } else {
      EXPECT_TRUE(fixture.clipboard.texts.empty());
      EXPECT_TRUE(fixture.boxes.shown.empty());
    }
    EXPECT_EQ(fixture.table.rowCount(), c.rowsAfter);
    EXPECT_EQ(fixture.opened, c.opened);
    EXPECT_EQ(fixture.aboutShown, c.aboutShown);
  }
  // Equal copies collapse in the set. If two commands were bound to functions giving the same
  // text, fewer than six would remain.
  EXPECT_EQ(distinctCopies.size(), 6u) << "each copy command makes its own layout";
}

TEST(WindowCommandsTest, MenuAndToolbarReachEveryCommandAndOnlyKnownOnes) {
  std::set<WindowCommand> reached;
  int separators = 0;
  // Asked for with the SHA-256 item included, since without it that command would be absent from
  // the menu.
  for (const MenuEntry& entry : popupMenuEntries(true)) {
    if (entry.command) {
      // The second part of the insert result is false for a command already in the set, so this
      // catches a repeated menu item.
      EXPECT_TRUE(reached.insert(*entry.command).second) << "a command appears once in the menu";
    } else {
      ++separators;
    }
  }
  EXPECT_EQ(separators, 6);
  // Insertion is not checked for repeats here, because a button may offer a command the menu
  // already has. Every valid index must give a command, as the result is dereferenced directly.
  for (int index = 0; index < static_cast<int>(kToolbarButtons.size()); ++index)
    reached.insert(*toolbarCommand(index));
  EXPECT_EQ(reached.size(), static_cast<std::size_t>(kWindowCommandCount));
  // One step outside the range on either side gives no command: -1, and the number of buttons
  // itself.
  EXPECT_EQ(toolbarCommand(-1), std::nullopt);
  EXPECT_EQ(toolbarCommand(static_cast<int>(kToolbarButtons.size())), std::nullopt);
}

// With the SHA-256 box off the menu's items are as they have always been, the fingerprint
// section after them; on, the SHA-256 item follows "复制SHA1".
TEST(WindowCommandsTest, Sha256MenuItemStandsRightAfterTheSha1ItemOnlyWhenAskedFor) {
  // Reduces entries to their texts so the lists can be compared. A separator becomes
  // UiText::Count, which means its position is compared too.
  const auto texts = [](const std::vector<MenuEntry>& entries) {
    std::vector<UiText> out;
    for (const MenuEntry& entry : entries)
      out.push_back(entry.command ? entry.text : UiText::Count);
    return out;
  };
  std::vector<MenuEntry> today(kPopupMenu.begin(), kPopupMenu.end());
  today.insert(today.end(), kFingerprintMenu.begin(), kFingerprintMenu.end());
  EXPECT_EQ(texts(popupMenuEntries(false)), texts(today));
  std::vector<UiText> withSha256 = texts(today);
  const auto sha1 = std::find(withSha256.begin(), withSha256.end(), UiText::MenuCopySha1);
  // Must stop the test on failure, since sha1 + 1 below is valid only if the item was found.
  ASSERT_NE(sha1, withSha256.end());
  withSha256.insert(sha1 + 1, UiText::MenuCopySha256);
  EXPECT_EQ(texts(popupMenuEntries(true)), withSha256);
}

// The fingerprint commands go to their own port, each as itself; the others never reach it, and
// without the port they do nothing.
TEST(WindowCommandsTest, FingerprintCommandsReachTheirPortAlone) {
  // Runs through kWindowCommandCount itself, so the value just past the last command is also shown
  // not to reach the port.
  for (std::int32_t value = 0; value <= kWindowCommandCount; ++value) {
    const auto command = static_cast<WindowCommand>(value);
    if (command == WindowCommand::ClearList || command == WindowCommand::About ||
        command == WindowCommand::OpenFile) {
      continue;  // they act on the fixture's table and counters, tried above
    }
    SCOPED_TRACE(value);
    Fixture fixture;
    std::vector<WindowCommand> routed;
    CommandPorts ports = fixture.ports();
    ports.fingerprintCommand = [&routed](WindowCommand sent) { routed.push_back(sent); };
    runWindowCommand(command, ports);
    // Membership is read from the menu table, so a command added there is expected at the port
    // with no change to this test. An entry without a command matches none.
    const bool fingerprint =
        std::any_of(kFingerprintMenu.begin(), kFingerprintMenu.end(),
                    [command](const MenuEntry& e) { return e.command == command; });
    // The whole list is compared: a fingerprint command must arrive once and unchanged, and for
    // other commands the list must stay empty.
    EXPECT_EQ(routed,
              fingerprint ? std::vector<WindowCommand>{command} : std::vector<WindowCommand>{});
    // A new set of ports is built here, because the one above had its fingerprint port assigned.
    if (fingerprint) runWindowCommand(command, fixture.ports());  // no port: nothing happens
    EXPECT_EQ(fixture.table.rowCount(), 1);
  }
}

}  // namespace
}  // namespace tessvar
