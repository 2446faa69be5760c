#pragma once

#include "host/controllers/MMPageViewController.h"

/// A page filled by one grouped table.
HOST_PAGE(MMTablePageViewController, MMPageViewController) };
