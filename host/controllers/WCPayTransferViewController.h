#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// A transfer to a contact: while it is shown the host turns the swipe back
/// off, so that a half-typed amount is left only through the bar's button.
HOST_PAGE(WCPayTransferViewController, MMUIBaseViewController) };
