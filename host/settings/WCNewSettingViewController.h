#pragma once

#include "host/controllers/MMTablePageViewController.h"
#include "host/settings/WCTableViewManager.h"

/// The newer Settings screen, a shorter list from the same table manager.
HOST_PAGE(WCNewSettingViewController, MMTablePageViewController)
    Strong<WCTableViewManager> m_tableViewMgr;
};
