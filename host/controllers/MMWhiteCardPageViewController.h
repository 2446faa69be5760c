#pragma once

#include "host/controllers/MMPageViewController.h"

/// A white card page: personal information.
HOST_PAGE(MMWhiteCardPageViewController, MMPageViewController) };
