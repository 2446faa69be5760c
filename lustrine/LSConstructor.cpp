// The loadable library's constructor: the loader runs it when the host opens
// the library, before the first screen appears.
#include "lustrine/hooks/loader/LSStartup.h"

__attribute__((constructor)) static void LSLibraryLoaded() { LSStartup(); }
