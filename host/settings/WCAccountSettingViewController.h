#pragma once

#include "host/controllers/MMTablePageViewController.h"
#include "host/settings/WCTableViewManager.h"

/// Account and security settings.
HOST_PAGE(WCAccountSettingViewController, MMTablePageViewController)
    /// The table manager its rows come from ("m_tableViewMgr").
    WCTableViewManager* tableViewMgr() const { return m_tableViewMgr.get(); }

private:
    friend struct WCAccountSettingViewControllerImpl;

    Strong<WCTableViewManager> m_tableViewMgr;
};
