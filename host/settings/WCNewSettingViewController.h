#pragma once

#include "host/controllers/MMTablePageViewController.h"
#include "host/settings/WCTableViewManager.h"

/// The newer Settings screen, a shorter list from the same table manager.
HOST_PAGE(WCNewSettingViewController, MMTablePageViewController)
    /// The table manager its rows come from ("m_tableViewMgr").
    WCTableViewManager* tableViewMgr() const { return m_tableViewMgr.get(); }

private:
    friend struct WCNewSettingViewControllerImpl;

    Strong<WCTableViewManager> m_tableViewMgr;
};
