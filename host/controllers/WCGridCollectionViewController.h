#pragma once

#include "host/controllers/MMPageViewController.h"

/// The card pack: a grid of cards.
HOST_PAGE(WCGridCollectionViewController, MMPageViewController) Strong<UIScrollView> m_gridView; };
