#include "lustrine/hooks/pages/LSWeUIColors.h"

#include "lustrine/hooks/loader/LSStartupTesting.h"
#include "lustrine/launch/LSLaunchImage.h"

void LSApplyWeUIColors() { LSCountStartupJob(LSStartupJob::WeUIColors); }

// The blocks live for the whole process, as global blocks do.
objc::Block<void()>* const LSApplyWeUIColorsBlock = objc::makeBlock<void()>([] { LSApplyWeUIColors(); }).leak();

objc::Block<void(NSNotification*)>* const LSRecordStyleOnBackgroundBlock =
    objc::makeBlock<void(NSNotification*)>([](NSNotification*) { LSRecordInterfaceStyle(); }).leak();
