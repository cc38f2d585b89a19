/*
 * Checks the core helpers of the framework layer. It covers copying text into fixed fields, the
 * list box model's sorting and selection, and the message and modeless recorders. It also checks
 * the order in which live modeless windows are flushed before each message box. Each field test
 * puts a sentinel byte just past an 8-byte field to catch writes beyond it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/ListBox.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "framework/core/Text.h"

TEST(CopyText, CutsAndAlwaysTerminates) {
  struct Case { const char* src; std::string want; } cases[] = {
      {"", ""}, {"abc", "abc"}, {"abcdefg", "abcdefg"}, {"abcdefgh", "abcdefg"}, {"abcdefghijk", "abcdefg"}};
  for (const auto& c : cases) {
    // The cast makes CopyText see an 8-byte field, so buf[8] stays 'x' unless it writes too far;
    // "abcdefgh" comes out as "abcdefg" plus the terminator.
    char buf[9];
    std::memset(buf, 'x', sizeof buf);
    fw::CopyText(reinterpret_cast<char(&)[8]>(buf), c.src);
    EXPECT_EQ(std::string(buf), c.want) << c.src;
    EXPECT_EQ(buf[8], 'x') << "wrote past the field for " << c.src;
  }
}

// What each text leaves in an 8-byte field that may hold old bytes after
// its terminator: the same text keeps every byte, any other replaces the
// field whole, zeros after it, and nothing lands past the field.
TEST(StoreText, ChangedTextLeavesNothingOfTheOldOne) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string field;  // 8 bytes before the store
    std::string text;
    bool written;
    std::string after;  // 8 bytes
  } cases[] = {
      {"unchanged keeps what lies after it", "ab\0SECRx"s, "ab", false, "ab\0SECRx"s},
      {"unchanged, field without terminator", "abcdefgh", "abcdefgh", false, "abcdefgh"},
      {"shorter zeroes the rest", "OLDSECR\0"s, "ab", true, "ab\0\0\0\0\0\0"s},
      {"empty zeroes the field", "OLDSECR\0"s, "", true, std::string(8, '\0')},
      {"longer, up to the width", "ab\0SECRx"s, "abcdefg", true, "abcdefg\0"s},
      {"too long is cut", "ab\0SECRx"s, "abcdefghijk", true, "abcdefg\0"s},
      {"field without terminator, cut text", "abcdefgh", "abcdefgh!", true, "abcdefg\0"s},
  };
  for (const auto& c : cases) {
    char buf[9];
    // Only the 8 field bytes come from the case, so old bytes after a terminator, such as "SECRx",
    // are present when StoreText runs.
    std::memcpy(buf, c.field.data(), 8);
    buf[8] = 'z';
    EXPECT_EQ(fw::StoreText(reinterpret_cast<char(&)[8]>(buf), c.text), c.written) << c.what;
    EXPECT_EQ(std::string(buf, 8), c.after) << c.what;
    EXPECT_EQ(buf[8], 'z') << "wrote past the field: " << c.what;
  }
}

TEST(ListBoxModel, SortedInsertKeepsDuplicatesAndIgnoresCase) {
  fw::ListBox list(fw::ListBox::kSorted | fw::ListBox::kMultiSel);
  // Order ignores case, so "Q3CTF1" sorts before "q3dm17" ('c' before 'd'), and the second
  // "q3dm17" is kept, not merged.
  for (const char* s : {"q3dm17", "Q3CTF1", "q3dm17", "aaa"}) list.AddString(s);
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetText(0), "aaa");
  EXPECT_EQ(list.GetText(1), "Q3CTF1");
  EXPECT_EQ(list.GetText(2), "q3dm17");
  EXPECT_EQ(list.GetText(3), "q3dm17");
  char small[4];
  // A 4-byte buffer gets "Q3C" and its terminator, yet the call returns the full length 6; an
  // index past the end returns -1.
  EXPECT_EQ(list.GetText(1, small, sizeof small), 6);
  EXPECT_STREQ(small, "Q3C");
  EXPECT_EQ(list.GetText(9, small, sizeof small), -1);
}

TEST(ListBoxModel, SelectionIsAscendingAndCapped) {
  fw::ListBox list(fw::ListBox::kMultiSel);
  for (int i = 0; i < 10; ++i) list.AddString(std::to_string(i));
  // Items are selected out of order (7, 2, 5), and GetSelItems with a cap of 2 returns the two
  // lowest in ascending order, leaving 7 out.
  for (int i : {7, 2, 5}) list.SetSel(i, true);
  int out[2];
  ASSERT_EQ(list.GetSelItems(2, out), 2);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 5);
  list.SelItemRange(false, 0, list.GetCount() - 1);
  EXPECT_EQ(list.GetSelCount(), 0);
}

TEST(MessageRecorder, RecordsFormsAndAnswersFromQueue) {
  fw::MessageRecorder rec;
  // The queued answer is taken by the first box only; the second box, with nothing queued, answers
  // kIdOk and shows the default caption and icon.
  rec.QueueAnswer(fw::kIdCancel);
  EXPECT_EQ(fw::ShowMessage("Are you sure?", "Reset", fw::kOkCancel | fw::kIconQuestion), fw::kIdCancel);
  EXPECT_EQ(fw::ShowMessage("Settings Reset"), fw::kIdOk);
  ASSERT_EQ(rec.Boxes().size(), 2u);
  EXPECT_EQ(rec.Boxes()[0].caption, "Reset");
  EXPECT_EQ(rec.Boxes()[0].buttons, fw::kOkCancel);
  EXPECT_EQ(rec.Boxes()[0].icon, fw::kIconQuestion);
  EXPECT_EQ(rec.Boxes()[1].caption, "brixutil");
  EXPECT_EQ(rec.Boxes()[1].icon, fw::kIconExclamation);
}

TEST(ModelessRecorder, SeesWindowsAndTheirEnd) {
  fw::ModelessRecorder rec;
  {
    // w is destroyed at the closing brace, so AllDestroyed holds afterwards; SetProgress records
    // only its second argument, 5.
    auto w = fw::CreateModeless(138);
    ASSERT_TRUE(w);
    w->SetProgress(1080, 5);
  }
  ASSERT_EQ(rec.Windows().size(), 1u);
  EXPECT_EQ(rec.Windows()[0]->positions, std::vector<int>{5});
  EXPECT_TRUE(rec.AllDestroyed());
}

// Every box first has the windows alive draw their pending positions; a
// window gone is no longer asked.
TEST(FlushModeless, BoxesFlushTheWindowsAliveFirst) {
  std::vector<std::string> events;
  struct Window : fw::ModelessWindow {
    Window(std::vector<std::string>* e, std::string n) : events(e), name(std::move(n)) {}
    void SetProgress(int, int) override {}
    void Flush() override { events->push_back("flush " + name); }
    std::vector<std::string>* events;
    std::string name;
  };
  // SetMessageHandler returns the handler it replaces, and the test hands it back at the end so
  // later tests get it again.
  auto handler = fw::SetMessageHandler([&](const fw::MessageRequest& r) {
    events.push_back("box " + r.text);
    return static_cast<int>(fw::kIdOk);
  });
  {
    Window a(&events, "a");
    {
      Window b(&events, "b");
      // With a and b alive, both flush in the order they were made; after b ends, only a flushes
      // before "two"; after a ends, "three" has no flush.
      fw::ShowMessage("one");
    }
    fw::ShowMessage("two", "caption", fw::kOkCancel);
  }
  fw::ShowOwnedMessage("three", fw::kOk);
  fw::SetMessageHandler(std::move(handler));
  EXPECT_EQ(events, (std::vector<std::string>{"flush a", "flush b", "box one", "flush a", "box two",
                                              "box three"}));
}
