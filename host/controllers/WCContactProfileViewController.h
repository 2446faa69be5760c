#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// A contact's profile.
HOST_PAGE(WCContactProfileViewController, MMUIBaseViewController) Strong<WCContact> m_contact; };
