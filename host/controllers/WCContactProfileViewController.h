#pragma once

#include "host/controllers/MMPageViewController.h"

/// A contact's profile.
HOST_PAGE(WCContactProfileViewController, MMPageViewController)
    /// The contact the page shows ("m_contact"); set before it loads.
    void setContact(WCContact* contact) { m_contact = contact; }

private:
    friend struct WCContactProfileViewControllerImpl;

    Strong<WCContact> m_contact;
};
