#pragma once

#include "host/controllers/MMPageViewController.h"

/// The services (wallet) page: the green entry card over titled sections:
/// the wallet's function rows, then the services as settings-style rows.
HOST_PAGE(MMServiceListViewController, MMPageViewController)
    Strong<WCPayWalletEntryView> m_entryView;
    std::vector<std::string> m_sectionTitles;
};

/// The side of the service rows' icons, in points.
inline constexpr CGFloat kHostWalletServiceIconSide = 28;
