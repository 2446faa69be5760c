#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The host's content page, the base of the pages pushed over the tabs and
/// of its table pages. Where the page runs up under a see-through bar, the
/// page lays its own bar backdrop (`m_navBarBackdrop`, tag 100885) over the
/// part of its view that the bar covers.
HOST_PAGE(MMPageViewController, MMUIBaseViewController)
    /// How far the navigation bar reaches into the page's view: nothing
    /// while the page starts below an opaque bar, the bar and the status bar
    /// while the page runs up under a see-through one. Pages without a
    /// scroll view lay their content out below it.
    CGFloat barOverlap();

private:
    friend struct MMPageViewControllerImpl;

    Strong<MMNavBarBackdropView> m_navBarBackdrop;
};
