#pragma once

#include "host/controllers/MMTablePageViewController.h"
#include "host/settings/WCTableViewManager.h"

/// The Settings screen: rows from its table manager `m_tableViewMgr`.
HOST_PAGE(WCSettingViewController, MMTablePageViewController)
    void reloadTableData() { objc::send<void>(this, SEL_("reloadTableData")); }
    /// The table manager its rows come from ("m_tableViewMgr").
    WCTableViewManager* tableViewMgr() const { return m_tableViewMgr.get(); }

private:
    friend struct WCSettingViewControllerImpl;

    Strong<WCTableViewManager> m_tableViewMgr;
};
