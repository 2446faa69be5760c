#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The host's plain page, the base of its table pages.
HOST_PAGE(MMPageViewController, MMUIBaseViewController) };
