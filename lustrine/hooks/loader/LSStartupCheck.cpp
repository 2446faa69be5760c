#include "lustrine/hooks/loader/LSStartupCheck.h"

#include "lustrine/hooks/loader/LSStartupTesting.h"

extern "C" void LSDelayedStartupCheck() { LSCountStartupJob(LSStartupJob::DelayedStartupCheck); }
