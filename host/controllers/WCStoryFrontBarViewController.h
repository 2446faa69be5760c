#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The bar over the story front page: a child controller whose view is the
/// page's top strip, painted by its background view ("backdropView") in the
/// bar colour, with the page's title.
HOST_PAGE(WCStoryFrontBarViewController, MMUIBaseViewController)
    UIView* backdropView() const { return m_barBackgroundView.get(); }

private:
    friend struct WCStoryFrontBarViewControllerImpl;

    Strong<UIView> m_barBackgroundView;
    Strong<UILabel> m_titleLabel;
};
