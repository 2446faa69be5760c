#include "lustrine/themecenter/LSThemeFolderQueue.h"

OS_dispatch_queue* LSThemeFolderQueue() {
    static OS_dispatch_queue* const s_queue =
        dispatch_queue_create("com.lustrine.themefolder", DISPATCH_QUEUE_SERIAL).leak();
    return s_queue;
}
