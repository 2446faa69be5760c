#include "host/controllers/WCStoryContactFrontViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

struct WCStoryContactFrontViewControllerImpl {
    static void WCStoryContactFrontViewController_setupClass(Class cls);

static void Story_build(MMUIBaseViewController* vc) {
    auto* self = page<WCStoryContactFrontViewController>(vc);
    listPage(vc, "", UITableView::class_(), UITableViewStylePlain, {{{"朋友的状态"}, {"最近"}}});
    objc::send<void>(self, SEL_("wrapFrontView"));
}
static void Story_wrapFrontView(WCStoryContactFrontViewController* self, SEL) {
    if (!self->m_frontView) {
        self->m_frontView = UIView::make(CGRectMake(0, 0, viewWidth(self), 200));
        self->m_frontView->setBackgroundColor(HostColor("BG_2"));
        if (self->m_tableView) self->m_tableView->setTableHeaderView(self->m_frontView.get());
    }
    objc::send<void>(self, SEL_("setupNoStoryView"));
    objc::send<void>(self, SEL_("setupTextStateView"));
}
static void Story_setupNoStoryView(WCStoryContactFrontViewController* self, SEL) {
    if (self->m_noStoryView) return;
    self->m_noStoryView = host::label(14, HostColor("FG_1"));
    objc::as<UILabel>(self->m_noStoryView.get())->setText("暂无朋友的状态");
    self->m_noStoryView->setFrame(CGRectMake(16, 80, viewWidth(self) - 32, 40));
    self->m_frontView->addSubview(self->m_noStoryView.get());
}
static void Story_setupTextStateView(WCStoryContactFrontViewController* self, SEL) {
    if (self->m_textStateView) return;
    self->m_textStateView = UIView::make(CGRectMake(16, 130, viewWidth(self) - 32, 50));
    self->m_textStateView->setBackgroundColor(HostColor("BG_1"));
    self->m_frontView->addSubview(self->m_textStateView.get());
}
};

OBJC_CLASS_IMPL_WITH(WCStoryContactFrontViewController, MMUIBaseViewController, WCStoryContactFrontViewControllerImpl) {
    pageBuilders()[cls] = &Story_build;
    HostAddMethod(cls, "wrapFrontView", &Story_wrapFrontView);
    HostAddMethod(cls, "setupNoStoryView", &Story_setupNoStoryView);
    HostAddMethod(cls, "setupTextStateView", &Story_setupTextStateView);
    override_(cls, "viewDidLoad", &afterSuper<WCStoryContactFrontViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCStoryContactFrontViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCStoryContactFrontViewController, &fillTable<WCStoryContactFrontViewController>>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCStoryContactFrontViewController>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCStoryContactFrontViewController>);
    objc::class_addIvar(cls, "m_frontView", &WCStoryContactFrontViewController::m_frontView);
    objc::class_addIvar(cls, "m_frontTableView", &WCStoryContactFrontViewController::m_tableView);
}
