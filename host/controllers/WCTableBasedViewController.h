#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// Favourites: a plain list of what was kept.
HOST_PAGE(WCTableBasedViewController, MMUIBaseViewController) };
