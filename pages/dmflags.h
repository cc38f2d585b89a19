// The "Death Match" page of the "Server Settings" sheet (template 130): shows
// g_settings.nDmFlags in decimal, and each of its four check boxes the tick
// of its bit (1, 2, 4 and 8) in that value. The boxes are disabled in the
// template; a click would flip its bit in g_settings at once. The page keeps
// no copy of the value.
#pragma once

#include "framework/qt/Controls.h"
#include "framework/qt/PropertySheet.h"

class dmflags : public fw::PropertyPage {
 public:
  dmflags();

  fw::EditCtrl m_display;  // 1035, shows g_settings.nDmFlags
  int m_bNoHealth = 0;     // box 1086 at the last exchange
  fw::ButtonCtrl m_flagBoxes[4];  // 1086..1089, the bits 1, 2, 4 and 8

  bool OnCmdMsg(fw::Notify code, int id) override;

  void OnNoHealth();
  void OnNoPowerups();
  void OnInstantPowerups();
  void OnNoFallingDamage();
  // Flips bit in g_settings.nDmFlags and shows the new value and ticks.
  void ToggleDmFlag(int bit);

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;

 private:
  // The value into 1035 and each bit's tick into its box.
  void ShowDmFlags();

  static const fw::MessageEntry<dmflags> kMessageMap[];
};
