#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/ListBox.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "framework/core/Text.h"

TEST(CopyText, CutsAndAlwaysTerminates) {
  struct Case { const char* src; std::string want; } cases[] = {
      {"", ""}, {"abc", "abc"}, {"abcdefg", "abcdefg"}, {"abcdefgh", "abcdefg"}, {"abcdefghijk", "abcdefg"}};
  for (const auto& c : cases) {
    char buf[9];
    std::memset(buf, 'x', sizeof buf);
    fw::CopyText(reinterpret_cast<char(&)[8]>(buf), c.src);
    EXPECT_EQ(std::string(buf), c.want) << c.src;
    EXPECT_EQ(buf[8], 'x') << "wrote past the field for " << c.src;
  }
}

TEST(ListBoxModel, SortedInsertKeepsDuplicatesAndIgnoresCase) {
  fw::ListBox list(fw::ListBox::kSorted | fw::ListBox::kMultiSel);
  for (const char* s : {"q3dm17", "Q3CTF1", "q3dm17", "aaa"}) list.AddString(s);
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetText(0), "aaa");
  EXPECT_EQ(list.GetText(1), "Q3CTF1");
  EXPECT_EQ(list.GetText(2), "q3dm17");
  EXPECT_EQ(list.GetText(3), "q3dm17");
  char small[4];
  EXPECT_EQ(list.GetText(1, small, sizeof small), 6);
  EXPECT_STREQ(small, "Q3C");
  EXPECT_EQ(list.GetText(9, small, sizeof small), -1);
}

TEST(ListBoxModel, SelectionIsAscendingAndCapped) {
  fw::ListBox list(fw::ListBox::kMultiSel);
  for (int i = 0; i < 10; ++i) list.AddString(std::to_string(i));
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
    auto w = fw::CreateModeless(138);
    ASSERT_TRUE(w);
    w->SetProgress(1080, 5);
  }
  ASSERT_EQ(rec.Windows().size(), 1u);
  EXPECT_EQ(rec.Windows()[0]->positions, std::vector<int>{5});
  EXPECT_TRUE(rec.AllDestroyed());
}
