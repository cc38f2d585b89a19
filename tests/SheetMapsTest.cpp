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

// 130 names selected: Add takes the 128 lowest; the rotation keeps the first
// 64 of 131 entries; Delete of all 131 removes the 128 lowest; deleting
// everything leaves an empty rotation. A name longer than a slot is cut.
TEST_F(Sheet, MapsPageCaps) {
  Store();
  fw::ModalScript script;
  int onScreen = 0, availableLeft = 0, selectedLeft = -1;
  std::vector<std::string> afterAdd, afterDelete;
  script.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
    mapflags* maps = PageOf<mapflags>(host, kMaps);
    char name[16];
    for (int i = 0; i < 130; ++i) {
      std::snprintf(name, sizeof name, "map%03d", i);
      maps->m_listAvailableMaps.AddString(name);
    }
    maps->m_listAvailableMaps.SelItemRange(true, 0, 129);
    maps->OnAddMaps();
    onScreen = qobject_cast<QListWidget*>(host.Control(IDC_CURRENT_MAPS))->count();
    availableLeft = maps->m_listAvailableMaps.GetCount();
    selectedLeft = maps->m_listAvailableMaps.GetSelCount();
    afterAdd = Maps();
    maps->m_listCurrentMaps.SelItemRange(true, 0, maps->m_listCurrentMaps.GetCount() - 1);
    maps->OnDeleteMaps();
    afterDelete = Maps();
    maps->m_listCurrentMaps.SelItemRange(true, 0, maps->m_listCurrentMaps.GetCount() - 1);
    maps->OnDeleteMaps();
    EXPECT_EQ(g_settings.nMapCount, 0);
    maps->m_listAvailableMaps.ResetContent();
    maps->m_listAvailableMaps.AddString(std::string(40, 'x'));
    maps->m_listAvailableMaps.AddString("next");
    maps->m_listAvailableMaps.SelItemRange(true, 0, 1);
    maps->OnAddMaps();
  });
  script.Ok();
  main_.OnSetupServer();
  EXPECT_EQ(onScreen, 131);
  EXPECT_EQ(availableLeft, 130);
  EXPECT_EQ(selectedLeft, 0);
  ASSERT_EQ(afterAdd.size(), 64u);
  EXPECT_EQ(afterAdd[0], "a");
  EXPECT_EQ(afterAdd[3], "map000");
  EXPECT_EQ(afterAdd[63], "map060");
  EXPECT_EQ(afterDelete, (std::vector<std::string>{"map125", "map126", "map127"}));
  EXPECT_EQ(Maps(), (std::vector<std::string>{"next", std::string(31, 'x')}));
  EXPECT_EQ(g_mapList[1][31], '\0');
  EXPECT_NE(g_mapList[2][0], 'x');  // the long name stayed in its slot
}

// 70 names in the list, 64 in the rotation; the next opening shows those 64.
TEST_F(Sheet, MapsBeyondSixtyFourStayOnScreenOnly) {
  SetMaps({});
  Store();
  fw::ModalScript script;
  script.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
    mapflags* maps = PageOf<mapflags>(host, kMaps);
    for (int i = 0; i < 70; ++i) maps->m_listAvailableMaps.AddString("m" + std::to_string(100 + i));
    maps->m_listAvailableMaps.SelItemRange(true, 0, 69);
    maps->OnAddMaps();
    EXPECT_EQ(maps->m_listCurrentMaps.GetCount(), 70);
  });
  script.Ok();
  main_.OnSetupServer();
  ASSERT_EQ(g_settings.nMapCount, 64);
  EXPECT_STREQ(g_mapList[63], "m163");
  fw::ModalScript again;
  int count = 0;
  again.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
    count = PageOf<mapflags>(host, kMaps)->m_listCurrentMaps.GetCount();
  });
  again.Cancel();
  main_.OnSetupServer();
  EXPECT_EQ(count, 64);
}

}  // namespace
