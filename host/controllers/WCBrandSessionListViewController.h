#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The official accounts list.
HOST_PAGE(WCBrandSessionListViewController, MMUIBaseViewController) };
