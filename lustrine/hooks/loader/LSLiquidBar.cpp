#include "lustrine/hooks/loader/LSLiquidBar.h"

#include "lustrine/hooks/loader/LSStartupTesting.h"

extern "C" void LSRefreshLiquidBarForTopController() { LSCountStartupJob(LSStartupJob::LiquidBarRefresh); }

// The glass bars are not laid yet: a chat screen keeps the host's own bars.
void LSApplyLiquidNavigationBar(UIViewController* /*controller*/) {}

void LSApplyLiquidInputBar(UIViewController* /*controller*/) {}
