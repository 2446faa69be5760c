#pragma once

#include "host/chat/ChatViews.h"
#include "host/controllers/MMPageViewController.h"

/// A chat's info page: a background table under a search box over the
/// chat's records, its rows drawn on clearable containers.
HOST_PAGE(MMChatSideTableViewController, MMPageViewController)
    /// The search box over the records ("m_searchBar").
    MMChatRecordSearchBar* searchBar() const { return m_searchBar.get(); }

private:
    friend struct MMChatSideTableViewControllerImpl;

    Strong<MMChatRecordSearchBar> m_searchBar;
};
