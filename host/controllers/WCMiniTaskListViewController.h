#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The recently used mini programs (Discover › 小程序): the host keeps its
/// own bar here, as on every page that hosts a mini program's content.
HOST_PAGE(WCMiniTaskListViewController, MMUIBaseViewController) };
