#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The bar over the story front page.
HOST_PAGE(WCStoryFrontBarViewController, MMUIBaseViewController)
private:
    friend struct WCStoryFrontBarViewControllerImpl;

    Strong<UIView> m_barBackgroundView;
};
