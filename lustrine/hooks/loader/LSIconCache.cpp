#include "lustrine/hooks/loader/LSIconCache.h"

#include "lustrine/hooks/loader/LSStartupTesting.h"

void LSClearIconCaches() { LSCountStartupJob(LSStartupJob::IconCachesCleared); }
