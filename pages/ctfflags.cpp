/*
 * Exchanges the CTF page's grapple radios, capture limit and instagib box with its members, and
 * checks that the limit stays within 0..99.
 */
#include "pages/ctfflags.h"

#include "framework/qt/DataExchange.h"
#include "res/resource.h"

ctfflags::ctfflags() : fw::PropertyPage(IDD_CTFFLAGS) {}

void ctfflags::DoDataExchange(fw::DataExchange& dx) {
  fw::PropertyPage::DoDataExchange(dx);
  fw::DdxRadio(dx, IDC_GRAPPLE_NONE, m_nGrapple);
  fw::DdxText(dx, IDC_CAPTURE_LIMIT, m_nCaptureLimit);
  fw::DdvMinMaxInt(dx, m_nCaptureLimit, 0, 99);
  fw::DdxCheck(dx, IDC_INSTAGIB, m_bInstaGib);
}
