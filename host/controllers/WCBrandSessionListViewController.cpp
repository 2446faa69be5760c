/*
 * Lists the contacts of the brand type in one plain section, gathered from the contact manager
 * when the page is built.
 */
#include "host/controllers/WCBrandSessionListViewController.h"

#include "host/controllers/HostPages.h"
#include "host/services/HostServices.h"

using namespace host;

static void Brand_build(MMUIBaseViewController* vc) {
    std::vector<HostRow> brands;
    if (MMContactMgr* mgr = HostContactMgr()) {
        for (NSObject* o : mgr->allContacts()) {
            // The manager hands out plain objects, so anything that is not a WCContact becomes
            // null here and is skipped.
            auto* c = dynamic_cast<WCContact*>(o);
            if (c && c->m_uiType == WCContactTypeBrand) brands.push_back({HostText(c->displayName()), "DefaultProfileHead_phone", ""});
        }
    }
    // The brands are wrapped as a single section. With no manager or no matching contact that
    // section is simply empty.
    listPage(vc, "公众号", UITableView::class_(), UITableViewStylePlain, {brands});
}
OBJC_CLASS_IMPL(WCBrandSessionListViewController, MMUIBaseViewController) {
    pageBuilders()[cls] = &Brand_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCBrandSessionListViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCBrandSessionListViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCBrandSessionListViewController, &fillTable<WCBrandSessionListViewController>>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCBrandSessionListViewController>);
}
