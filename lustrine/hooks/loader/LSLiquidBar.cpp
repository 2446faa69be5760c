#include "lustrine/hooks/loader/LSLiquidBar.h"

// The glass bars are not laid yet: a chat screen keeps the host's own bars.
extern "C" void LSRefreshLiquidBarForTopController() {}

void LSApplyLiquidNavigationBar(UIViewController* /*controller*/) {}

void LSApplyLiquidInputBar(UIViewController* /*controller*/) {}
