#include "lustrine/hooks/loader/LSIconCache.h"

// The size-keyed icon caches are not built yet: there is nothing to empty.
void LSClearIconCaches() {}
