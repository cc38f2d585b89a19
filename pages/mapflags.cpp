/*
 * Shows the map rotation from g_mapList in one list and names from a chosen pak in another. Add
 * and Delete edit the rotation list and at once rewrite g_settings.nMapCount and g_mapList from
 * it, so a click changes the globals before the sheet's OK.
 */
#include "pages/mapflags.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "framework/qt/DataExchange.h"
#include "framework/qt/FileDialog.h"
#include "pages/readpak.h"
#include "res/resource.h"
#include "settings/Settings.h"

const fw::MessageEntry<mapflags> mapflags::kMessageMap[] = {
    {fw::kClicked, IDC_ADD_MAPS, &mapflags::OnAddMaps},
    {fw::kClicked, IDC_DELETE_MAPS, &mapflags::OnDeleteMaps},
    {fw::kClicked, IDC_SELECT_MAPS, &mapflags::OnSelectMaps},
};

mapflags::mapflags() : fw::PropertyPage(IDD_MAPFLAGS) {}

bool mapflags::OnCmdMsg(fw::Notify code, int id) {
  return fw::RouteMessage(*this, kMessageMap, code, id) || fw::PropertyPage::OnCmdMsg(code, id);
}

void mapflags::DoDataExchange(fw::DataExchange& dx) {
  fw::PropertyPage::DoDataExchange(dx);
  fw::DdxControl(dx, IDC_CURRENT_MAPS, m_listCurrentMaps);
  fw::DdxControl(dx, IDC_AVAILABLE_MAPS, m_listAvailableMaps);
  fw::DdxRadio(dx, IDC_RANDOM_NO, m_nRandomMaps);
}

bool mapflags::OnInitDialog() {
  fw::PropertyPage::OnInitDialog();
  // The stored count is clamped before g_mapList is indexed: a negative count loads no names, and
  // one above MAX_MAPS loads only MAX_MAPS names.
  int count = g_settings.nMapCount;
  if (count < 0) count = 0;
  if (count > MAX_MAPS) count = MAX_MAPS;
  for (int i = 0; i < count; ++i) m_listCurrentMaps.AddString(std::string(fw::FieldText(g_mapList[i])));
  return true;
}

void mapflags::WriteRotation() {
  // Rewrites the whole rotation from the list; slots past the new count are left as they were.
  int n = m_listCurrentMaps.GetCount();
  if (n > MAX_MAPS) n = MAX_MAPS;
  g_settings.nMapCount = n;
  for (int i = 0; i < n; ++i) {
    // A name longer than a slot is cut there; it never runs into the next.
    std::memset(g_mapList[i], 0, sizeof g_mapList[i]);
    fw::CopyText(g_mapList[i], m_listCurrentMaps.GetText(i));
  }
}

void mapflags::OnAddMaps() {
  int selected[kMaxSelected];
  int n = m_listAvailableMaps.GetSelItems(kMaxSelected, selected);
  // The list never shows more than the rotation holds: the names that fit
  // go in, in their order, each as its slot will hold it. Every selected
  // name left out is counted, those past the ones handled per click too.
  int room = MAX_MAPS - m_listCurrentMaps.GetCount();
  if (room < 0) room = 0;
  // If the rotation has room for 4 and 10 names are selected, the first 4 go in and left comes to
  // 6.
  int added = n < room ? n : room;
  for (int i = 0; i < added; ++i) {
    m_listAvailableMaps.GetText(selected[i], g_scratch, static_cast<int>(SCRATCH_LEN));
    char slot[MAP_NAME_LEN];
    fw::CopyText(slot, std::string_view(g_scratch));
    m_listCurrentMaps.AddString(slot);
  }
  // GetSelCount counts the whole selection, including any names past the kMaxSelected indices
  // fetched.
  int left = m_listAvailableMaps.GetSelCount() - added;
  // Clears the selection in the available list after each add.
  m_listAvailableMaps.SelItemRange(false, 0, m_listAvailableMaps.GetCount() - 1);
  WriteRotation();
  if (left > 0) {
    std::snprintf(g_scratch, SCRATCH_LEN, "The map rotation holds %d maps\n%d %s not added", MAX_MAPS, left,
                  left == 1 ? "name was" : "names were");
    fw::ShowMessage(g_scratch);
  }
}

void mapflags::OnDeleteMaps() {
  int selected[kMaxSelected];
  int n = m_listCurrentMaps.GetSelItems(kMaxSelected, selected);
  // Deleting from the last selected index back keeps the indices not yet deleted from shifting.
  for (int i = n - 1; i >= 0; --i) m_listCurrentMaps.DeleteString(selected[i]);
  WriteRotation();
}

void mapflags::OnSelectMaps() {
  fw::FileDialog dlg("Quake 3 Paks (*.pk3)|*.pk3|Maps (*.bsp)|*.bsp||");
  if (dlg.DoModal() == fw::kIdOk) ScanPakForMaps(dlg.GetPathName().c_str(), m_listAvailableMaps);
}
