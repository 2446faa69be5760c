#pragma once

#include "host/views/HostCells.h"

/// Hosts the in-app banner.
class MMInAppNotifyViewController : public UIViewController {
    OBJC_CLASS(MMInAppNotifyViewController)
public:
    MMInAppNotifyViewController() = default;

private:
    friend struct MMInAppNotifyViewControllerImpl;

    Strong<MMInAppNotifyBannerView> m_msgPushNotifyView;
};
