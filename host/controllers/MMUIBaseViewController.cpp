/*
 * Carries a page through its life: the content is built when the view loads, the navigation bar is
 * coloured as the page appears, and the table is answered from the sections held in m_rows. Page
 * classes put a build function into pageBuilders() during class setup, and viewDidLoad finds it by
 * class. Once installTable has made the controller data source and delegate, the table's questions
 * come back to the Base_ functions here. Bar colours are asked for by selector, so a page that
 * overrides a getter changes the bar without replacing updateNavigationBar.
 */
#include "host/controllers/MMUIBaseViewController.h"

#include "host/controllers/HostPages.h"

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UINavigationBar.h"

#include <map>

using namespace host;

// The map lives inside the function so that it is constructed on first use. Class setup code can
// therefore register a builder without depending on the order in which source files are
// initialised.
std::map<Class, PageBuilder>& host::pageBuilders() {
    static std::map<Class, PageBuilder> s_builders;
    return s_builders;
}

std::map<Class, PageBuilder>& host::rowMakers() {
    static std::map<Class, PageBuilder> s_makers;
    return s_makers;
}

namespace {

/// After a change of appearance: rows made again where a page has a row
/// maker, and the table asked for its cells anew, which draw their
/// pictures for the new appearance.
void remakeRows(MMUIBaseViewController* self) {
    // The walk starts at the object's runtime class and stops at the first class with a maker, so
    // a subclass's maker replaces its superclass's and the two never both run.
    for (Class c = objc::object_getClass(self); c; c = objc::class_getSuperclass(c)) {
        auto it = rowMakers().find(c);
        if (it == rowMakers().end()) continue;
        it->second(self);
        break;
    }
    // The reload comes after the maker, so the table reads the new rows. It also happens when no
    // class in the chain has a maker, since the cells still need to be drawn again.
    if (UITableView* table = self->tableView()) table->reloadData();
}

/// The content a page class builds in viewDidLoad (looked up along the
/// class chain, so a subclass without its own shows its superclass's).
void buildPage(MMUIBaseViewController* self) {
    // Only the nearest builder runs. A page whose superclass also has one, such as an account page
    // derived from a table page, must therefore build its whole content itself. With no builder in
    // the chain the view stays as it is.
    for (Class c = objc::object_getClass(self); c; c = objc::class_getSuperclass(c)) {
        auto it = pageBuilders().find(c);
        if (it != pageBuilders().end()) {
            it->second(self);
            return;
        }
    }
}

} // namespace

static Strong<UIColor> Base_navigationBarBackgroundColor(MMUIBaseViewController*, SEL) { return HostColor("Nav_BG"); }
static Strong<NSObject> Base_navigationBarBlurEffect(MMUIBaseViewController*, SEL) { return nullptr; }
static bool Base_showNavigationBarSepLine(MMUIBaseViewController*, SEL) { return false; }
static Strong<UIColor> Base_getForegroundColor(MMUIBaseViewController*, SEL) { return HostColor("FG_0"); }
static Strong<UIColor> Base_navigationTitleColor(MMUIBaseViewController*, SEL) { return HostColor("FG_0"); }
static Strong<UIColor> Base_getDefaultForegroundColor(MMUIBaseViewController*, SEL) { return HostColor("FG_0"); }
static UIStatusBarStyle Base_preferredStatusBarStyle(MMUIBaseViewController*, SEL) { return UIStatusBarStyleDefault; }

// Asks the page for its three colours and puts them on the bar of its navigation controller. The
// bar belongs to that controller and is shared by the pages on its stack, so each page has to
// colour it again when it appears. Without a navigation controller nothing happens.
static void Base_updateNavigationBar(MMUIBaseViewController* self, SEL) {
    UINavigationController* nav = self->navigationController();
    UINavigationBar* bar = nav ? nav->navigationBar() : nullptr;
    if (!bar) return;
    Strong<UIColor> background = objc::send<Strong<UIColor>>(self, SEL_("navigationBarBackgroundColor"));
    Strong<UIColor> title = objc::send<Strong<UIColor>>(self, SEL_("navigationTitleColor"));
    Strong<UIColor> tint = objc::send<Strong<UIColor>>(self, SEL_("getForegroundColor"));
    // The host's bars are opaque in the page's bar colour.
    bar->setTranslucent(false);
    bar->setBarTintColor(background.get());
    bar->setTintColor(tint.get());
    bar->setTitleTextAttributes(NSDictionary::fromPairs({{NSForegroundColorAttributeName, Strong<NSObject>(title.get())}}));
}
static void Base_onNavigationBarBackgroundColorChange(MMUIBaseViewController* self, SEL) {
    objc::send<void>(self, SEL_("updateNavigationBar"));
}
static void Base_restoreNavigationBarBkg(MMUIBaseViewController* self, SEL) { objc::send<void>(self, SEL_("updateNavigationBar")); }
// Clears only the bar's tint. The clear colour lasts until updateNavigationBar next runs, through
// restoreNavigationBarBkg, a change of appearance or the next viewWillAppear.
static void Base_removeNavigationBarBkg(MMUIBaseViewController* self, SEL) {
    UINavigationController* nav = self->navigationController();
    if (UINavigationBar* bar = nav ? nav->navigationBar() : nullptr) bar->setBarTintColor(UIColor::clearColor());
}
static void Base_viewDidLoad(MMUIBaseViewController* self) {
    self->view()->setBackgroundColor(HostColor("BG_0"));
    // A title given before loading is set ahead of the build, so a builder that sets a title of
    // its own has the last word.
    if (NSString* title = self->pageTitle()) self->setTitle(title);
    buildPage(self);
}
static void Base_viewWillAppear(MMUIBaseViewController* self, bool animated) {
    UINavigationController* nav = self->navigationController();
    // Only the page on top of the stack may show or hide the bar; a controller nested inside
    // another page leaves it alone. Comparing the states first avoids asking for a change that is
    // already in place.
    if (nav && nav->topViewController() == self && nav->isNavigationBarHidden() != self->navigationBarHidden()) {
        nav->setNavigationBarHidden(self->navigationBarHidden(), animated);
    }
    objc::send<void>(self, SEL_("updateNavigationBar"));
    // Rows may have changed while the page was covered, so the table reads them again at each
    // appearance.
    if (UITableView* table = self->tableView()) table->reloadData();
}
static void Base_traits(MMUIBaseViewController* self, UITraitCollection* previous) {
    // Trait changes also arrive for reasons such as a new size class. Bar and rows are redone only
    // when the interface style differs, and not when there is no previous collection to compare
    // with.
    if (previous && previous->userInterfaceStyle() != self->traitCollection()->userInterfaceStyle()) {
        objc::send<void>(self, SEL_("updateNavigationBar"));
        remakeRows(self);
    }
}

// The simple row model of list pages.
static NSInteger Base_numberOfSections(MMUIBaseViewController* self, SEL, UITableView*) { return NSInteger(self->rows().size()); }
static NSInteger Base_numberOfRows(MMUIBaseViewController* self, SEL, UITableView*, NSInteger section) {
    // The sign is tested before the cast, because a negative section turned into size_t would
    // become a huge number. An unknown section has no rows.
    return section >= 0 && size_t(section) < self->rows().size() ? NSInteger(self->rows()[size_t(section)].size()) : 0;
}
// Fills a reused or new settings cell from the row at the path. A path outside m_rows still
// returns a cell, as the table must be given one, but leaves its content untouched.
static Strong<UITableViewCell> Base_cellForRow(MMUIBaseViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("HostRow");
    if (!cell) cell = UITableViewCell::makeOfClass(MMSettingTableViewCell::class_(), UITableViewCellStyleDefault, "HostRow");
    const size_t s = size_t(path->section()), r = size_t(path->row());
    if (s < self->rows().size() && r < self->rows()[s].size()) {
        const HostRow& row = self->rows()[s][r];
        if (auto* c = objc::as<MMSettingTableViewCell>(cell.get())) {
            c->titleLabel()->setText(row.title);
            c->valueLabel()->setText(row.value);
            c->setIconSide(row.iconSide);
            // Contact rows (large pictures) open on a tap without an arrow.
            c->setAccessoryType(row.iconSide > 30 ? UITableViewCellAccessoryNone : UITableViewCellAccessoryDisclosureIndicator);
            // A picture set on the row wins over its icon name. Every branch assigns something,
            // even null, because a dequeued cell still carries the picture and dot of the row it
            // showed before.
            if (row.image) c->iconView()->setImage(row.image.get());
            else c->iconView()->setImage(row.icon.empty() ? nullptr : UIImage::imageNamed(row.icon));
            if (row.dot) c->dotView()->setBadgeValue(std::string_view());
            else c->dotView()->setBadgeValue(nullptr);
            c->setNeedsLayout();
        }
    }
    return cell;
}
// Uses the same limit of 30 as the accessory choice in Base_cellForRow, and the two must stay in
// step. An avatar of 48 points gives a row of 64 without an arrow; the default icon of 24 gives 56
// with one.
static CGFloat Base_heightForRow(MMUIBaseViewController* self, SEL, UITableView*, NSIndexPath* path) {
    const size_t s = size_t(path->section()), r = size_t(path->row());
    if (s < self->rows().size() && r < self->rows()[s].size() && self->rows()[s][r].iconSide > 30) return 64;
    return 56;
}
// The gap of 8 points separates a section from the one above it, so the first has none.
// WhiteCard_layout repeats these two numbers to find where a section's rows begin; change them
// together.
CGFloat host::Base_heightForHeader(MMUIBaseViewController*, SEL, UITableView*, NSInteger section) { return section == 0 ? 0 : 8; }
Strong<UIView> host::Base_viewForHeader(MMUIBaseViewController*, SEL, UITableView* table, NSInteger) {
    Strong<UIView> spacer = UIView::make(CGRectMake(0, 0, table->bounds().size.width, 8));
    spacer->setBackgroundColor(HostColor("BG_0"));
    return spacer;
}
CGFloat host::Base_heightForFooter(MMUIBaseViewController*, SEL, UITableView*, NSInteger) { return 0; }
Strong<UIView> host::Base_viewForFooter(MMUIBaseViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
// A tap only fades the highlight out; a page that opens something from a row supplies its own
// version of this method.
static void Base_didSelect(MMUIBaseViewController*, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, true);
}

OBJC_CLASS_IMPL(MMUIBaseViewController, UIViewController) {
    // These getters are registered as methods, not called directly, so that the sends in
    // Base_updateNavigationBar reach a subclass's version when there is one.
    HostAddMethod(cls, "navigationBarBackgroundColor", &Base_navigationBarBackgroundColor);
    HostAddMethod(cls, "navigationBarBlurEffect", &Base_navigationBarBlurEffect);
    HostAddMethod(cls, "showNavigationBarSepLine", &Base_showNavigationBarSepLine);
    HostAddMethod(cls, "getForegroundColor", &Base_getForegroundColor);
    HostAddMethod(cls, "navigationTitleColor", &Base_navigationTitleColor);
    HostAddMethod(cls, "getDefaultForegroundColor", &Base_getDefaultForegroundColor);
    override_(cls, "preferredStatusBarStyle", &Base_preferredStatusBarStyle);
    override_(cls, "viewSafeAreaInsetsDidChange", &afterSuper<MMUIBaseViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMUIBaseViewController, &fillTable<MMUIBaseViewController>>);
    override_(cls, "viewWillAppear:", &afterSuperBool<MMUIBaseViewController, &Base_viewWillAppear>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMUIBaseViewController>);
    override_(cls, "viewWillDisappear:", &afterSuperBool<MMUIBaseViewController>);
    HostAddMethod(cls, "onNavigationBarBackgroundColorChange", &Base_onNavigationBarBackgroundColorChange);
    HostAddMethod(cls, "updateNavigationBar", &Base_updateNavigationBar);
    HostAddMethod(cls, "restoreNavigationBarBkg", &Base_restoreNavigationBarBkg);
    HostAddMethod(cls, "removeNavigationBarBkg", &Base_removeNavigationBarBkg);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<MMUIBaseViewController, &Base_traits>);
    override_(cls, "viewDidLoad", &afterSuper<MMUIBaseViewController, &Base_viewDidLoad>);
    // The table finds its data source and delegate answers by these selectors. Pages with cells of
    // their own override tableView:cellForRowAtIndexPath: and keep the counts and heights from
    // here.
    HostAddMethod(cls, "numberOfSectionsInTableView:", &Base_numberOfSections);
    HostAddMethod(cls, "tableView:numberOfRowsInSection:", &Base_numberOfRows);
    HostAddMethod(cls, "tableView:cellForRowAtIndexPath:", &Base_cellForRow);
    HostAddMethod(cls, "tableView:heightForRowAtIndexPath:", &Base_heightForRow);
    HostAddMethod(cls, "tableView:heightForHeaderInSection:", &Base_heightForHeader);
    HostAddMethod(cls, "tableView:viewForHeaderInSection:", &Base_viewForHeader);
    HostAddMethod(cls, "tableView:heightForFooterInSection:", &Base_heightForFooter);
    HostAddMethod(cls, "tableView:viewForFooterInSection:", &Base_viewForFooter);
    HostAddMethod(cls, "tableView:didSelectRowAtIndexPath:", &Base_didSelect);
    // Makes the table reachable by name through the runtime, as well as through tableView().
    objc::class_addIvar(cls, "m_tableView", &MMUIBaseViewController::m_tableView);
}

// A null tableClass gives a plain UITableView. The frame is the view's bounds at the time of the
// call, and the autoresizing mask lets it follow later changes of size.
UITableView* MMUIBaseViewController::installTable(Class tableClass, UITableViewStyle style) {
    m_tableView = UITableView::makeOfClass(tableClass ? tableClass : UITableView::class_(), view()->bounds(), style);
    m_tableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_tableView->setBackgroundColor(HostColor("BG_0"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Index 0 puts the table beneath subviews the page already has, so they stay visible.
    view()->insertSubview(m_tableView.get(), 0);
    return m_tableView.get();
}
