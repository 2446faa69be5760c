#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// A white card page: personal information.
HOST_PAGE(MMWhiteCardPageViewController, MMUIBaseViewController) };
