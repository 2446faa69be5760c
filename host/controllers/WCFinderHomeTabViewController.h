#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// Channels, the home tab.
HOST_PAGE(WCFinderHomeTabViewController, MMUIBaseViewController) };
