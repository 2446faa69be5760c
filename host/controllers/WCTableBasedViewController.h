#pragma once

#include "host/controllers/MMPageViewController.h"

/// Favourites: a plain list of what was kept.
HOST_PAGE(WCTableBasedViewController, MMPageViewController) };
