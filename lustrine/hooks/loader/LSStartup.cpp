#include "lustrine/hooks/loader/LSStartup.h"

extern "C" void LSStartup() {}
