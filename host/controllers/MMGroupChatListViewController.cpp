/*
 * Lists the group chats found among the contact manager's contacts in a plain table with one
 * section. The page builder collects them into rows when it runs, and the cell method later reads
 * those rows back by section and row, so it never goes to the contacts itself. Without a contact
 * manager the section is simply empty.
 */
#include "host/controllers/MMGroupChatListViewController.h"

#include "host/controllers/HostPages.h"
#include "host/services/HostServices.h"

#include "platform/uikit/NSIndexPath.h"

using namespace host;

static void Groups_build(MMUIBaseViewController* vc) {
    std::vector<HostRow> groups;
    if (MMContactMgr* mgr = HostContactMgr()) {
        for (NSObject* o : mgr->allContacts()) {
            // The cast drops objects that are no `WCContact`, and `isChatroom()` then drops the
            // single contacts.
            auto* c = dynamic_cast<WCContact*>(o);
            if (c && c->isChatroom()) groups.push_back({HostText(c->displayName()), "DefaultProfileHead_phone", ""});
        }
    }
    listPage(vc, "群聊", UITableView::class_(), UITableViewStylePlain, {groups});
    // The rows draw their own lines.
    vc->tableView()->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
}
// One group a row: its picture and name over the row's own separator line.
static Strong<UITableViewCell> Groups_cellForRow(MMGroupChatListViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("GroupRow");
    if (!cell) cell = UITableViewCell::makeOfClass(MMSeparatorTableViewCell::class_(), UITableViewCellStyleDefault, "GroupRow");
    const size_t s = size_t(path->section()), r = size_t(path->row());
    // The casts turn a negative section or row into a huge number, so these two upper bounds
    // reject it as well. The section is tested first because the second test indexes with it.
    if (s < self->rows().size() && r < self->rows()[s].size()) {
        const HostRow& row = self->rows()[s][r];
        cell->textLabel()->setText(row.title);
        const Strong<UITraitCollection> traits = self->traitCollection();
        cell->imageView()->setImage(tile("icons_outlined_contacts", "Brand", traits.get(), 36));
    }
    return cell;
}
OBJC_CLASS_IMPL(MMGroupChatListViewController, MMPageViewController) {
    pageBuilders()[cls] = &Groups_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMGroupChatListViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMGroupChatListViewController>);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Groups_cellForRow);
}
