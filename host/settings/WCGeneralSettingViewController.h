#pragma once

#include "host/controllers/MMTablePageViewController.h"
#include "host/settings/WCTableViewManager.h"

/// General settings.
HOST_PAGE(WCGeneralSettingViewController, MMTablePageViewController)
    /// The table manager its rows come from ("m_tableViewMgr").
    WCTableViewManager* tableViewMgr() const { return m_tableViewMgr.get(); }

private:
    friend struct WCGeneralSettingViewControllerImpl;

    Strong<WCTableViewManager> m_tableViewMgr;
};
