#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The story / contact front page: a front table over a header view.
HOST_PAGE(WCStoryContactFrontViewController, MMUIBaseViewController)

private:
    friend struct WCStoryContactFrontViewControllerImpl;

    Strong<UIView> m_frontView, m_noStoryView, m_textStateView, m_tableBackgroundView;
};
