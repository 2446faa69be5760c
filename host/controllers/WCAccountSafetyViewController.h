#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// Account and security.
HOST_PAGE(WCAccountSafetyViewController, MMUIBaseViewController) };
