#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// Stickers: a grid of pictures.
HOST_PAGE(MMCollectionPageViewController, MMUIBaseViewController) Strong<UIScrollView> m_gridView; };
