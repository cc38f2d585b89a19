// "Players Stats": the log directory, then the statistics pass. Stub until
// the log-directory dialog lands.
#include "app/brixutilDlg.h"

void CBrixutilDlg::OnPlayersStats() {}
