#include "host/controllers/WCStoryFrontBarViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

struct WCStoryFrontBarViewControllerImpl {
    static void WCStoryFrontBarViewController_setupClass(Class cls);

static Strong<UIColor> StoryBar_navigationBarBackgroundColor(WCStoryFrontBarViewController*, SEL) { return HostColor("BG_2"); }
static void StoryBar_reloadView(WCStoryFrontBarViewController* self, SEL) {
    if (!self->m_barBackgroundView) {
        self->m_barBackgroundView = UIView::make(CGRectMake(0, 0, viewWidth(self), 91));
        self->view()->addSubview(self->m_barBackgroundView.get());
    }
    self->m_barBackgroundView->setBackgroundColor(objc::send<Strong<UIColor>>(self, SEL_("navigationBarBackgroundColor")));
}
};

OBJC_CLASS_IMPL_WITH(WCStoryFrontBarViewController, MMUIBaseViewController, WCStoryFrontBarViewControllerImpl) {
    override_(cls, "navigationBarBackgroundColor", &StoryBar_navigationBarBackgroundColor);
    HostAddMethod(cls, "reloadView", &StoryBar_reloadView);
    objc::class_addIvar(cls, "m_barBackgroundView", &WCStoryFrontBarViewController::m_barBackgroundView);
}
