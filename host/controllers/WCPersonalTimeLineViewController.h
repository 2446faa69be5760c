#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// One person's Moments: their posts as a list.
HOST_PAGE(WCPersonalTimeLineViewController, MMUIBaseViewController)
private:
    friend struct WCPersonalTimeLineViewControllerImpl;

    Strong<NSString> m_nsUsrName;
};
