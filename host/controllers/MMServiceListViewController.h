#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The services (wallet) page: the green entry card over titled sections of
/// wallet function rows.
HOST_PAGE(MMServiceListViewController, MMUIBaseViewController)
    Strong<WCPayWalletEntryView> m_entryView;
    std::vector<std::string> m_sectionTitles;
};
