/*
 * Draws a bar as a background view and a centred title inside a clear root view. The first
 * reloadView creates both, and later calls just colour the background again. The colour is asked
 * for by selector, so an override of navigationBarBackgroundColor decides it.
 */
#include "host/controllers/WCStoryFrontBarViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

struct WCStoryFrontBarViewControllerImpl {
    static void WCStoryFrontBarViewController_setupClass(Class cls);

static Strong<UIColor> StoryBar_navigationBarBackgroundColor(WCStoryFrontBarViewController*, SEL) { return HostColor("BG_2"); }
static void StoryBar_reloadView(WCStoryFrontBarViewController* self, SEL) {
    UIView* root = self->view();
    root->setBackgroundColor(UIColor::clearColor());
    // The background also marks whether the views were made, so a second call doesn't add another
    // title.
    if (!self->m_barBackgroundView) {
        self->m_barBackgroundView = UIView::make(root->bounds());
        self->m_barBackgroundView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        root->addSubview(self->m_barBackgroundView.get());
        self->m_titleLabel = host::label(17, HostColor("FG_0"), true);
        self->m_titleLabel->setText("状态");
        self->m_titleLabel->setTextAlignment(NSTextAlignmentCenter);
        // The title covers 47 to 91, which ends at the 91-point height that the front page gives
        // this bar.
        self->m_titleLabel->setFrame(CGRectMake(0, 47, root->bounds().size.width, 44));
        self->m_titleLabel->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        root->addSubview(self->m_titleLabel.get());
    }
    self->m_barBackgroundView->setBackgroundColor(objc::send<Strong<UIColor>>(self, SEL_("navigationBarBackgroundColor")));
}
};

OBJC_CLASS_IMPL_WITH(WCStoryFrontBarViewController, MMUIBaseViewController, WCStoryFrontBarViewControllerImpl) {
    override_(cls, "navigationBarBackgroundColor", &StoryBar_navigationBarBackgroundColor);
    HostAddMethod(cls, "reloadView", &StoryBar_reloadView);
    objc::class_addIvar(cls, "m_barBackgroundView", &WCStoryFrontBarViewController::m_barBackgroundView);
    // A second key for the same view, not a separate backdrop.
    objc::class_addIvar(cls, "_backdropView", &WCStoryFrontBarViewController::m_barBackgroundView);
}
