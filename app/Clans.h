// The clans dialog (template 143): lists and buttons without behaviour.
// Command 32776 opens it; nothing in the program sends that command.
#pragma once

#include "framework/qt/Dialog.h"

class CClansDlg : public fw::Dialog {
 public:
  explicit CClansDlg(fw::Dialog* parent = nullptr);
  bool OnCmdMsg(fw::Notify code, int id) override;

 protected:
  void OnHomePage();

 private:
  static const fw::MessageEntry<CClansDlg> kMessageMap[];
};
