#include "host/Host.h"

#include "host/assets/HostAssets.h"
#include "host/services/MMColorConfig.h"
#include "host/services/WCColorMgr.h"

void HostLoadModel() {
    HostRegisterAssets();
    // The colour file is read once; a later call keeps what was merged into
    // the table since.
    if (WCColorMgr::sharedInstance()->colorDic()->count() == 0) MMColorConfig::sharedConfig()->loadColorFromXML();
}
