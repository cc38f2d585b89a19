#include "pages/dmflags.h"

#include <cstdio>

#include "framework/qt/DataExchange.h"
#include "res/resource.h"
#include "settings/Settings.h"

const fw::MessageEntry<dmflags> dmflags::kMessageMap[] = {
    {fw::kClicked, IDC_NO_HEALTH, &dmflags::OnNoHealth},
    {fw::kClicked, IDC_NO_POWERUPS, &dmflags::OnNoPowerups},
    {fw::kClicked, IDC_INSTANT_POWERUPS, &dmflags::OnInstantPowerups},
    {fw::kClicked, IDC_NO_FALLING_DAMAGE, &dmflags::OnNoFallingDamage},
};

dmflags::dmflags() : fw::PropertyPage(IDD_DMFLAGS) {}

bool dmflags::OnCmdMsg(fw::Notify code, int id) {
  return fw::RouteMessage(*this, kMessageMap, code, id) || fw::PropertyPage::OnCmdMsg(code, id);
}

void dmflags::DoDataExchange(fw::DataExchange& dx) {
  fw::PropertyPage::DoDataExchange(dx);
  fw::DdxControl(dx, IDC_DMFLAGS_DISPLAY, m_display);
  fw::DdxCheck(dx, IDC_NO_HEALTH, m_bNoHealth);
  ShowDmFlags();  // on every exchange, both ways
}

void dmflags::ShowDmFlags() {
  std::snprintf(g_scratch, SCRATCH_LEN, "%ld", static_cast<long>(g_settings.nDmFlags));
  m_display.SetWindowText(g_scratch);
}

void dmflags::OnNoHealth() { ToggleDmFlag(1); }
void dmflags::OnNoPowerups() { ToggleDmFlag(2); }
void dmflags::OnInstantPowerups() { ToggleDmFlag(4); }
void dmflags::OnNoFallingDamage() { ToggleDmFlag(8); }

void dmflags::ToggleDmFlag(int bit) {
  // Follows the bit in the settings, not the box: every click flips it.
  if (g_settings.nDmFlags & bit)
    g_settings.nDmFlags &= ~bit;
  else
    g_settings.nDmFlags |= bit;
  ShowDmFlags();
}
