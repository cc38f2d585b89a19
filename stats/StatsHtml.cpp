// Placeholder until the page writer lands: the pass links against it.
#include "stats/StatsHtml.h"

std::FILE* g_htmlOut = nullptr;

void WriteStatsPages() {}
