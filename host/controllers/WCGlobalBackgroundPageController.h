#pragma once

#include "host/controllers/MMPageViewController.h"

/// The chat background page.
HOST_PAGE(WCGlobalBackgroundPageController, MMPageViewController) };
