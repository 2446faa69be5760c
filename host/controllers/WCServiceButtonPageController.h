#pragma once

#include "host/controllers/MMPageViewController.h"

/// Money: a column of large buttons.
HOST_PAGE(WCServiceButtonPageController, MMPageViewController) };
