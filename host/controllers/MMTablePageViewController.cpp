/*
 * Gives pages made of one grouped table their builder, which installs an MMGroupedTableView with
 * the page itself as data source and delegate, so the rows come from the base page's table
 * answers.
 */
#include "host/controllers/MMTablePageViewController.h"

#include "host/controllers/HostPages.h"
#include "host/controllers/MMPageViewController.h"

using namespace host;

static void TablePage_build(MMUIBaseViewController* self) { self->installTable(MMGroupedTableView::class_(), UITableViewStyleGrouped); }
OBJC_CLASS_IMPL(MMTablePageViewController, MMPageViewController) {
    pageBuilders()[cls] = &TablePage_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMTablePageViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMTablePageViewController>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<MMTablePageViewController>);
}
