/*
 * Builds the settings sheet by adding its pages as tabs in a fixed order; the caption comes either
 * as text or as a string-table id.
 */
#include "pages/Properties.h"

#include "framework/core/Template.h"
#include "settings/Settings.h"

CProperties::CProperties(const char* caption, fw::Dialog* parent, unsigned startPage)
    : fw::PropertySheet(caption ? caption : "", parent, static_cast<int>(startPage)) {
  // Pages become tabs in the order of these calls, not in the order the members are declared.
  AddPage(&m_genflags);
  AddPage(&m_mapflags);
  AddPage(&m_dmflags);
  if (g_settings.nGameType == GAME_MOD_CTF || g_settings.nGameType == GAME_Q3_CTF) AddPage(&m_ctfflags);
  AddPage(&m_botflags);
}

CProperties::CProperties(unsigned captionId, fw::Dialog* parent, unsigned startPage)
    : fw::PropertySheet(fw::LoadResString(static_cast<int>(captionId)), parent, static_cast<int>(startPage)) {
  AddPage(&m_genflags);
  AddPage(&m_mapflags);
  AddPage(&m_dmflags);
  AddPage(&m_ctfflags);
  AddPage(&m_botflags);
}
