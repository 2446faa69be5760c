/*
 * Feeds a table of chats from the two arrays of the session manager and keeps no copy of its own:
 * row counts, cells, taps, swipes and deletion each look the array up again by section. An index
 * path is turned into a session by sessionAt, which answers null for a row that is out of range. A
 * removal has to reach the array first and the table second, as the delete handler does.
 */
#include "host/controllers/WCSessionListViewController.h"

#include "host/chat/ChatControllers.h"
#include "host/controllers/HostPages.h"
#include "host/services/HostServices.h"
#include "host/views/HostMenus.h"

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UISwipeActionsConfiguration.h"

using namespace host;

namespace {

// The list's sections: the host's entries above the chats (none in this
// build), the pinned chats, then the others.
constexpr NSInteger kEntriesSection = 0;
constexpr NSInteger kTopSection = 1;
constexpr NSInteger kNormalSection = 2;

// Null stands for both a missing session manager and a section without an array, such as the
// entries section. The callers treat it as an empty list.
NSMutableArray* sessionsOf(NSInteger section) {
    MMSessionMgr* mgr = HostSessionMgr();
    if (!mgr) return nullptr;
    if (section == kTopSection) return mgr->topSessions();
    if (section == kNormalSection) return mgr->normalSessions();
    return nullptr;
}

// The row is checked against the array's current count, so a path that has gone stale gives null
// instead of an index past the end. With 3 chats, row 2 is the last one found and row 3 gives
// null. An object of another class gives null as well.
MMSessionInfo* sessionAt(NSIndexPath* path) {
    NSMutableArray* list = path ? sessionsOf(path->section()) : nullptr;
    if (!list || path->row() < 0 || NSUInteger(path->row()) >= list->count()) return nullptr;
    return dynamic_cast<MMSessionInfo*>(list->objectAtIndex(NSUInteger(path->row())));
}

} // namespace

struct WCSessionListViewControllerImpl {
    static void WCSessionListViewController_setupClass(Class cls);

static void Sessions_build(MMUIBaseViewController* vc) {
    auto* self = page<WCSessionListViewController>(vc);
    self->setTitle("微信");
    UITableView* table = self->installTable(MMGroupedTableView::class_(), UITableViewStylePlain);
    table->setBackgroundColor(HostColor("BG_2"));
    // Separators start 76 points from the left edge and run to the right edge.
    table->setSeparatorInset(UIEdgeInsets{0, 76, 0, 0});
    self->m_searchContainer = searchHeader(viewWidth(self), self->m_searchBar);
    table->setTableHeaderView(self->m_searchContainer.get());
    // Has to run before the right bar item is read below, because the tap target is attached to
    // that item's custom view. If the item is missing or its view isn't a button, no target is
    // attached.
    setBarButton(self, "icons_outlined_addoutline");
    // The bar's "+" opens the "+" menu under it.
    UIBarButtonItem* plus = self->navigationItem()->rightBarButtonItem();
    if (auto* button = plus ? objc::as<UIButton>(plus->customView()) : nullptr)
        button->addTarget(self, SEL_("onPlusButtonTapped:"), UIControlEventTouchUpInside);
}
static void Sessions_onPlusButtonTapped(WCSessionListViewController* self, SEL, NSObject*) { HostShowPlusMenu(self); }
// Has to agree with the section constants 0 to 2 above. The entries section is counted although it
// has no rows, otherwise the chats' section numbers would shift.
static NSInteger Sessions_numberOfSections(WCSessionListViewController*, SEL, UITableView*) { return 3; }
static NSInteger Sessions_numberOfRows(WCSessionListViewController*, SEL, UITableView*, NSInteger section) {
    if (section == kEntriesSection) return 0;
    NSMutableArray* list = sessionsOf(section);
    return list ? NSInteger(list->count()) : 0;
}
static CGFloat Sessions_heightForRow(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) { return kHostSessionRowHeight; }
// Takes a used cell if the table has one and makes a new one otherwise. The session is set in both
// cases, since a reused cell last served another row.
static Strong<UITableViewCell> Sessions_cellForRow(WCSessionListViewController*, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("SessionCell");
    if (!cell) cell = UITableViewCell::makeOfClass(WCSessionTableViewCell::class_(), UITableViewCellStyleDefault, "SessionCell");
    if (auto* c = objc::as<WCSessionTableViewCell>(cell.get())) c->setSession(sessionAt(path));
    return cell;
}
// The chat is opened by its user name, not by the session object. A path without a session, or a
// page outside a navigation controller, only loses its highlight.
static void Sessions_didSelect(WCSessionListViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, false);
    MMSessionInfo* session = sessionAt(path);
    if (!session || !self->navigationController()) return;
    HostOpenChat(self->navigationController(), HostText(session->userName()));
}
static void Sessions_willBeginEditing(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) {}
static void Sessions_didEndEditing(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) {}
/// A deleted chat leaves its list and its row goes in place; the rows
/// around it keep their cells.
static void Sessions_commitEditing(WCSessionListViewController*, SEL, UITableView* table, NSInteger style, NSIndexPath* path) {
    if (style != UITableViewCellEditingStyleDelete) return;
    NSMutableArray* list = path ? sessionsOf(path->section()) : nullptr;
    // A session found here also proves that the row is within the array, so the removal below can
    // use it as an index.
    MMSessionInfo* session = sessionAt(path);
    if (!list || !session) return;
    // The array has to shrink before the table is told. The table asks for the row count again
    // during the deletion and expects it to match: with 5 chats and one deleted, the count must
    // already be 4.
    list->removeObjectAtIndex(NSUInteger(path->row()));
    table->deleteRowsAtIndexPaths(NSArray::arrayWithObject(path), UITableViewRowAnimationAutomatic);
}
/// From the left: mark the chat read or unread.
static Strong<UISwipeActionsConfiguration> Sessions_leadingSwipe(WCSessionListViewController*, SEL, UITableView* table, NSIndexPath* path) {
    // Held strongly because the action's handler runs later, when the array may already have let
    // go of the session.
    Strong<MMSessionInfo> session = sessionAt(path);
    if (!session) return nullptr;
    // Read once, so that the button's title and its effect agree even if the count changes while
    // the swipe is open. A chat with 5 unread messages offers "标为已读" and goes to 0; one with 0
    // offers "标为未读" and goes to 1.
    const bool unread = session->m_uUnReadCount > 0;
    // The handler doesn't keep the table alive. If the table is gone by then, the count is still
    // changed and just the reload is skipped.
    Weak<UITableView> weakTable = table;
    Strong<NSIndexPath> at = path;
    Strong<UIContextualAction> action = UIContextualAction::contextualActionWithStyle(
        UIContextualActionStyleNormal, unread ? "标为已读" : "标为未读",
        [session, unread, weakTable, at](UIContextualAction*, UIView*, UIContextualActionCompletion* completion) {
            session->m_uUnReadCount = unread ? 0 : 1;
            if (Strong<UITableView> t = weakTable.lock()) t->reloadRowsAtIndexPaths(NSArray::arrayWithObject(at.get()), UITableViewRowAnimationNone);
            // Reports the action as done, which lets the table close the swiped row.
            if (completion) (*completion)(true);
        });
    Strong<UIColor> blue = HostColor("Link");
    action->setBackgroundColor(blue.get());
    return UISwipeActionsConfiguration::configurationWithActions({action});
}
static CGFloat Sessions_heightForHeader(WCSessionListViewController*, SEL, UITableView*, NSInteger) { return 0; }
static Strong<UIView> Sessions_viewForHeader(WCSessionListViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
// Runs after the superclass's layout and gives the table the full bounds; the check covers a
// layout pass that comes before the table is installed.
static void Sessions_layout(WCSessionListViewController* self) {
    if (self->tableView()) self->tableView()->setFrame(self->view()->bounds());
}
};

OBJC_CLASS_IMPL_WITH(WCSessionListViewController, MMUIBaseViewController, WCSessionListViewControllerImpl) {
    pageBuilders()[cls] = &Sessions_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCSessionListViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCSessionListViewController>);
    override_(cls, "numberOfSectionsInTableView:", &Sessions_numberOfSections);
    override_(cls, "tableView:numberOfRowsInSection:", &Sessions_numberOfRows);
    override_(cls, "tableView:heightForRowAtIndexPath:", &Sessions_heightForRow);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Sessions_cellForRow);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Sessions_didSelect);
    // The string has to equal the selector passed to addTarget in Sessions_build, as the button
    // and this function are connected by that name alone.
    HostAddMethod(cls, "onPlusButtonTapped:", &Sessions_onPlusButtonTapped);
    HostAddMethod(cls, "tableView:willBeginEditingRowAtIndexPath:", &Sessions_willBeginEditing);
    HostAddMethod(cls, "tableView:didEndEditingRowAtIndexPath:", &Sessions_didEndEditing);
    HostAddMethod(cls, "tableView:commitEditingStyle:forRowAtIndexPath:", &Sessions_commitEditing);
    HostAddMethod(cls, "tableView:leadingSwipeActionsConfigurationForRowAtIndexPath:", &Sessions_leadingSwipe);
    override_(cls, "tableView:heightForHeaderInSection:", &Sessions_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Sessions_viewForHeader);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCSessionListViewController, &Sessions_layout>);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCSessionListViewController>);
}
