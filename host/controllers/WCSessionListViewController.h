#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The Chats tab: `_normalSessions` / `_topSessions` of the session manager.
HOST_PAGE(WCSessionListViewController, MMUIBaseViewController)
    Strong<UIView> m_searchContainer;
    Strong<MMSearchBarView> m_searchBar;
};
