// The "Server Settings" sheet's Maps page: the rotation listed, added to
// and deleted from, "Select Maps" and its file dialog, and the caps of the
// lists and the rotation.
#include <gtest/gtest.h>

#include <QListWidget>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/qt/ModalScript.h"
#include "pages/Properties.h"
#include "res/resource.h"
#include "settings/Settings.h"
#include "tests/support/SheetFixture.h"

namespace {

using brix::test::Checked;
using brix::test::PageOf;
using brix::test::ReadFile;
using brix::test::kMaps;

using Sheet = brix::test::SheetFixture;

TEST_F(Sheet, MapsPageListsAddsAndDeletes) {
  Store();
  fw::ModalScript script;
  std::vector<std::string> shown, available;
  script.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
    mapflags* maps = PageOf<mapflags>(host, kMaps);
    for (int i = 0; i < maps->m_listCurrentMaps.GetCount(); ++i) shown.push_back(maps->m_listCurrentMaps.GetText(i));
    EXPECT_EQ(maps->m_listAvailableMaps.GetCount(), 0);
    EXPECT_EQ(qobject_cast<QListWidget*>(host.Control(IDC_CURRENT_MAPS))->count(), 3);
    EXPECT_TRUE(Checked(host, IDC_RANDOM_YES));
    maps->OnAddMaps();  // nothing selected: nothing added, rotation written again
    EXPECT_EQ(Maps(), (std::vector<std::string>{"a", "b", "c"}));
  });
  // "Select Maps": one .bsp path per click; a cancelled dialog adds nothing.
  script.FileAnswer(dir_.Path("maps/q3dm17.bsp")).Click(IDC_SELECT_MAPS);
  script.FileCancel().Click(IDC_SELECT_MAPS);
  script.FileAnswer(dir_.Path("maps/ctf1.bsp")).Click(IDC_SELECT_MAPS);
  script.Run([&](fw::ModalHost& host) {
    mapflags* maps = PageOf<mapflags>(host, kMaps);
    for (int i = 0; i < maps->m_listAvailableMaps.GetCount(); ++i)
      available.push_back(maps->m_listAvailableMaps.GetText(i));
    maps->m_listAvailableMaps.SetSel(1, true);
    maps->m_listCurrentMaps.SetSel(0, true);
    maps->OnAddMaps();
    maps->OnAddMaps();  // Add deselected: the second adds nothing
    EXPECT_FALSE(maps->m_listAvailableMaps.GetSel(1));
    EXPECT_TRUE(maps->m_listCurrentMaps.GetSel(0));  // left as it was
    maps->OnDeleteMaps();                            // removes "a"
    maps->m_listAvailableMaps.SetSel(1, true);
    maps->OnAddMaps();  // the same name again: an entry of its own
  });
  script.Ok();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(available, (std::vector<std::string>{"ctf1", "q3dm17"}));
  EXPECT_EQ(Maps(), (std::vector<std::string>{"b", "c", "q3dm17", "q3dm17"}));
  LoadSettings();
  EXPECT_EQ(Maps(), (std::vector<std::string>{"b", "c", "q3dm17", "q3dm17"}));
}

// "Select Maps" with a path typed into the file dialog for a file that is
// not on this machine: the dialog takes it, a map file's name is offered
// without opening it, and a missing archive is reported by the scanner.
TEST_F(Sheet, SelectMapsTakesATypedPathThatDoesNotExist) {
  struct Row {
    std::string typed;
    std::vector<std::string> offered;
    std::vector<std::string> boxes;
  } rows[] = {
      {dir_.Path("server/baseq3/maps/q3dm17.bsp"), {"q3dm17"}, {}},
      {dir_.Path("server/baseq3/pak9.pk3"), {}, {"ERROR Cannot open file"}},
  };
  Store();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(r.typed).parent_path()));
    fw::MessageRecorder boxes;
    fw::ModalScript script;
    std::vector<std::string> offered;
    script.SelectTab(kMaps).FileAnswer(r.typed).Click(IDC_SELECT_MAPS).Run([&](fw::ModalHost& host) {
      auto* list = qobject_cast<QListWidget*>(host.Control(IDC_AVAILABLE_MAPS));
      for (int i = 0; i < list->count(); ++i) offered.push_back(list->item(i)->text().toStdString());
    });
    script.Cancel();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
    EXPECT_EQ(offered, r.offered);
    EXPECT_EQ(boxes.Texts(), r.boxes);
  }
}

// The list never shows more than the rotation holds. Add (the real button)
// takes the selected names that fit, in their order, and one message says
// how many of the selection did not; OK writes exactly what the list shows
// into the rotation, vexmoor.cfg and config.dmc.
//   stored  selected  list after Add  message
//   64      1         64              1 name was not added
//   60      10        64              6 names were not added
//   3       130       64              69 names were not added (all of them counted, not only 128)
//   63      1         64              none
//   0       70        64              6 names were not added
TEST_F(Sheet, AddTakesTheNamesThatFitAndSaysHowManyDidNot) {
  struct Row {
    int stored, selected;
    const char* message;  // nullptr: none
  } rows[] = {
      {64, 1, "The map rotation holds 64 maps\n1 name was not added"},
      {60, 10, "The map rotation holds 64 maps\n6 names were not added"},
      {3, 130, "The map rotation holds 64 maps\n69 names were not added"},
      {63, 1, nullptr},
      {0, 70, "The map rotation holds 64 maps\n6 names were not added"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.stored) + " + " + std::to_string(r.selected));
    std::vector<std::string> stored, expected;
    for (int i = 0; i < r.stored; ++i) stored.push_back("s" + std::to_string(100 + i));
    expected = stored;
    for (int i = 0; expected.size() < 64; ++i) expected.push_back("n" + std::to_string(100 + i));
    SetMaps(stored);
    Store();
    fw::MessageRecorder boxes;
    fw::ModalScript script;
    std::vector<std::string> shown;
    int stillSelected = -1;
    script.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
      mapflags* maps = PageOf<mapflags>(host, kMaps);
      for (int i = 0; i < r.selected; ++i) maps->m_listAvailableMaps.AddString("n" + std::to_string(100 + i));
      maps->m_listAvailableMaps.SelItemRange(true, 0, r.selected - 1);
    });
    script.Click(IDC_ADD_MAPS).Run([&](fw::ModalHost& host) {
      mapflags* maps = PageOf<mapflags>(host, kMaps);
      auto* list = qobject_cast<QListWidget*>(host.Control(IDC_CURRENT_MAPS));
      for (int i = 0; i < list->count(); ++i) shown.push_back(list->item(i)->text().toStdString());
      stillSelected = maps->m_listAvailableMaps.GetSelCount();
    });
    script.Ok();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(boxes.Texts(), r.message ? std::vector<std::string>{r.message} : std::vector<std::string>{});
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(stillSelected, 0);
    EXPECT_EQ(Maps(), expected);
    const std::string cfg = ReadFile(Cfg());
    EXPECT_NE(cfg.find("\r\nset d64 \"map " + expected[63] + " ; set nextmap vstr d1\"\r\n"), std::string::npos);
    EXPECT_EQ(cfg.find("set d65"), std::string::npos);
    EXPECT_EQ(ReadFile(Dmc()).size(), 580u + 64u * 32u);
  }
}

// Delete removes the selected entries; deleting all of them leaves an empty
// rotation. A name longer than a slot goes into the list as the slot holds it.
TEST_F(Sheet, MapsPageDeletesAndCutsLongNames) {
  Store();
  fw::ModalScript script;
  std::vector<std::string> afterDelete, shown;
  script.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
    mapflags* maps = PageOf<mapflags>(host, kMaps);
    maps->m_listCurrentMaps.SetSel(0, true);
    maps->m_listCurrentMaps.SetSel(2, true);
    maps->OnDeleteMaps();
    afterDelete = Maps();
    maps->m_listCurrentMaps.SelItemRange(true, 0, maps->m_listCurrentMaps.GetCount() - 1);
    maps->OnDeleteMaps();
    EXPECT_EQ(g_settings.nMapCount, 0);
    maps->m_listAvailableMaps.AddString(std::string(40, 'x'));
    maps->m_listAvailableMaps.AddString("next");
    maps->m_listAvailableMaps.SelItemRange(true, 0, 1);
    maps->OnAddMaps();
    for (int i = 0; i < maps->m_listCurrentMaps.GetCount(); ++i) shown.push_back(maps->m_listCurrentMaps.GetText(i));
  });
  script.Ok();
  main_.OnSetupServer();
  EXPECT_EQ(afterDelete, (std::vector<std::string>{"b"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"next", std::string(31, 'x')}));
  EXPECT_EQ(Maps(), shown);
  EXPECT_EQ(g_mapList[1][31], '\0');
  EXPECT_NE(g_mapList[2][0], 'x');  // the long name stayed in its slot
}

}  // namespace
