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

namespace {

// Each box and the bit it shows and flips.
constexpr struct {
  int id;
  int bit;
} kFlagBoxes[4] = {
    {IDC_NO_HEALTH, 1}, {IDC_NO_POWERUPS, 2}, {IDC_INSTANT_POWERUPS, 4}, {IDC_NO_FALLING_DAMAGE, 8}};

}  // namespace

dmflags::dmflags() : fw::PropertyPage(IDD_DMFLAGS) {}

bool dmflags::OnCmdMsg(fw::Notify code, int id) {
  return fw::RouteMessage(*this, kMessageMap, code, id) || fw::PropertyPage::OnCmdMsg(code, id);
}

void dmflags::DoDataExchange(fw::DataExchange& dx) {
  fw::PropertyPage::DoDataExchange(dx);
  fw::DdxControl(dx, IDC_DMFLAGS_DISPLAY, m_display);
  fw::DdxCheck(dx, IDC_NO_HEALTH, m_bNoHealth);
  for (int i = 0; i < 4; ++i) fw::DdxControl(dx, kFlagBoxes[i].id, m_flagBoxes[i]);
  ShowDmFlags();  // on every exchange, both ways
}

void dmflags::ShowDmFlags() {
  std::snprintf(g_scratch, SCRATCH_LEN, "%ld", static_cast<long>(g_settings.nDmFlags));
  m_display.SetWindowText(g_scratch);
  // What the boxes show is what the server gets.
  for (int i = 0; i < 4; ++i) m_flagBoxes[i].SetCheck(g_settings.nDmFlags & kFlagBoxes[i].bit);
  m_bNoHealth = (g_settings.nDmFlags & 1) ? 1 : 0;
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
