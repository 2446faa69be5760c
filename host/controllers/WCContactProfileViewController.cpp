/*
 * Shows one contact's details in four sections and ties the navigation bar's opacity to how far
 * the table has scrolled. The contact is held by the page, so the builder can read it even if the
 * caller has let it go.
 */
#include "host/controllers/WCContactProfileViewController.h"

#include "host/controllers/HostPages.h"
#include "host/services/HostServices.h"

#include "platform/uikit/UINavigationBar.h"

#include <algorithm>

using namespace host;

struct WCContactProfileViewControllerImpl {
    static void WCContactProfileViewController_setupClass(Class cls);

static void Profile_build(MMUIBaseViewController* vc) {
    auto* self = page<WCContactProfileViewController>(vc);
    // A contact given through setContact before loading is kept; the lookup only fills an empty
    // field. If it finds nothing, the page is built with empty texts.
    if (!self->m_contact && HostContactMgr()) self->m_contact = HostContactMgr()->contactByName("wxid_a7k2m9q4");
    WCContact* c = self->m_contact.get();
    listPage(vc, "", UITableView::class_(), UITableViewStyleGrouped,
             {{{c ? HostText(c->displayName()) : "", "DefaultProfileHead_phone", c ? HostText(c->m_nsRegion) : ""}},
              {{"朋友资料"}, {"朋友权限"}}, {{"朋友圈", "", c ? HostText(c->m_nsSignature) : ""}}, {{"发消息"}, {"音视频通话"}}});
}
// The bar fades in as the header scrolls away; leaving the page restores it.
static void Profile_layout(WCContactProfileViewController* self) {
    fillTable<WCContactProfileViewController>(self);
    UINavigationController* nav = self->navigationController();
    if (UINavigationBar* bar = nav ? nav->navigationBar() : nullptr; bar && self->tableView()) {
        // The bar is fully faded in after 100 points: an offset of 50 gives 0.5, and 250 is held
        // at 1. Pulling the list down makes the offset negative, which is held at 0.
        bar->setAlpha(std::clamp<CGFloat>(self->tableView()->contentOffset().y / 100.0, 0, 1));
    }
}
static void Profile_leaving(WCContactProfileViewController* self, bool) {
    UINavigationController* nav = self->navigationController();
    // The bar is shared with the other pages on the stack, so a partly faded value left here would
    // carry over to the next one.
    if (UINavigationBar* bar = nav ? nav->navigationBar() : nullptr) bar->setAlpha(1);
}
};

OBJC_CLASS_IMPL_WITH(WCContactProfileViewController, MMPageViewController, WCContactProfileViewControllerImpl) {
    pageBuilders()[cls] = &Profile_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCContactProfileViewController, &Profile_layout>);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCContactProfileViewController, &Profile_leaving>);
    objc::class_addIvar(cls, "m_contact", &WCContactProfileViewController::m_contact);
}
