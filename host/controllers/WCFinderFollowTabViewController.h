#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// Channels, the accounts followed.
HOST_PAGE(WCFinderFollowTabViewController, MMUIBaseViewController) };
