#include "host/controllers/MMPageViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

OBJC_CLASS_IMPL(MMPageViewController, MMUIBaseViewController) {
    override_(cls, "viewDidLoad", &afterSuper<MMPageViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<MMPageViewController>);
    override_(cls, "viewWillLayoutSubviews", &afterSuper<MMPageViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMPageViewController>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<MMPageViewController>);
}
