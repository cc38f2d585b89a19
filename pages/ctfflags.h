// The capture-the-flag page "BRIX" of the "Server Settings" sheet (template
// 129): grapple type, capture limit and instagib. The sheet adds it for the
// two CTF game types only; its members are filled and read back by the
// sheet's owner whether or not the page is shown.
#pragma once

#include "framework/qt/PropertySheet.h"

class ctfflags : public fw::PropertyPage {
 public:
  ctfflags();

  int m_nGrapple = 0;       // 0 None, 1 On-Hand, 2 Off-Hand (radios 1005..1007)
  int m_nCaptureLimit = 0;  // 0..99
  int m_bInstaGib = 0;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
};
