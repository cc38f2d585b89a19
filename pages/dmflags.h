// The "Death Match" page of the "Server Settings" sheet (template 130): shows
// g_settings.nDmFlags in decimal. Its four check boxes (disabled in the
// template) would each flip one of the bits 1, 2, 4 and 8 in g_settings at
// once; the page keeps no copy of the value.
#pragma once

#include "framework/qt/Controls.h"
#include "framework/qt/PropertySheet.h"

class dmflags : public fw::PropertyPage {
 public:
  dmflags();

  fw::EditCtrl m_display;  // 1035, shows g_settings.nDmFlags
  int m_bNoHealth = 0;     // box 1086 at the last exchange

  bool OnCmdMsg(fw::Notify code, int id) override;

  void OnNoHealth();
  void OnNoPowerups();
  void OnInstantPowerups();
  void OnNoFallingDamage();
  // Flips bit in g_settings.nDmFlags and shows the new value.
  void ToggleDmFlag(int bit);

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;

 private:
  void ShowDmFlags();

  static const fw::MessageEntry<dmflags> kMessageMap[];
};
