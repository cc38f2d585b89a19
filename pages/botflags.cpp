#include "pages/botflags.h"

#include <algorithm>

#include "framework/qt/DataExchange.h"
#include "res/resource.h"

botflags::botflags() : fw::PropertyPage(IDD_BOTFLAGS) {}

void botflags::DoDataExchange(fw::DataExchange& dx) {
  fw::PropertyPage::DoDataExchange(dx);
  fw::DdxControl(dx, IDC_BOT_SKILL, m_slider);
  fw::DdxText(dx, IDC_BOT_NAME, m_strBotName);
  fw::DdvMaxChars(dx, m_strBotName, 15);
  fw::DdxRadio(dx, IDC_BOT_ON, m_nBotActive);
  fw::DdxRadio(dx, IDC_BOT_RED, m_nBotTeam);
  fw::DdxRadio(dx, IDC_BOT_OFFENSE, m_nBotPosition);
  fw::DdxText(dx, IDC_MIN_PLAYERS, m_nMinPlayers);
  fw::DdvMinMaxInt(dx, m_nMinPlayers, 0, 128);
}

bool botflags::OnInitDialog() {
  fw::PropertyPage::OnInitDialog();
  m_slider.SetRange(0, 4, false);
  m_slider.SetPos(m_nSkillPos);  // clamped to the nearer end
  return true;
}

void botflags::OnHScroll(int code, int pos, int sliderId) {
  // Only a move takes the thumb's position: the thumb standing where the
  // skill puts it (a skill outside 0..4 at the nearer end) leaves the skill
  // as it is, so opening the page, or a click or key that moves nothing,
  // changes no setting.
  if (sliderId == IDC_BOT_SKILL) {
    const int thumb = m_slider.GetPos();
    if (thumb != std::clamp(m_nSkillPos, 0, 4)) m_nSkillPos = thumb;
  }
  fw::PropertyPage::OnHScroll(code, pos, sliderId);
}
