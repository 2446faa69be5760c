#include "host/controllers/MMGroupChatListViewController.h"

#include "host/controllers/HostPages.h"
#include "host/services/HostServices.h"

using namespace host;

static void Groups_build(MMUIBaseViewController* vc) {
    std::vector<HostRow> groups;
    if (MMContactMgr* mgr = HostContactMgr()) {
        for (NSObject* o : mgr->allContacts()) {
            auto* c = dynamic_cast<WCContact*>(o);
            if (c && c->isChatroom()) groups.push_back({HostText(c->displayName()), "DefaultProfileHead_phone", ""});
        }
    }
    listPage(vc, "群聊", UITableView::class_(), UITableViewStylePlain, {groups});
}
OBJC_CLASS_IMPL(MMGroupChatListViewController, MMPageViewController) {
    pageBuilders()[cls] = &Groups_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMGroupChatListViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMGroupChatListViewController>);
}
