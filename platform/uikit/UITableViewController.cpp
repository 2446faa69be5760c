/*
 * Implements the table controller's methods as free functions and registers them by selector, so
 * calls from the header's wrappers reach them through runtime dispatch. The style recorded at init
 * is read only when loadView builds the table, so it has to be stored before the view loads.
 */
#include "platform/uikit/UITableViewController.h"

#include "platform/uikit/UIScreen.h"

struct UITableViewControllerImpl {
    static void UITableViewController_setupClass(Class cls);

using TVC = UITableViewController;

static Strong<NSObject> TVC_initWithStyle(TVC* self, SEL, NSInteger style) {
    self->m_tableStyle = static_cast<UITableViewStyle>(style);
    return objc::send<Strong<NSObject>>(self, SEL_("initWithNibName:bundle:"), static_cast<NSString*>(nullptr),
                                        static_cast<NSObject*>(nullptr));
}

static void TVC_loadView(TVC* self, SEL) {
    auto table = UITableView::make(UIScreen::mainScreen()->bounds(), self->m_tableStyle);
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    table->setDataSource(self);
    table->setDelegate(self);
    self->setView(table);
}

// Going through view() loads the view on first use, so this getter can run loadView.
static UITableView* TVC_tableView(TVC* self, SEL) { return objc::as<UITableView>(self->view()); }
// Does not itself make the controller the data source or delegate; loadView does that only for the
// table it builds.
static void TVC_setTableView(TVC* self, SEL, UITableView* table) { self->setView(table); }

static void TVC_viewWillAppear(TVC* self, SEL cmd, bool animated) {
    // Naming this class, not the object's own, keeps a subclass instance from dispatching back
    // here endlessly.
    objc::sendSuper<void>(self, TVC::class_(), cmd, animated);
    if (!self->m_clearsSelectionOnViewWillAppear) return;
    // viewIfLoaded avoids building a table merely to clear its selection.
    UITableView* table = objc::as<UITableView>(self->viewIfLoaded());
    if (!table) return;
    if (Strong<NSArray> selected = table->indexPathsForSelectedRows())
        for (const auto& o : *selected)
            if (auto* ip = objc::as<NSIndexPath>(o.get())) table->deselectRowAtIndexPath(ip, animated);
}
};

OBJC_CLASS_IMPL_WITH(UITableViewController, UIViewController, UITableViewControllerImpl) {
    objc::class_addMethod(cls, SEL_("initWithStyle:"), &TVC_initWithStyle);
    objc::class_addMethod(cls, SEL_("loadView"), &TVC_loadView);
    objc::class_addMethod(cls, SEL_("tableView"), &TVC_tableView);
    objc::class_addMethod(cls, SEL_("setTableView:"), &TVC_setTableView);
    objc::class_addMethod(cls, SEL_("viewWillAppear:"), &TVC_viewWillAppear);
}
