#pragma once

#include "host/controllers/MMPageViewController.h"

/// A contact's profile.
HOST_PAGE(WCContactProfileViewController, MMPageViewController) Strong<WCContact> m_contact; };
