#pragma once

#include "host/controllers/MMTablePageViewController.h"
#include "host/settings/WCTableViewManager.h"

/// General settings.
HOST_PAGE(WCGeneralSettingViewController, MMTablePageViewController)
    Strong<WCTableViewManager> m_tableViewMgr;
};
