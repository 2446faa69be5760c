/*
 * Builds a plain list with a strip of three tab buttons as its header. The buttons are kept in
 * m_tabButtons in the order of their titles, which is the order tabButton() counts in.
 */
#include "host/controllers/WCFinderHomeTabViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

struct WCFinderHomeTabViewControllerImpl {
    static void WCFinderHomeTabViewController_setupClass(Class cls);

static void FinderHome_build(MMUIBaseViewController* vc) {
    auto* self = page<WCFinderHomeTabViewController>(vc);
    // This must come first: the strip is handed to the table at the end without a null check.
    listPage(vc, "视频号", UITableView::class_(), UITableViewStylePlain, {{{"晨光日报"}, {"书页小站"}, {"山间小记"}}});
    // The tab strip is the list's header: the tabs' titles in the host's
    // quiet and strong colours.
    const CGFloat w = viewWidth(self);
    Strong<UIView> strip = UIView::make(CGRectMake(0, 0, w, 48));
    strip->setBackgroundColor(HostColor("BG_0"));
    const char* titles[] = {"推荐", "朋友", "关注"};
    for (size_t i = 0; i < 3; ++i) {
        Strong<UIButton> made = UIButton::buttonWithType(WCFinderTabButton::class_(), UIButtonTypeCustom);
        Strong<WCFinderTabButton> button(objc::as<WCFinderTabButton>(made.get()));
        // Three buttons of 80 make 240, so starting 120 left of the middle centres them. In a
        // width of 375 they begin at 67.5, 147.5 and 227.5.
        button->setFrame(CGRectMake(w / 2 - 120 + CGFloat(i) * 80, 4, 80, 40));
        button->setTitle(titles[i], UIControlStateNormal);
        button->setTitleColor(HostColor("FG_1"), UIControlStateNormal);
        button->setTitleColor(HostColor("FG_0"), UIControlStateSelected);
        // Only the first tab starts selected, which gives it the strong colour set for that state.
        button->setSelected(i == 0);
        strip->addSubview(button.get());
        self->m_tabButtons.push_back(button);
    }
    self->tableView()->setTableHeaderView(strip.get());
}
};

OBJC_CLASS_IMPL_WITH(WCFinderHomeTabViewController, MMUIBaseViewController, WCFinderHomeTabViewControllerImpl) {
    pageBuilders()[cls] = &FinderHome_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCFinderHomeTabViewController>);
}
