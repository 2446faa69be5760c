#pragma once

#include "host/controllers/MMPageViewController.h"

/// Account and security.
HOST_PAGE(WCAccountSafetyViewController, MMPageViewController) };
