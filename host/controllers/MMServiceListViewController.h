#pragma once

#include "host/controllers/MMPageViewController.h"

/// The services (wallet) page: the green entry card over titled sections:
/// the wallet's function rows, then the services as settings-style rows.
HOST_PAGE(MMServiceListViewController, MMPageViewController)
    /// The green entry card in the table's header.
    WCPayWalletEntryView* entryView() const { return m_entryView.get(); }
    const std::vector<std::string>& sectionTitles() const { return m_sectionTitles; }

private:
    friend struct MMServiceListViewControllerImpl;

    Strong<WCPayWalletEntryView> m_entryView;
    std::vector<std::string> m_sectionTitles;
};

/// The side of the service rows' icons, in points.
inline constexpr CGFloat kHostWalletServiceIconSide = 28;
