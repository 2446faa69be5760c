#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The Contacts tab: search bar, the fixed entries (the last of them the
/// enterprise contacts, an enterprise item view), then friends by initial
/// letter (section titles in `m_indexTitles`, also the table's index).
/// The enterprise entry: its row in the first section and its title.
inline constexpr size_t kHostEnterpriseEntryRow = 5;
inline constexpr const char* kHostEnterpriseEntryTitle = "企业微信联系人";

HOST_PAGE(MMContactsViewController, MMUIBaseViewController)
private:
    friend struct MMContactsViewControllerImpl;

    Strong<UIView> m_searchContainer;
    Strong<MMSearchBarView> m_searchBar;
    Strong<UIView> m_indexView;
    std::vector<std::string> m_indexTitles;
};
