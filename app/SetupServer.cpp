// "Setup Server": the "Server Settings" sheet. Stub until the sheet lands.
#include "app/brixutilDlg.h"

void CBrixutilDlg::OnSetupServer() {}
