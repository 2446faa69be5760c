#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The host's content page, the base of the pages pushed over the tabs and
/// of its table pages. Where the page runs up under a see-through bar, the
/// page lays its own bar backdrop (`m_navBarBackdrop`, tag 100885) over the
/// part of its view that the bar covers.
HOST_PAGE(MMPageViewController, MMUIBaseViewController)
    Strong<MMNavBarBackdropView> m_navBarBackdrop;
};
