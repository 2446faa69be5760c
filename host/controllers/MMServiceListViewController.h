#pragma once

#include "host/controllers/MMPageViewController.h"

/// The services (wallet) page: the green entry card over titled sections of
/// wallet function rows.
HOST_PAGE(MMServiceListViewController, MMPageViewController)
    Strong<WCPayWalletEntryView> m_entryView;
    std::vector<std::string> m_sectionTitles;
};
