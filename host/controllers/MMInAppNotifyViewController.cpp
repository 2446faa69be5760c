#include "host/controllers/MMInAppNotifyViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

struct MMInAppNotifyViewControllerImpl {
    static void MMInAppNotifyViewController_setupClass(Class cls);

static void Banner_relayoutUI(MMInAppNotifyViewController* self, SEL) {
    if (!self->m_msgPushNotifyView) {
        self->m_msgPushNotifyView = UIView::make<MMInAppNotifyBannerView>(CGRectMake(8, 54, 377, 72));
        self->view()->addSubview(self->m_msgPushNotifyView.get());
    }
    const CGFloat w = self->view()->bounds().size.width - 16;
    objc::send<void>(self->m_msgPushNotifyView.get(), SEL_("sizeToFitWidth:"), w);
    objc::send<void>(self->m_msgPushNotifyView.get(), SEL_("updateRoundCornerMask"));
}
static void Banner_didLayout(MMInAppNotifyViewController* self) { objc::send<void>(self, SEL_("relayoutUI")); }
static MMInAppNotifyBannerView* Banner_view(MMInAppNotifyViewController* self, SEL) { return self->m_msgPushNotifyView.get(); }
};

OBJC_CLASS_IMPL_WITH(MMInAppNotifyViewController, UIViewController, MMInAppNotifyViewControllerImpl) {
    HostAddMethod(cls, "relayoutUI", &Banner_relayoutUI);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMInAppNotifyViewController, &Banner_didLayout>);
    HostAddMethod(cls, "msgPushNotifyView", &Banner_view);
}
