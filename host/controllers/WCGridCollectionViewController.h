#pragma once

#include "host/controllers/MMPageViewController.h"

/// The card pack: a grid of cards.
HOST_PAGE(WCGridCollectionViewController, MMPageViewController)
    /// The scroll view of the grid, filling the page.
    UIScrollView* gridView() const { return m_gridView.get(); }

private:
    friend struct WCGridCollectionViewControllerImpl;

    Strong<UIScrollView> m_gridView;
};
