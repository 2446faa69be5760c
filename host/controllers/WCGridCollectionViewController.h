#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The card pack: a grid of cards.
HOST_PAGE(WCGridCollectionViewController, MMUIBaseViewController) Strong<UIScrollView> m_gridView; };
