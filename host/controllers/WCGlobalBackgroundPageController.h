#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The chat background page.
HOST_PAGE(WCGlobalBackgroundPageController, MMUIBaseViewController) };
