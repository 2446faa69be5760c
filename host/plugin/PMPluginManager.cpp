#include "host/plugin/PMPluginManager.h"

#include "host/HostUI.h"

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UINavigationController.h"

#include <atomic>

namespace {

std::atomic<bool> s_registered{false};

} // namespace

// The registered bodies of the manager and of its page.
struct PMPluginManagerImpl {
static NSDictionary* entryAt(PMPluginManager* mgr, NSInteger row) {
    return mgr && row >= 0 && NSUInteger(row) < mgr->m_entries->count() ? dynamic_cast<NSDictionary*>(mgr->m_entries->objectAtIndex(NSUInteger(row)))
                                                                         : nullptr;
}

// --- the manager

static PMPluginManager* PM_sharedInstance(NSObject*, SEL) {
    static PMPluginManager* s_shared = objc::make<PMPluginManager>().leak();
    return s_shared;
}
static bool PM_register(PMPluginManager* self, SEL, NSString* title, NSString* version, NSString* controller) {
    if (HostIsEmpty(title) || HostIsEmpty(controller)) return false;
    for (NSObject* o : *self->m_entries) {
        auto* e = dynamic_cast<NSDictionary*>(o);
        auto* c = e ? dynamic_cast<NSString*>(e->objectForKey("controller")) : nullptr;
        if (c && c->isEqualToString(controller)) return false;
    }
    self->m_entries->addObject(NSDictionary::fromPairs({{"title", HostStr(title->view())},
                                                        {"version", HostStr(HostText(version))},
                                                        {"controller", HostStr(controller->view())}})
                                   );
    return true;
}
static NSArray* PM_entries(PMPluginManager* self, SEL) { return self->m_entries.get(); }

static void PM_setup(Class cls) {
    HostAddClassMethod(cls, "sharedInstance", &PM_sharedInstance);
    HostAddMethod(cls, "registerControllerWithTitle:version:controller:", &PM_register);
    HostAddMethod(cls, "registeredEntries", &PM_entries);
    objc::class_addIvar(cls, "m_entries", &PMPluginManager::m_entries);
}

// --- the page

static void PMList_viewDidLoad(PMPluginListViewController* self, SEL cmd) {
    objc::sendSuper<void>(self, PMPluginListViewController::class_(), cmd);
    self->setTitle("插件");
    self->m_tableView = UITableView::make(self->view()->bounds(), UITableViewStyleGrouped);
    self->m_tableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->m_tableView->setDataSource(self);
    self->m_tableView->setDelegate(self);
    self->view()->addSubview(self->m_tableView.get());
}
static void PMList_viewWillAppear(PMPluginListViewController* self, SEL cmd, bool animated) {
    objc::sendSuper<void>(self, PMPluginListViewController::class_(), cmd, animated);
    if (self->m_tableView) self->m_tableView->reloadData();
}
static NSInteger PMList_rows(PMPluginListViewController*, SEL, UITableView*, NSInteger) {
    return NSInteger(PMPluginManager::sharedInstance()->m_entries->count());
}
static Strong<UITableViewCell> PMList_cell(PMPluginListViewController*, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("PMEntry");
    if (!cell) cell = UITableViewCell::make(UITableViewCellStyleValue1, "PMEntry");
    if (NSDictionary* e = entryAt(PMPluginManager::sharedInstance(), path->row())) {
        cell->textLabel()->setText(dynamic_cast<NSString*>(e->objectForKey("title")));
        if (UILabel* detail = cell->detailTextLabel()) detail->setText(dynamic_cast<NSString*>(e->objectForKey("version")));
    }
    cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    return cell;
}
static void PMList_didSelect(PMPluginListViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, true);
    NSDictionary* e = entryAt(PMPluginManager::sharedInstance(), path->row());
    auto* name = e ? dynamic_cast<NSString*>(e->objectForKey("controller")) : nullptr;
    Class cls = name ? objc::objc_getClass(name->UTF8String()) : nullptr;
    Strong<UIViewController> vc = cls ? UIViewController::createOfClass(cls) : nullptr;
    if (vc && self->navigationController()) self->navigationController()->pushViewController(vc.get(), true);
}

static void PMList_setup(Class cls) {
    HostAddMethod(cls, "viewDidLoad", &PMList_viewDidLoad);
    HostAddMethod(cls, "viewWillAppear:", &PMList_viewWillAppear);
    HostAddMethod(cls, "tableView:numberOfRowsInSection:", &PMList_rows);
    HostAddMethod(cls, "tableView:cellForRowAtIndexPath:", &PMList_cell);
    HostAddMethod(cls, "tableView:didSelectRowAtIndexPath:", &PMList_didSelect);
}

};

Class PMPluginManager::class_() {
    static const Class s_cls = objc::registerNativeClass("PMPluginManager", NSObject::class_(),
                                                         &objc::detail::defaultFactory<PMPluginManager>, &PMPluginManagerImpl::PM_setup);
    return s_cls;
}

PMPluginManager* PMPluginManager::sharedInstance() { return objc::send<PMPluginManager*>(class_(), SEL_("sharedInstance")); }

Class PMPluginListViewController::class_() {
    static const Class s_cls = objc::registerNativeClass("PMPluginListViewController", UIViewController::class_(),
                                                         &objc::detail::defaultFactory<PMPluginListViewController>, &PMPluginManagerImpl::PMList_setup);
    return s_cls;
}

void HostRegisterPluginManager() {
    PMPluginManager::class_();
    PMPluginListViewController::class_();
    s_registered = true;
}

bool HostPluginManagerRegistered() { return s_registered; }
