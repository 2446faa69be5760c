#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The Moments timeline: the cover header over one section per post (the
/// post's head, its pictures, likes and comments), under a blurred top bar
/// (`m_effectView`) that shows as the cover scrolls away.
HOST_PAGE(WCTimeLineViewController, MMUIBaseViewController)
    /// The strip that holds the bar's blur ("m_effectView").
    WCTimeLineEffectContainerView* effectView() const { return m_effectView.get(); }

private:
    friend struct WCTimeLineViewControllerImpl;

    Strong<WCTimeLineHeaderView> m_headerView;
    Strong<WCTimeLineEffectContainerView> m_effectView;
    std::vector<Strong<UIButton>> m_barButtons;   // back, camera
    Strong<NSArray> m_items;
};
