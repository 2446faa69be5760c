#include "lustrine/hooks/loader/LSLiquidBar.h"

#include "lustrine/hooks/loader/LSStartupTesting.h"

extern "C" void LSRefreshLiquidBarForTopController() { LSCountStartupJob(LSStartupJob::LiquidBarRefresh); }
