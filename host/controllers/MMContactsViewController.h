#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The Contacts tab: search bar, the fixed entries, then friends by initial
/// letter (section titles in `m_indexTitles`, also the table's index).
HOST_PAGE(MMContactsViewController, MMUIBaseViewController)
    Strong<UIView> m_searchContainer;
    Strong<MMSearchBarView> m_searchBar;
    Strong<UIView> m_indexView;
    std::vector<std::string> m_indexTitles;
};
