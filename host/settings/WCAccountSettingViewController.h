#pragma once

#include "host/controllers/MMTablePageViewController.h"
#include "host/settings/WCTableViewManager.h"

/// Account and security settings.
HOST_PAGE(WCAccountSettingViewController, MMTablePageViewController)
    Strong<WCTableViewManager> m_tableViewMgr;
};
