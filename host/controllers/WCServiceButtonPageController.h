#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// Money: a column of large buttons.
HOST_PAGE(WCServiceButtonPageController, MMUIBaseViewController) };
