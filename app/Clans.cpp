/*
 * Builds the clans dialog and routes the home-page button click to OnHomePage through a one-entry
 * table.
 */
#include "app/Clans.h"

#include "res/resource.h"

const fw::MessageEntry<CClansDlg> CClansDlg::kMessageMap[] = {
    {fw::kClicked, IDC_HOME_PAGE, &CClansDlg::OnHomePage},
};

CClansDlg::CClansDlg(fw::Dialog* parent) : fw::Dialog(IDD_CLANS, parent) {}

bool CClansDlg::OnCmdMsg(fw::Notify code, int id) {
  // Anything the table does not handle falls through to fw::Dialog.
  return fw::RouteMessage(*this, kMessageMap, code, id) || fw::Dialog::OnCmdMsg(code, id);
}

void CClansDlg::OnHomePage() {}
