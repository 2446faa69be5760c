#include "host/controllers/WCSessionListViewController.h"

#include "host/chat/ChatControllers.h"
#include "host/controllers/HostPages.h"
#include "host/services/HostServices.h"

#include "platform/uikit/NSIndexPath.h"

using namespace host;

namespace {

MMSessionInfo* sessionAt(NSInteger row) {
    MMSessionMgr* mgr = HostSessionMgr();
    if (!mgr || row < 0) return nullptr;
    NSUInteger r = NSUInteger(row);
    NSMutableArray* top = mgr->topSessions();
    NSMutableArray* normal = mgr->normalSessions();
    const NSUInteger topCount = top ? top->count() : 0;
    if (r < topCount) return dynamic_cast<MMSessionInfo*>(top->objectAtIndex(r));
    r -= topCount;
    return normal && r < normal->count() ? dynamic_cast<MMSessionInfo*>(normal->objectAtIndex(r)) : nullptr;
}

NSInteger sessionCount() {
    MMSessionMgr* mgr = HostSessionMgr();
    if (!mgr) return 0;
    NSMutableArray* top = mgr->topSessions();
    NSMutableArray* normal = mgr->normalSessions();
    return NSInteger((top ? top->count() : 0) + (normal ? normal->count() : 0));
}

} // namespace

static void Sessions_build(MMUIBaseViewController* vc) {
    auto* self = page<WCSessionListViewController>(vc);
    self->setTitle("微信");
    UITableView* table = self->installTable(MMGroupedTableView::class_(), UITableViewStylePlain);
    table->setBackgroundColor(HostColor("BG_2"));
    table->setSeparatorInset(UIEdgeInsets{0, 76, 0, 0});
    self->m_searchContainer = searchHeader(viewWidth(self), self->m_searchBar);
    table->setTableHeaderView(self->m_searchContainer.get());
    setBarButton(self, "icons_outlined_addoutline");
}
static NSInteger Sessions_numberOfSections(WCSessionListViewController*, SEL, UITableView*) { return 2; }
static NSInteger Sessions_numberOfRows(WCSessionListViewController*, SEL, UITableView*, NSInteger section) {
    // Section 0 holds the host's entries above the chats (none in this build).
    return section == 1 ? sessionCount() : 0;
}
static CGFloat Sessions_heightForRow(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) { return kHostSessionRowHeight; }
static Strong<UITableViewCell> Sessions_cellForRow(WCSessionListViewController*, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("SessionCell");
    if (!cell) cell = UITableViewCell::makeOfClass(WCSessionTableViewCell::class_(), UITableViewCellStyleDefault, "SessionCell");
    if (auto* c = objc::as<WCSessionTableViewCell>(cell.get())) c->setSession(sessionAt(path->row()));
    return cell;
}
static void Sessions_didSelect(WCSessionListViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, false);
    MMSessionInfo* session = sessionAt(path->row());
    if (!session || !self->navigationController()) return;
    HostOpenChat(self->navigationController(), HostText(session->userName()));
}
static void Sessions_willBeginEditing(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) {}
static void Sessions_didEndEditing(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) {}
static void Sessions_commitEditing(WCSessionListViewController*, SEL, UITableView* table, NSInteger style, NSIndexPath* path) {
    if (style != UITableViewCellEditingStyleDelete) return;
    MMSessionMgr* mgr = HostSessionMgr();
    MMSessionInfo* session = sessionAt(path->row());
    if (!mgr || !session) return;
    for (NSMutableArray* list : {mgr->topSessions(), mgr->normalSessions()}) {
        if (list) list->removeObject(session);
    }
    table->reloadData();
}
static Strong<UISwipeActionsConfiguration> Sessions_leadingSwipe(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) {
    return nullptr;
}
static CGFloat Sessions_heightForHeader(WCSessionListViewController*, SEL, UITableView*, NSInteger) { return 0; }
static Strong<UIView> Sessions_viewForHeader(WCSessionListViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
static void Sessions_layout(WCSessionListViewController* self) {
    if (self->m_tableView) self->m_tableView->setFrame(self->view()->bounds());
}
OBJC_CLASS_IMPL(WCSessionListViewController, MMUIBaseViewController) {
    pageBuilders()[cls] = &Sessions_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCSessionListViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCSessionListViewController>);
    override_(cls, "numberOfSectionsInTableView:", &Sessions_numberOfSections);
    override_(cls, "tableView:numberOfRowsInSection:", &Sessions_numberOfRows);
    override_(cls, "tableView:heightForRowAtIndexPath:", &Sessions_heightForRow);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Sessions_cellForRow);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Sessions_didSelect);
    HostAddMethod(cls, "tableView:willBeginEditingRowAtIndexPath:", &Sessions_willBeginEditing);
    HostAddMethod(cls, "tableView:didEndEditingRowAtIndexPath:", &Sessions_didEndEditing);
    HostAddMethod(cls, "tableView:commitEditingStyle:forRowAtIndexPath:", &Sessions_commitEditing);
    HostAddMethod(cls, "tableView:leadingSwipeActionsConfigurationForRowAtIndexPath:", &Sessions_leadingSwipe);
    override_(cls, "tableView:heightForHeaderInSection:", &Sessions_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Sessions_viewForHeader);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCSessionListViewController, &Sessions_layout>);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCSessionListViewController>);
}
