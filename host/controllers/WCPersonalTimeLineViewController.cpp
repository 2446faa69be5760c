/*
 * Lists timeline posts in a plain table: the builder settles on a user name, momentRows turns the
 * matching items into rows, and listPage receives them as a single group.
 */
#include "host/controllers/WCPersonalTimeLineViewController.h"

#include "host/controllers/HostPages.h"
#include "host/services/HostServices.h"

using namespace host;

struct WCPersonalTimeLineViewControllerImpl {
    static void WCPersonalTimeLineViewController_setupClass(Class cls);

// One person's posts, one row each.
static std::vector<HostRow> momentRows(NSStringArg user) {
    std::vector<HostRow> posts;
    WCTimeLineMgr* mgr = HostTimeLineMgr();
    if (!mgr) return posts;
    // A nil user selects the whole timeline, not an empty one.
    Strong<NSArray> items = user.isNil() ? Strong<NSArray>(mgr->items()) : mgr->itemsForUser(user);
    for (NSObject* o : items) {
        // Entries of another class are skipped, so there can be fewer rows than items.
        auto* item = dynamic_cast<WCTimeLineItem*>(o);
        if (item) posts.push_back({HostText(item->m_nsContentDesc), "", HostText(item->m_nsLocation)});
    }
    return posts;
}

static void Album_build(MMUIBaseViewController* vc) {
    auto* self = page<WCPersonalTimeLineViewController>(vc);
    // A name that is already set is kept. This has to come before momentRows reads the member.
    if (!self->m_nsUsrName) self->m_nsUsrName = HostStr("wxid_b3n8q1w6");
    listPage(vc, "朋友圈", UITableView::class_(), UITableViewStylePlain, {momentRows(self->m_nsUsrName.get())});
}
};

OBJC_CLASS_IMPL_WITH(WCPersonalTimeLineViewController, MMUIBaseViewController, WCPersonalTimeLineViewControllerImpl) {
    pageBuilders()[cls] = &Album_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCPersonalTimeLineViewController, &fillTable<WCPersonalTimeLineViewController>>);
    objc::class_addIvar(cls, "m_nsUsrName", &WCPersonalTimeLineViewController::m_nsUsrName);
}
