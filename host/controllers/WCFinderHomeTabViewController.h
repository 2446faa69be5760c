#pragma once

#include "host/controllers/MMUIBaseViewController.h"

class WCFinderTabButton;

/// Channels, the home tab: a strip of tab buttons ("推荐", "朋友", "关注",
/// the first selected) over the list.
HOST_PAGE(WCFinderHomeTabViewController, MMUIBaseViewController)
    WCFinderTabButton* tabButton(size_t index) const { return index < m_tabButtons.size() ? m_tabButtons[index].get() : nullptr; }

private:
    friend struct WCFinderHomeTabViewControllerImpl;
    std::vector<Strong<WCFinderTabButton>> m_tabButtons;
};
