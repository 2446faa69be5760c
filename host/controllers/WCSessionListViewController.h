#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The Chats tab: `_normalSessions` / `_topSessions` of the session manager.
HOST_PAGE(WCSessionListViewController, MMUIBaseViewController)
    /// The host's search bar in the table's header.
    MMSearchBarView* searchBar() const { return m_searchBar.get(); }

private:
    friend struct WCSessionListViewControllerImpl;

    Strong<UIView> m_searchContainer;
    Strong<MMSearchBarView> m_searchBar;
};
