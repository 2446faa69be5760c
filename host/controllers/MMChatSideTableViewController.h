#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// A chat's info page.
HOST_PAGE(MMChatSideTableViewController, MMUIBaseViewController) };
