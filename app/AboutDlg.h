// The About box (template 100): texts, two bitmaps and OK.
#pragma once

#include "framework/qt/Dialog.h"

class CAboutDlg : public fw::Dialog {
 public:
  CAboutDlg();
};
