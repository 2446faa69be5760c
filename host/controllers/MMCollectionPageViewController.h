#pragma once

#include "host/controllers/MMPageViewController.h"

/// Stickers: a grid of pictures.
HOST_PAGE(MMCollectionPageViewController, MMPageViewController) Strong<UIScrollView> m_gridView; };
