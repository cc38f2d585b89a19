// The "Maps" page of the "Server Settings" sheet (template 137): the map
// rotation. "Select Maps" scans one .pk3 archive or .bsp file into
// "Available Maps"; "Add  --->" appends the selected names to "Current Map
// List"; "Delete" removes the selected rotation entries. Add and Delete write
// the rotation straight into g_mapList and g_settings.nMapCount; a sheet
// that ends without OK puts back the rotation it opened with. The list shows what the rotation
// holds: at most MAX_MAPS names, each as its slot holds it. Add takes the
// selected names that fit and tells the operator how many did not.
#pragma once

#include "framework/core/ListBox.h"
#include "framework/qt/PropertySheet.h"

class mapflags : public fw::PropertyPage {
 public:
  mapflags();

  // Selected entries handled per click of Add or Delete.
  static constexpr int kMaxSelected = 128;

  fw::ListBox m_listCurrentMaps;    // 1072, the rotation in its order
  fw::ListBox m_listAvailableMaps;  // 1071, sorted by the list
  int m_nRandomMaps = 1;            // radios 1067/1068, disabled

  bool OnCmdMsg(fw::Notify code, int id) override;

  void OnAddMaps();
  void OnDeleteMaps();
  void OnSelectMaps();

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;

 private:
  // Puts the entries of "Current Map List" (never more than MAX_MAPS) into
  // g_mapList.
  void WriteRotation();

  static const fw::MessageEntry<mapflags> kMessageMap[];
};
