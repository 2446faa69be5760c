#pragma once

#include "host/controllers/MMPageViewController.h"

/// Stickers: a grid of pictures.
HOST_PAGE(MMCollectionPageViewController, MMPageViewController)
    /// The scroll view of the grid, filling the page.
    UIScrollView* gridView() const { return m_gridView.get(); }

private:
    friend struct MMCollectionPageViewControllerImpl;

    Strong<UIScrollView> m_gridView;
};
