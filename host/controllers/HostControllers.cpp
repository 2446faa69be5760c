/*
 * Implements the app's pages as run-time classes over a shared base, MMUIBaseViewController. A
 * page class registers a build function in a map keyed by class; when the view loads, the base
 * walks up the class chain and runs the first one it finds, which sets the title, the rows in
 * m_rows and the table. The base then answers the table from m_rows, and pages with other content
 * override those answers. Each appearance on screen styles the shared navigation bar and reloads
 * the table, and a switch between light and dark does the same after making coloured rows again.
 */
#include "host/controllers/HostControllers.h"

#include "host/assets/HostAssets.h"
#include "host/services/HostServices.h"
#include "host/services/MMChatBackgroundMgr.h"

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSIndexPath.h"
#include "host/services/WCSVGImage.h"

#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UISearchBar.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <algorithm>
#include <cctype>
#include <map>

using host::afterSuper;
using host::afterSuperBool;
using host::afterSuperTraits;
using host::override_;

namespace {

using PageBuilder = void (*)(MMUIBaseViewController*);

// Maps a page class to the function that fills its view. As a function-local static the map is
// built on first use, so a class registration can write to it however early it runs.
std::map<Class, PageBuilder>& builders() {
    static std::map<Class, PageBuilder> s_builders;
    return s_builders;
}

/// Pages whose rows carry icons drawn in the page's colours: they make
/// their rows again when the appearance changes.
std::map<Class, PageBuilder>& rowMakers() {
    // Kept apart from builders() because a builder also installs a table, a header or a bar
    // button. Running it again for new rows would add those views a second time.
    static std::map<Class, PageBuilder> s_makers;
    return s_makers;
}

/// After a change of appearance: rows made again where a page has a row
/// maker, and the table asked for its cells anew, which draw their
/// pictures for the new appearance.
void remakeRows(MMUIBaseViewController* self) {
    // The search starts at the object's own class and ends at the nearest class with a row maker,
    // so at most one maker runs. Pages without one go straight to the reload.
    for (Class c = objc::object_getClass(self); c; c = objc::class_getSuperclass(c)) {
        auto it = rowMakers().find(c);
        if (it == rowMakers().end()) continue;
        it->second(self);
        break;
    }
    // Comes after the row maker, so the counts and cells the table asks for belong to the new
    // m_rows. There is no table on pages such as the sticker grid, hence the test.
    if (self->m_tableView) self->m_tableView->reloadData();
}

/// The content a page class builds in viewDidLoad (looked up along the
/// class chain, so a subclass without its own shows its superclass's).
void buildPage(MMUIBaseViewController* self) {
    // The walk ends at the first match, so a page's own builder replaces its ancestor's and does
    // not add to it: WCSettingViewController runs Settings_build, not the TablePage_build of its
    // superclass. A page with no builder along its chain keeps the bare view.
    for (Class c = objc::object_getClass(self); c; c = objc::class_getSuperclass(c)) {
        auto it = builders().find(c);
        if (it != builders().end()) {
            it->second(self);
            return;
        }
    }
}

// An unchecked cast. It holds because a builder is registered under the class it casts to, so
// buildPage hands it objects of that class or of a subclass. Registering a builder under another
// class would make the cast undefined.
template <class C>
C* page(MMUIBaseViewController* vc) {
    return static_cast<C*>(vc);
}


// Builders call this while the view is being loaded, so they get the width of that moment. Views
// that must follow a later change need an autoresizing mask or a frame set again in a layout
// function.
CGFloat viewWidth(UIViewController* vc) { return vc->view()->bounds().size.width; }

// A template, so that a page can name it with its own type as the function that runs after super's
// viewDidLayoutSubviews. Pages without a table pass through unchanged.
template <class C>
void fillTable(C* self) {
    if (self->m_tableView) self->m_tableView->setFrame(self->view()->bounds());
}

/// A host icon glyph in one of the WeUI colours, for an appearance.
Strong<UIImage> glyph(std::string_view name, const char* colorName, UITraitCollection* traits, CGFloat side = 24) {
    // The named colour is resolved to a fixed one first, as the glyph is drawn in it. The image
    // therefore does not follow a later change of appearance; the pages that use it register a row
    // maker to draw it again.
    Strong<UIColor> color = HostColor(colorName)->resolvedColorWithTraitCollection(traits);
    return WCSVGImage::imageNamed(name, CGSizeMake(side, side), color.get());
}

/// A white glyph on a rounded tile of a WeUI colour, as the contacts
/// entries show; drawn for the current appearance.
Strong<UIImage> tile(std::string_view name, const char* colorName, UITraitCollection* traits, CGFloat side = 40) {
    // The mark takes 60% of the side and a margin of 20% centres it: on a 40-point tile it is 24
    // points wide and starts at 8, leaving 8 on the far side.
    Strong<UIImage> mark = WCSVGImage::imageNamed(name, CGSizeMake(side * 0.6, side * 0.6), UIColor::whiteColor());
    Strong<UIColor> fill = HostColor(colorName)->resolvedColorWithTraitCollection(traits);
    auto renderer = UIGraphicsImageRenderer::initWithSize(CGSizeMake(side, side));
    // The lambda borrows mark, fill and side by reference. That is sound because the renderer runs
    // it before imageWithActions returns, while those locals still exist.
    return renderer->imageWithActions([&](UIGraphicsImageRendererContext* ctx) {
        // The fill has to come before the mark, or it would cover it. A glyph that is not found
        // leaves the coloured tile alone.
        CGContextSetFillColorWithColor(ctx->CGContext(), fill->CGColor());
        CGContextFillRect(ctx->CGContext(), CGRectMake(0, 0, side, side));
        if (mark) mark->drawInRect(CGRectMake(side * 0.2, side * 0.2, side * 0.6, side * 0.6));
    });
}

/// The round "+" and add-friend buttons of the tab pages' bars: a host bar
/// button showing a glyph in the bar's foreground colour.
void setBarButton(UIViewController* vc, std::string_view glyphName) {
    Strong<UIButton> button = UIButton::buttonWithType(MMBarButton::class_(), UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 40, 40));
    // The colour given here does not reach the screen: the template mode set below keeps only the
    // image's shape, which the button's tint then paints. A glyph that is not found leaves the
    // button without a picture.
    Strong<UIImage> image = WCSVGImage::imageNamed(glyphName, CGSizeMake(24, 24), HostColor("FG_0").get());
    // Drawn in the bar's tint, so it follows the appearance.
    button->setImage(image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate).get() : nullptr, UIControlStateNormal);
    button->setTintColor(HostColor("FG_0").get());
    vc->navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(button.get()).get());
}

/// The search box at the top of the host's lists: the host's search bar
/// view inside a system UISearchBar, in a container that is the table's
/// header.
Strong<UIView> searchHeader(CGFloat width, Strong<MMSearchBarView>& searchBar) {
    Strong<UIView> container = UIView::make(CGRectMake(0, 0, width, 56));
    container->setBackgroundColor(HostColor("BG_0").get());
    // The width passed in is only the width at build time. The container, the system bar and the
    // host's bar all have a flexible width, so the three stretch together when the table does.
    container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    Strong<UISearchBar> system = UIView::make<UISearchBar>(container->bounds());
    system->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    system->setPlaceholder("搜索");
    system->setBackgroundColor(HostColor("BG_0").get());
    container->addSubview(system.get());
    // Handed back through the reference while the container is the return value, so the page can
    // hold both. The host's bar covers the whole system bar and grows with it in both directions.
    searchBar = UIView::make<MMSearchBarView>(system->bounds());
    searchBar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    system->addSubview(searchBar.get());
    // The selector must stay spelled as it is here, since a message is found by its exact name.
    objc::send<void>(searchBar.get(), SEL_("initContanerView"));
    objc::send<void>(searchBar.get(), SEL_("setUnactiveStyle"));
    return container;
}

} // namespace

// --- MMUIBaseViewController

static Strong<UIColor> Base_navigationBarBackgroundColor(MMUIBaseViewController*, SEL) { return HostColor("Nav_BG"); }
// Nil stands for no blur, which fits the opaque bar that updateNavigationBar sets up.
static Strong<NSObject> Base_navigationBarBlurEffect(MMUIBaseViewController*, SEL) { return nullptr; }
static bool Base_showNavigationBarSepLine(MMUIBaseViewController*, SEL) { return false; }
static Strong<UIColor> Base_getForegroundColor(MMUIBaseViewController*, SEL) { return HostColor("FG_0"); }
static Strong<UIColor> Base_navigationTitleColor(MMUIBaseViewController*, SEL) { return HostColor("FG_0"); }
static Strong<UIColor> Base_getDefaultForegroundColor(MMUIBaseViewController*, SEL) { return HostColor("FG_0"); }
static UIStatusBarStyle Base_preferredStatusBarStyle(MMUIBaseViewController*, SEL) { return UIStatusBarStyleDefault; }

// The bar belongs to the navigation controller and is shared by the pages on its stack, so a page
// has to put its own colours on whenever it comes up. A page outside a navigation controller has
// no bar to style and returns early.
static void Base_updateNavigationBar(MMUIBaseViewController* self, SEL) {
    UINavigationController* nav = self->navigationController();
    UINavigationBar* bar = nav ? nav->navigationBar() : nullptr;
    if (!bar) return;
    // Asked for by message and not by a direct call, so a class that overrides one getter changes
    // the bar without an update method of its own. WCStoryFrontBarViewController does so: it
    // answers BG_2 for the background and keeps the base's title and tint.
    Strong<UIColor> background = objc::send<Strong<UIColor>>(self, SEL_("navigationBarBackgroundColor"));
    Strong<UIColor> title = objc::send<Strong<UIColor>>(self, SEL_("navigationTitleColor"));
    Strong<UIColor> tint = objc::send<Strong<UIColor>>(self, SEL_("getForegroundColor"));
    // The host's bars are opaque in the page's bar colour.
    bar->setTranslucent(false);
    bar->setBarTintColor(background.get());
    bar->setTintColor(tint.get());
    bar->setTitleTextAttributes(NSDictionary::fromPairs({{NSForegroundColorAttributeName, Strong<NSObject>(title.get())}}).get());
}
// Sends updateNavigationBar by message, so a page that replaces that method has its own version
// run here too.
static void Base_onNavigationBarBackgroundColorChange(MMUIBaseViewController* self, SEL) {
    objc::send<void>(self, SEL_("updateNavigationBar"));
}
// Undoes removeNavigationBarBkg by styling the whole bar again from the getters, so no earlier
// colour has to be remembered.
static void Base_restoreNavigationBarBkg(MMUIBaseViewController* self, SEL) { objc::send<void>(self, SEL_("updateNavigationBar")); }
// Clears the bar's background tint only; title and buttons keep their colours. The effect lasts
// until the next updateNavigationBar, at the latest when a page next appears.
static void Base_removeNavigationBarBkg(MMUIBaseViewController* self, SEL) {
    UINavigationController* nav = self->navigationController();
    if (UINavigationBar* bar = nav ? nav->navigationBar() : nullptr) bar->setBarTintColor(UIColor::clearColor());
}
static void Base_viewDidLoad(MMUIBaseViewController* self) {
    self->view()->setBackgroundColor(HostColor("BG_0").get());
    // Comes before the builder, so a builder that sets a title of its own has the last word and
    // m_pageTitle serves the pages whose builder sets none.
    if (self->m_pageTitle) self->setTitle(self->m_pageTitle);
    buildPage(self);
}
static void Base_viewWillAppear(MMUIBaseViewController* self, bool animated) {
    UINavigationController* nav = self->navigationController();
    // Only the page on top of the stack may switch the bar, so one shown inside another controller
    // leaves it alone, and an unchanged state starts no needless animation. Builders set
    // m_navigationBarHidden while the view loads, which is before this runs for the first time.
    if (nav && nav->topViewController() == self && nav->isNavigationBarHidden() != self->m_navigationBarHidden) {
        nav->setNavigationBarHidden(self->m_navigationBarHidden, animated);
    }
    objc::send<void>(self, SEL_("updateNavigationBar"));
    // A page may come back after its data changed under another page, as the session list does
    // after a chat, so the cells are asked for again at each appearance.
    if (self->m_tableView) self->m_tableView->reloadData();
}
static void Base_traits(MMUIBaseViewController* self, UITraitCollection* previous) {
    // Trait changes of other kinds, such as a new size class, are ignored: only a switch between
    // light and dark calls for new pictures. Without a previous collection there is nothing to
    // compare, so nothing happens.
    if (previous && previous->userInterfaceStyle() != self->traitCollection()->userInterfaceStyle()) {
        objc::send<void>(self, SEL_("updateNavigationBar"));
        remakeRows(self);
    }
}

// The simple row model of list pages.
static NSInteger Base_numberOfSections(MMUIBaseViewController* self, SEL, UITableView*) { return NSInteger(self->m_rows.size()); }
static NSInteger Base_numberOfRows(MMUIBaseViewController* self, SEL, UITableView*, NSInteger section) {
    // A section outside the model has no rows, so the vector is not read past its end. The sign is
    // tested before the cast to an unsigned type, where -1 would become a huge number.
    return section >= 0 && size_t(section) < self->m_rows.size() ? NSInteger(self->m_rows[size_t(section)].size()) : 0;
}
static Strong<UITableViewCell> Base_cellForRow(MMUIBaseViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("HostRow");
    // Reuse pools belong to a table, so the one identifier can serve each page that relies on this
    // method without mixing their cells.
    if (!cell) cell = UITableViewCell::makeOfClass(MMSettingTableViewCell::class_(), UITableViewCellStyleDefault, "HostRow");
    const size_t s = size_t(path->section()), r = size_t(path->row());
    // A path outside the model still gets a cell, because the table requires one back; it is
    // merely not filled in.
    if (s < self->m_rows.size() && r < self->m_rows[s].size()) {
        const HostRow& row = self->m_rows[s][r];
        if (auto* c = objc::as<MMSettingTableViewCell>(cell.get())) {
            // A reused cell still holds another row's content, so title, value, arrow, picture and
            // dot are all written each time, the empty cases included. Setting a field only when
            // the row has a value would let the old one show through.
            c->m_titleLabel->setText(row.title);
            c->m_valueLabel->setText(row.value);
            c->m_iconSide = row.iconSide;
            // Contact rows (large pictures) open on a tap without an arrow.
            c->setAccessoryType(row.iconSide > 30 ? UITableViewCellAccessoryNone : UITableViewCellAccessoryDisclosureIndicator);
            // A picture made in advance wins over an icon name. With neither, the image is
            // cleared.
            if (row.image) c->m_iconView->setImage(row.image.get());
            else c->m_iconView->setImage(row.icon.empty() ? nullptr : UIImage::imageNamed(row.icon).get());
            // The nil branch is needed for reuse: a cell that once showed a row with a dot would
            // otherwise keep its badge.
            if (row.dot) c->m_dotView->setBadgeValue(std::string_view());
            else c->m_dotView->setBadgeValue(nullptr);
            // m_iconSide is a bare field, so writing it moves nothing by itself. The cell has to
            // lay out again to use the new size.
            c->setNeedsLayout();
        }
    }
    return cell;
}
static CGFloat Base_heightForRow(MMUIBaseViewController* self, SEL, UITableView*, NSIndexPath* path) {
    const size_t s = size_t(path->section()), r = size_t(path->row());
    // The limit of 30 is the same one that removes the arrow in Base_cellForRow. A contact with a
    // 40-point avatar gets a 64-point row and no arrow, an icon of 30 or less gets 56 points and
    // an arrow. Change both places together.
    if (s < self->m_rows.size() && r < self->m_rows[s].size() && self->m_rows[s][r].iconSide > 30) return 64;
    return 56;
}
// Sections are parted by an 8-point strip in the page's background colour. The first section has
// none, so the list starts at the table's top or right under its header view.
static CGFloat Base_heightForHeader(MMUIBaseViewController*, SEL, UITableView*, NSInteger section) { return section == 0 ? 0 : 8; }
static Strong<UIView> Base_viewForHeader(MMUIBaseViewController*, SEL, UITableView* table, NSInteger) {
    Strong<UIView> spacer = UIView::make(CGRectMake(0, 0, table->bounds().size.width, 8));
    spacer->setBackgroundColor(HostColor("BG_0").get());
    return spacer;
}
static CGFloat Base_heightForFooter(MMUIBaseViewController*, SEL, UITableView*, NSInteger) { return 0; }
static Strong<UIView> Base_viewForFooter(MMUIBaseViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
// The base only clears the highlight. Pages whose rows lead somewhere override this method and
// have to clear it themselves.
static void Base_didSelect(MMUIBaseViewController*, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, true);
}

// HostAddMethod puts in a method that is new at this level, override_ replaces one the superclass
// already answers. That is why the table methods are added here but overridden in the subclasses
// further down; a subclass adding a new one, such as an editing callback, uses HostAddMethod
// again.
OBJC_CLASS_IMPL(MMUIBaseViewController, UIViewController) {
    HostAddMethod(cls, "navigationBarBackgroundColor", &Base_navigationBarBackgroundColor);
    HostAddMethod(cls, "navigationBarBlurEffect", &Base_navigationBarBlurEffect);
    HostAddMethod(cls, "showNavigationBarSepLine", &Base_showNavigationBarSepLine);
    HostAddMethod(cls, "getForegroundColor", &Base_getForegroundColor);
    HostAddMethod(cls, "navigationTitleColor", &Base_navigationTitleColor);
    HostAddMethod(cls, "getDefaultForegroundColor", &Base_getDefaultForegroundColor);
    override_(cls, "preferredStatusBarStyle", &Base_preferredStatusBarStyle);
    // Given no function, such an override adds nothing to what super does, yet the class has an
    // implementation of its own for the selector.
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
    HostAddMethod(cls, "numberOfSectionsInTableView:", &Base_numberOfSections);
    HostAddMethod(cls, "tableView:numberOfRowsInSection:", &Base_numberOfRows);
    HostAddMethod(cls, "tableView:cellForRowAtIndexPath:", &Base_cellForRow);
    HostAddMethod(cls, "tableView:heightForRowAtIndexPath:", &Base_heightForRow);
    HostAddMethod(cls, "tableView:heightForHeaderInSection:", &Base_heightForHeader);
    HostAddMethod(cls, "tableView:viewForHeaderInSection:", &Base_viewForHeader);
    HostAddMethod(cls, "tableView:heightForFooterInSection:", &Base_heightForFooter);
    HostAddMethod(cls, "tableView:viewForFooterInSection:", &Base_viewForFooter);
    HostAddMethod(cls, "tableView:didSelectRowAtIndexPath:", &Base_didSelect);
    // The string is the name that run-time lookups use, and it need not match the member: the
    // story page registers its m_tableView as "m_frontTableView", WCTableBasedViewController as
    // "_tableView".
    objc::class_addIvar(cls, "m_tableView", &MMUIBaseViewController::m_tableView);
}

// Call it once per page, after the view exists: a second call would point m_tableView at the new
// table and leave the first one in the view. The returned pointer is borrowed; m_tableView keeps
// the table alive.
UITableView* MMUIBaseViewController::installTable(Class tableClass, UITableViewStyle style) {
    // Without a table class a plain UITableView is made.
    m_tableView = UITableView::makeOfClass(tableClass ? tableClass : UITableView::class_(), view()->bounds(), style);
    m_tableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_tableView->setBackgroundColor(HostColor("BG_0").get());
    // The page answers for the table itself, so the table methods registered on its class,
    // inherited or overridden, are what fill it. Taps and scrolling reach the page the same way.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Goes to the very bottom of the view, so anything a page has added before or adds later lies
    // over the table.
    view()->insertSubview(m_tableView.get(), 0);
    return m_tableView.get();
}

// --- base pages

OBJC_CLASS_IMPL(MMPageViewController, MMUIBaseViewController) {
    override_(cls, "viewDidLoad", &afterSuper<MMPageViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<MMPageViewController>);
    override_(cls, "viewWillLayoutSubviews", &afterSuper<MMPageViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMPageViewController>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<MMPageViewController>);
}

// The stock content of table pages: an empty grouped table. A subclass gets it only when it
// registers no builder of its own.
static void TablePage_build(MMUIBaseViewController* self) { self->installTable(MMGroupedTableView::class_(), UITableViewStyleGrouped); }
OBJC_CLASS_IMPL(MMTablePageViewController, MMPageViewController) {
    builders()[cls] = &TablePage_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMTablePageViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMTablePageViewController>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<MMTablePageViewController>);
}

// --- settings screens (table manager)

namespace {

// Builds a settings page from row titles, one inner list for each section. The rows go to a table
// manager held in m_tableViewMgr and not into m_rows, so C needs that member. The title also
// selects the action, so rewording a row here can change what it opens.
template <class C>
void buildSettings(MMUIBaseViewController* vc, std::initializer_list<std::initializer_list<const char*>> sections) {
    auto* self = page<C>(vc);
    self->installTable(MMGroupedTableView::class_(), UITableViewStyleGrouped);
    // The manager is made for the installed table, so installTable has to run first.
    self->m_tableViewMgr = WCTableViewManager::managerForTable(self->m_tableView.get());
    for (const auto& titles : sections) {
        Strong<WCTableViewSectionManager> section = WCTableViewSectionManager::defaultSection();
        for (const char* title : titles) {
            // Rows that open a screen of this build have their own action; the
            // account rows at the end act in place, without an arrow.
            const std::string_view t(title);
            // "通用" gives openGeneralSettings, while "聊天" matches none of the three and falls
            // through to onSettingRow. The target is the page itself, so each page class built
            // this way has to register all four selectors; a missing one would leave a row with an
            // action nobody answers.
            SEL action = t == "插件" ? SEL_("openPluginManager") : t == "通用" ? SEL_("openGeneralSettings")
                         : t == "账号与安全" ? SEL_("openAccountSettings") : SEL_("onSettingRow");
            const bool account = t == "切换账号" || t == "退出登录";
            // The two kinds of row share the same target and action and differ only in the cell
            // that is made.
            section->addCell((account ? WCTableViewCellManager::centerCell(action, self, title)
                                      : WCTableViewCellManager::normalCell(action, self, title, nullptr, 1))
                                 .get());
        }
        self->m_tableViewMgr->addSection(section.get());
    }
}

} // namespace

static void Settings_build(MMUIBaseViewController* vc) {
    vc->setTitle("设置");
    buildSettings<WCSettingViewController>(vc, {{"账号与安全"}, {"青少年模式", "关怀模式"}, {"消息通知", "聊天", "通用"},
                                                {"隐私", "朋友权限", "个人信息与权限"},
                                                {"关于微信", "帮助与反馈"}, {"插件"}, {"切换账号"}, {"退出登录"}});
}
static void Settings_reloadTableData(WCSettingViewController* self, SEL) {
    if (self->m_tableView) self->m_tableView->reloadData();
}
// The landing place for rows without a screen of their own. The action must exist on the page, or
// a tap would send it an unknown message.
static void Settings_onRow(MMUIBaseViewController*, SEL) {}
// Each target page gets its own instance of this template, which makes it a plain function that
// can be registered as a method. Each tap creates a new controller, so no state carries over from
// an earlier visit.
template <class C>
void Settings_push(MMUIBaseViewController* self, SEL) {
    if (UINavigationController* nav = self->navigationController()) nav->pushViewController(UIViewController::create<C>().get(), true);
}
// The outside plugin manager's list, when the plugin manager is installed.
static void Settings_openPluginManager(MMUIBaseViewController* self, SEL) {
    // Looked up by name at run time, so this code needs no link to the class. The lookup gives nil
    // when the class is not loaded, and the tap then has no effect.
    Class list = objc::objc_getClass("PMPluginListViewController");
    UINavigationController* nav = self->navigationController();
    if (!list || !nav) return;
    nav->pushViewController(UIViewController::createOfClass(list).get(), true);
}
// Goes through the message and not straight to the table, so an implementation that replaces
// reloadTableData is the one that runs at each appearance.
static void Settings_appeared(WCSettingViewController* self, bool) { objc::send<void>(self, SEL_("reloadTableData")); }
OBJC_CLASS_IMPL(WCSettingViewController, MMTablePageViewController) {
    builders()[cls] = &Settings_build;
    override_(cls, "viewDidLoad", &afterSuper<WCSettingViewController>);
    HostAddMethod(cls, "reloadTableData", &Settings_reloadTableData);
    HostAddMethod(cls, "onSettingRow", &Settings_onRow);
    HostAddMethod(cls, "openPluginManager", &Settings_openPluginManager);
    HostAddMethod(cls, "openGeneralSettings", &Settings_push<WCGeneralSettingViewController>);
    HostAddMethod(cls, "openAccountSettings", &Settings_push<WCAccountSettingViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCSettingViewController, &Settings_appeared>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCSettingViewController>);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCSettingViewController::m_tableViewMgr);
}

static void NewSettings_build(MMUIBaseViewController* vc) {
    vc->setTitle("设置");
    buildSettings<WCNewSettingViewController>(vc, {{"账号与安全"}, {"消息通知", "聊天", "通用"}, {"关于微信"}});
}
OBJC_CLASS_IMPL(WCNewSettingViewController, MMTablePageViewController) {
    builders()[cls] = &NewSettings_build;
    override_(cls, "viewDidAppear:", &afterSuperBool<WCNewSettingViewController>);
    override_(cls, "viewDidLoad", &afterSuper<WCNewSettingViewController>);
    HostAddMethod(cls, "onSettingRow", &Settings_onRow);
    HostAddMethod(cls, "openPluginManager", &Settings_openPluginManager);
    HostAddMethod(cls, "openGeneralSettings", &Settings_push<WCGeneralSettingViewController>);
    HostAddMethod(cls, "openAccountSettings", &Settings_push<WCAccountSettingViewController>);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCNewSettingViewController::m_tableViewMgr);
}
static void General_build(MMUIBaseViewController* vc) {
    vc->setTitle("通用");
    buildSettings<WCGeneralSettingViewController>(vc, {{"深色模式", "横屏模式"}, {"多语言", "字体大小"}, {"聊天背景", "存储空间"}});
}
OBJC_CLASS_IMPL(WCGeneralSettingViewController, MMTablePageViewController) {
    builders()[cls] = &General_build;
    HostAddMethod(cls, "onSettingRow", &Settings_onRow);
    HostAddMethod(cls, "openPluginManager", &Settings_openPluginManager);
    HostAddMethod(cls, "openGeneralSettings", &Settings_push<WCGeneralSettingViewController>);
    HostAddMethod(cls, "openAccountSettings", &Settings_push<WCAccountSettingViewController>);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCGeneralSettingViewController::m_tableViewMgr);
}
static void Account_build(MMUIBaseViewController* vc) {
    vc->setTitle("账号与安全");
    buildSettings<WCAccountSettingViewController>(vc, {{"微信号", "手机号"}, {"微信密码", "声音锁"}, {"应急联系人", "登录设备"}});
}
OBJC_CLASS_IMPL(WCAccountSettingViewController, MMTablePageViewController) {
    builders()[cls] = &Account_build;
    HostAddMethod(cls, "onSettingRow", &Settings_onRow);
    HostAddMethod(cls, "openPluginManager", &Settings_openPluginManager);
    HostAddMethod(cls, "openGeneralSettings", &Settings_push<WCGeneralSettingViewController>);
    HostAddMethod(cls, "openAccountSettings", &Settings_push<WCAccountSettingViewController>);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCAccountSettingViewController::m_tableViewMgr);
}

// --- the session list

namespace {

// Treats the top sessions and the normal ones as one list, the top ones first. With 3 top
// sessions, row 2 is the last of them and row 4 becomes index 1 of the normal list. Either list
// may be missing, and a row past the end gives nil, so callers must test the result. The pointer
// is borrowed from the list.
MMSessionInfo* sessionAt(NSInteger row) {
    MMSessionMgr* mgr = HostSessionMgr();
    if (!mgr || row < 0) return nullptr;
    NSUInteger r = NSUInteger(row);
    NSMutableArray* top = mgr->m_topSessions.get();
    NSMutableArray* normal = mgr->m_normalSessions.get();
    const NSUInteger topCount = top ? top->count() : 0;
    if (r < topCount) return dynamic_cast<MMSessionInfo*>(top->objectAtIndex(r));
    r -= topCount;
    return normal && r < normal->count() ? dynamic_cast<MMSessionInfo*>(normal->objectAtIndex(r)) : nullptr;
}

// Counts the same two lists that sessionAt reads. If the two functions disagreed, the table would
// ask for rows without a session or leave some out.
NSInteger sessionCount() {
    MMSessionMgr* mgr = HostSessionMgr();
    if (!mgr) return 0;
    return NSInteger((mgr->m_topSessions ? mgr->m_topSessions->count() : 0) + (mgr->m_normalSessions ? mgr->m_normalSessions->count() : 0));
}

} // namespace

static void Sessions_build(MMUIBaseViewController* vc) {
    auto* self = page<WCSessionListViewController>(vc);
    self->setTitle("微信");
    // m_rows stays empty on this page: its sections, rows and cells are answered straight from the
    // session manager, so a plain reload shows the current sessions.
    UITableView* table = self->installTable(MMGroupedTableView::class_(), UITableViewStylePlain);
    table->setBackgroundColor(HostColor("BG_2").get());
    table->setSeparatorInset(UIEdgeInsets{0, 76, 0, 0});
    self->m_searchContainer = searchHeader(viewWidth(self), self->m_searchBar);
    table->setTableHeaderView(self->m_searchContainer.get());
    setBarButton(self, "icons_outlined_addoutline");
}
// The chats are section 1. Section 0 has no rows, so sessionAt can work from the row number alone.
static NSInteger Sessions_numberOfSections(WCSessionListViewController*, SEL, UITableView*) { return 2; }
static NSInteger Sessions_numberOfRows(WCSessionListViewController*, SEL, UITableView*, NSInteger section) {
    // Section 0 holds the host's entries above the chats (none in this build).
    return section == 1 ? sessionCount() : 0;
}
// One height for all rows, so the table needs no look at the sessions to measure itself.
static CGFloat Sessions_heightForRow(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) { return kHostSessionRowHeight; }
static Strong<UITableViewCell> Sessions_cellForRow(WCSessionListViewController*, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("SessionCell");
    if (!cell) cell = UITableViewCell::makeOfClass(WCSessionTableViewCell::class_(), UITableViewCellStyleDefault, "SessionCell");
    // The session is looked up again for each cell and not stored with the page, so a changed
    // order shows after the next reload.
    if (auto* c = objc::as<WCSessionTableViewCell>(cell.get())) c->setSession(sessionAt(path->row()));
    return cell;
}
static void Sessions_didSelect(WCSessionListViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    // Cleared before the checks, so a tap that opens nothing does not leave the row highlighted.
    table->deselectRowAtIndexPath(path, false);
    MMSessionInfo* session = sessionAt(path->row());
    if (!session || !self->navigationController()) return;
    // The chat is opened by user name, so it does not depend on the session object or on its place
    // in the list.
    HostOpenChat(self->navigationController(), HostText(session->userName()));
}
static void Sessions_willBeginEditing(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) {}
static void Sessions_didEndEditing(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) {}
static void Sessions_commitEditing(WCSessionListViewController*, SEL, UITableView* table, NSInteger style, NSIndexPath* path) {
    // Other editing styles, such as insert, leave the sessions alone.
    if (style != UITableViewCellEditingStyleDelete) return;
    MMSessionMgr* mgr = HostSessionMgr();
    MMSessionInfo* session = sessionAt(path->row());
    if (!mgr || !session) return;
    for (NSMutableArray* list : {mgr->m_topSessions.get(), mgr->m_normalSessions.get()}) {
        if (list) list->removeObject(session);
    }
    table->reloadData();
}
static Strong<UISwipeActionsConfiguration> Sessions_leadingSwipe(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) {
    // With nil this page offers no swipe actions of its own on the leading side.
    return nullptr;
}
// Takes away the 8-point strip the base would put above section 1, which would show as a gap under
// the search box.
static CGFloat Sessions_heightForHeader(WCSessionListViewController*, SEL, UITableView*, NSInteger) { return 0; }
static Strong<UIView> Sessions_viewForHeader(WCSessionListViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
static void Sessions_layout(WCSessionListViewController* self) {
    if (self->m_tableView) self->m_tableView->setFrame(self->view()->bounds());
}
OBJC_CLASS_IMPL(WCSessionListViewController, MMUIBaseViewController) {
    builders()[cls] = &Sessions_build;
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

// --- list pages

namespace {

// The rows are stored before the table is installed, so the table finds a complete model whenever
// it first asks. sections comes in by value and is moved on, so a caller can hand over a temporary
// without a second copy.
void listPage(MMUIBaseViewController* vc, const char* title, Class tableClass, UITableViewStyle style,
              std::vector<std::vector<HostRow>> sections) {
    vc->setTitle(title);
    vc->m_rows = std::move(sections);
    vc->installTable(tableClass, style);
}

/// The index letter of a display name: its first Latin letter, or the
/// initial of the reading of its first Chinese character; "#" otherwise.
std::string indexLetter(const std::string& name) {
    if (name.empty()) return "#";
    // The byte is read as unsigned because std::isalpha is undefined for negative values other
    // than EOF, and the bytes of a Chinese character are negative where char is signed.
    const unsigned char first = static_cast<unsigned char>(name[0]);
    if (std::isalpha(first)) return std::string(1, char(std::toupper(first)));
    // Static, so the table is built once and not for each contact. A first character that is not
    // listed sorts under "#", so a new surname needs an entry here to get its letter.
    static const std::map<std::string, char> s_initials = {
        {"陈", 'C'}, {"程", 'C'}, {"曹", 'C'}, {"蔡", 'C'}, {"周", 'Z'}, {"张", 'Z'}, {"赵", 'Z'}, {"郑", 'Z'}, {"朱", 'Z'},
        {"许", 'X'}, {"徐", 'X'}, {"谢", 'X'}, {"小", 'X'}, {"萧", 'X'}, {"江", 'J'}, {"蒋", 'J'}, {"金", 'J'}, {"沈", 'S'},
        {"孙", 'S'}, {"宋", 'S'}, {"苏", 'S'}, {"老", 'L'}, {"李", 'L'}, {"林", 'L'}, {"刘", 'L'}, {"罗", 'L'}, {"陆", 'L'},
        {"妈", 'M'}, {"马", 'M'}, {"孟", 'M'}, {"念", 'N'}, {"宁", 'N'}, {"王", 'W'}, {"吴", 'W'}, {"魏", 'W'}, {"杨", 'Y'},
        {"叶", 'Y'}, {"余", 'Y'}, {"黄", 'H'}, {"胡", 'H'}, {"韩", 'H'}, {"何", 'H'}, {"郭", 'G'}, {"高", 'G'}, {"顾", 'G'},
        {"唐", 'T'}, {"田", 'T'}, {"邓", 'D'}, {"丁", 'D'}, {"杜", 'D'}, {"冯", 'F'}, {"方", 'F'}, {"范", 'F'}, {"彭", 'P'},
        {"潘", 'P'}, {"秦", 'Q'}, {"钱", 'Q'}, {"任", 'R'}, {"阮", 'R'}, {"白", 'B'}, {"包", 'B'}, {"安", 'A'}, {"欧", 'O'},
        {"阿", 'A'}, {"爸", 'B'}, {"哥", 'G'}, {"姐", 'J'}, {"弟", 'D'}, {"妹", 'M'}, {"奶", 'N'}, {"爷", 'Y'},
    };
    // The first byte of a UTF-8 character tells its length, so the lookup key is the whole
    // character. "陈" begins with 0xE9, which means three bytes, and gives "C". A digit is one
    // byte, is not in the table and gives "#". On a name that is cut short substr stops at its
    // end.
    size_t len = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    auto it = s_initials.find(name.substr(0, len));
    return it == s_initials.end() ? "#" : std::string(1, it->second);
}

// Fills m_rows and m_indexTitles in step: title i belongs to section i, and the header methods
// count on it. Section 0 holds the fixed entries under an empty title, so contacts under C and "#"
// alone give the titles "", "C", "#". Both lists are replaced as a whole, so it can run again
// after a change of appearance.
void contactRows(MMContactsViewController* vc) {
    std::vector<HostRow> top = {{"新的朋友"}, {"仅聊天的朋友"}, {"群聊"}, {"标签"}, {"公众号"}};
    // Matched to the entries of top by position. A new entry needs a tile at the same place, or
    // the loop below would read past the end of this array.
    const std::pair<const char*, const char*> tiles[] = {{"icons_outlined_addoutline", "Orange"}, {"icons_outlined_me", "Orange"},
                                                         {"icons_outlined_contacts", "Brand"}, {"icons_outlined_star", "Blue"},
                                                         {"icons_outlined_channels", "Indigo"}};
    for (size_t i = 0; i < top.size(); ++i) {
        top[i].image = tile(tiles[i].first, tiles[i].second, vc->traitCollection());
        top[i].iconSide = 40;
    }
    // The map is ordered by key, so the letter sections come out from A to Z without a separate
    // sort. Within a letter the contacts keep the order the manager gives them.
    std::map<std::string, std::vector<HostRow>> byLetter;
    if (MMContactMgr* mgr = HostContactMgr()) {
        for (NSObject* o : mgr->friendContacts()) {
            auto* c = dynamic_cast<WCContact*>(o);
            if (!c) continue;
            HostRow row(HostText(c->displayName()));
            row.image = HostAvatarImage(HostText(c->userName()), 40);
            row.iconSide = 40;
            // Display names may repeat, so the row also carries the user name. Contacts_didSelect
            // finds the contact by it.
            row.userName = HostText(c->userName());
            // std::move is only a cast, and the key is worked out before push_back takes the row,
            // so indexLetter still reads a whole title.
            byLetter[indexLetter(row.title)].push_back(std::move(row));
        }
    }
    vc->m_rows = {top};
    vc->m_indexTitles = {""};
    // "#" goes last, as the host sorts it.
    for (auto& [letter, rows] : byLetter) {
        // "#" sorts before the letters in the map, so it is passed over here and added after the
        // loop.
        if (letter == "#") continue;
        vc->m_rows.push_back(std::move(rows));
        vc->m_indexTitles.push_back(letter);
    }
    // Tested with count, as operator[] alone would create the key and add an empty "#" section
    // when no contact needs it.
    if (byLetter.count("#")) {
        vc->m_rows.push_back(std::move(byLetter["#"]));
        vc->m_indexTitles.push_back("#");
    }
}

} // namespace

static void TableBased_build(MMUIBaseViewController* vc) {
    listPage(vc, "收藏", UITableView::class_(), UITableViewStylePlain, {{{"笔记"}, {"图片与视频"}, {"链接"}, {"文件"}}});
}
OBJC_CLASS_IMPL(WCTableBasedViewController, MMUIBaseViewController) {
    builders()[cls] = &TableBased_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCTableBasedViewController>);
    objc::class_addIvar(cls, "_tableView", &WCTableBasedViewController::m_tableView);
}

namespace {
// Fills a page with pictures in a scroll view instead of a table. C has to have an m_gridView
// member; gridLayout keeps it at the size of the page.
template <class C>
void gridPage(MMUIBaseViewController* vc, const char* title, std::initializer_list<const char*> images) {
    auto* self = page<C>(vc);
    self->setTitle(title);
    self->m_gridView = UIView::make<UIScrollView>(self->view()->bounds());
    self->m_gridView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->view()->addSubview(self->m_gridView.get());
    int i = 0;
    for (const char* name : images) {
        Strong<UIImageView> v = host::imageView(name, CGRectMake(16 + (i % 4) * 92, 16 + (i / 4) * 92, 84, 84));
        v->setBackgroundColor(HostColor("BG_2").get());
        self->m_gridView->addSubview(v.get());
        ++i;
    }
}
// The counterpart of fillTable for these pages: the base's layout step finds no table on them, so
// the grid is sized here.
template <class C>
void gridLayout(C* self) {
    if (self->m_gridView) self->m_gridView->setFrame(self->view()->bounds());
}
} // namespace

static void Collection_build(MMUIBaseViewController* vc) {
    gridPage<MMCollectionPageViewController>(vc, "表情", {"icons_outlined_sticker", "AppIcon60x60", "DefaultProfileHead_phone"});
}
OBJC_CLASS_IMPL(MMCollectionPageViewController, MMUIBaseViewController) {
    builders()[cls] = &Collection_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMCollectionPageViewController, &gridLayout<MMCollectionPageViewController>>);
}
static void Grid_build(MMUIBaseViewController* vc) {
    gridPage<WCGridCollectionViewController>(vc, "卡包", {"wallet_vip", "wallet_xyk", "wallet_lct", "wallet_jd"});
}
OBJC_CLASS_IMPL(WCGridCollectionViewController, MMUIBaseViewController) {
    builders()[cls] = &Grid_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCGridCollectionViewController, &gridLayout<WCGridCollectionViewController>>);
}

// Moments: the header over a table of posts.
namespace {
// A nil user asks for the whole timeline, any other for that user's posts. A post becomes a row
// with its text as the title and its place as the value, without an icon. No timeline manager
// means an empty list.
std::vector<HostRow> momentRows(NSStringArg user) {
    std::vector<HostRow> posts;
    WCTimeLineMgr* mgr = HostTimeLineMgr();
    if (!mgr) return posts;
    Strong<NSArray> items = user.isNil() ? Strong<NSArray>(mgr->items()) : mgr->itemsForUser(user);
    for (NSObject* o : items) {
        auto* item = dynamic_cast<WCTimeLineItem*>(o);
        if (item) posts.push_back({HostText(item->m_nsContentDesc), "", HostText(item->m_nsLocation)});
    }
    return posts;
}
} // namespace

// Moments: one section per post. Row 0 is the post's head, then its
// pictures (when it has any), its likes (when any) and one row per comment.
namespace {
// None stands for a row or a post that does not exist, which lets the callers decide without range
// checks of their own.
enum class MomentRow { Head, Media, Likes, Comment, None };
// Nil when the list is missing, when the section is outside it or when the entry is not a timeline
// item.
WCTimeLineItem* momentAt(WCTimeLineViewController* self, NSInteger section) {
    NSArray* items = self->m_items.get();
    return items && section >= 0 && NSUInteger(section) < items->count() ? dynamic_cast<WCTimeLineItem*>(items->objectAtIndex(NSUInteger(section)))
                                                                        : nullptr;
}
// Counts a missing list as empty, so a post without pictures, likes or comments needs no special
// case.
NSUInteger countOf(NSArray* a) { return a ? a->count() : 0; }
// r is lowered only for an optional row the post really has, since && skips r-- when the count is
// 0. Take pictures and no likes: row 2 starts with r = 1, the picture test brings it to 0, the
// likes test leaves it, and comment 0 is found. comment is written only when the answer is
// Comment.
MomentRow momentRowKind(WCTimeLineItem* item, NSInteger row, NSUInteger* comment = nullptr) {
    if (!item || row < 0) return MomentRow::None;
    if (row == 0) return MomentRow::Head;
    NSInteger r = row - 1;
    if (countOf(item->m_arrMediaNames.get()) > 0 && r-- == 0) return MomentRow::Media;
    if (countOf(item->m_arrLikeUsers.get()) > 0 && r-- == 0) return MomentRow::Likes;
    if (NSUInteger(r) < countOf(item->m_arrComments.get())) {
        if (comment) *comment = NSUInteger(r);
        return MomentRow::Comment;
    }
    return MomentRow::None;
}
// Falls back to the user name when there is no such contact, so a like or a comment by a stranger
// still shows a name.
std::string displayNameOf(NSString* userName) {
    MMContactMgr* mgr = HostContactMgr();
    WCContact* c = mgr ? mgr->contactByName(HostText(userName)) : nullptr;
    return c ? HostText(c->displayName()) : HostText(userName);
}
} // namespace

static void Moments_build(MMUIBaseViewController* vc) {
    auto* self = page<WCTimeLineViewController>(vc);
    self->setTitle("朋友圈");
    WCTimeLineMgr* mgr = HostTimeLineMgr();
    // Set before the table is installed, because the sections, rows and cells are all read from
    // m_items and not from m_rows.
    self->m_items = mgr ? Strong<NSArray>(mgr->items()) : nullptr;
    UITableView* table = self->installTable(UITableView::class_(), UITableViewStylePlain);
    table->setBackgroundColor(HostColor("BG_2").get());
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    // The cover runs up under the status bar.
    table->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentNever);
    self->m_headerView = UIView::make<WCTimeLineHeaderView>(CGRectMake(0, 0, viewWidth(self), 340));
    table->setTableHeaderView(self->m_headerView.get());
    // The base reads this in its viewWillAppear: and hides the shared navigation bar; the back and
    // camera buttons made below stand in for it.
    self->m_navigationBarHidden = true;
    // The top bar: a blur that shows once the cover has scrolled away.
    self->m_effectView = UIView::make<WCTimeLineEffectContainerView>(CGRectMake(0, 0, viewWidth(self), 91));
    self->m_effectView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    self->view()->addSubview(self->m_effectView.get());
    // White back and camera buttons over the cover, in place of the bar.
    const std::pair<const char*, SEL> buttons[] = {{"icons_outlined_back", SEL_("onMomentsBack")}, {"icons_outlined_camera", nullptr}};
    for (const auto& [name, action] : buttons) {
        Strong<UIButton> b = UIButton::buttonWithType(MMBarButton::class_(), UIButtonTypeCustom);
        b->setImage(WCSVGImage::imageNamed(name, CGSizeMake(24, 24), UIColor::whiteColor()).get(), UIControlStateNormal);
        // The camera entry has no action, so its button gets no target and a tap does nothing.
        if (action) b->addTarget(self, action, UIControlEventTouchUpInside);
        // The superview is the page's view, so the buttons lie beside the top bar and not inside
        // it. They get no frame here; Moments_layout places them.
        self->m_effectView->superview()->addSubview(b.get());
        // The order is used again in Moments_layout, where index 0 goes to the left edge and the
        // next button to the right.
        self->m_barButtons.push_back(b);
    }
}
static void Moments_back(WCTimeLineViewController* self, SEL) {
    if (UINavigationController* nav = self->navigationController()) nav->popViewControllerAnimated(true);
}
static NSInteger Moments_sections(WCTimeLineViewController* self, SEL, UITableView*) { return NSInteger(countOf(self->m_items.get())); }
static NSInteger Moments_rows(WCTimeLineViewController* self, SEL, UITableView*, NSInteger section) {
    WCTimeLineItem* item = momentAt(self, section);
    if (!item) return 0;
    // Must agree with momentRowKind. Each comparison adds 0 or 1: a post with pictures, no likes
    // and two comments has 1 + 1 + 0 + 2 = 4 rows.
    return 1 + (countOf(item->m_arrMediaNames.get()) > 0) + (countOf(item->m_arrLikeUsers.get()) > 0) + NSInteger(countOf(item->m_arrComments.get()));
}
static CGFloat Moments_heightForRow(WCTimeLineViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    WCTimeLineItem* item = momentAt(self, path->section());
    // A nil item is classed as None, so the branches that read item always have one. None answers
    // a height of 0.
    switch (momentRowKind(item, path->row())) {
    case MomentRow::Head: return WCTimeLineCell::heightForItem(item, table->bounds().size.width);
    case MomentRow::Media: return WCTimeLineMediaCell::heightForCount(countOf(item->m_arrMediaNames.get()));
    case MomentRow::Likes:
    case MomentRow::Comment: return 26;
    case MomentRow::None: break;
    }
    return 0;
}
static Strong<UITableViewCell> Moments_cellForRow(WCTimeLineViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    WCTimeLineItem* item = momentAt(self, path->section());
    NSUInteger comment = 0;
    const MomentRow kind = momentRowKind(item, path->row(), &comment);
    // One identifier for each kind of row, since the kinds use different cell classes. Sharing a
    // pool could bring back a cell of the wrong class, and the casts below rely on getting the
    // right one.
    auto reuse = [&](Class cls, const char* identifier) {
        Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier);
        if (!cell) cell = UITableViewCell::makeOfClass(cls, UITableViewCellStyleDefault, identifier);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        return cell;
    };
    if (kind == MomentRow::Head) {
        Strong<UITableViewCell> cell = reuse(WCTimeLineCell::class_(), "TimeLineHead");
        objc::as<WCTimeLineCell>(cell.get())->setItem(item);
        return cell;
    }
    if (kind == MomentRow::Media) {
        Strong<UITableViewCell> cell = reuse(WCTimeLineMediaCell::class_(), "TimeLineMedia");
        objc::as<WCTimeLineMediaCell>(cell.get())->setPictures(item->m_arrMediaNames.get());
        return cell;
    }
    if (kind == MomentRow::Likes) {
        Strong<UITableViewCell> cell = reuse(WCTimeLineLikeCell::class_(), "TimeLineLikes");
        std::string names;
        // The Strong made here lives as long as the loop, so the list cannot go away while its
        // names are looked up.
        for (NSObject* o : Strong<NSArray>(item->m_arrLikeUsers.get())) {
            // The separator goes before each name but the first, so there is none at the end.
            if (!names.empty()) names += "，";
            names += displayNameOf(dynamic_cast<NSString*>(o));
        }
        cell->layoutIfNeeded();
        auto* likes = objc::as<WCTimeLineLikeCell>(cell.get());
        if (likes->m_likeLabel) likes->m_likeLabel->setText(" ♡ " + names);
        cell->setBackgroundColor(HostColor("BG_2").get());
        return cell;
    }
    // Comment and None both get here. A None row receives a comment cell too, because the table
    // must be given some cell.
    Strong<UITableViewCell> cell = reuse(WCTimeLineCommentCell::class_(), "TimeLineComment");
    if (kind == MomentRow::Comment) {
        // A comment is a dictionary with the keys "user" and "text". The index was filled in by
        // momentRowKind, which has checked it against this same list.
        auto* entry = dynamic_cast<NSDictionary*>(item->m_arrComments->objectAtIndex(comment));
        auto* user = entry ? dynamic_cast<NSString*>(entry->objectForKey("user")) : nullptr;
        auto* text = entry ? dynamic_cast<NSString*>(entry->objectForKey("text")) : nullptr;
        cell->layoutIfNeeded();
        auto* c = objc::as<WCTimeLineCommentCell>(cell.get());
        if (c->m_commentLabel) c->m_commentLabel->setText(" " + displayNameOf(user) + "：" + HostText(text));
    }
    cell->setBackgroundColor(HostColor("BG_2").get());
    return cell;
}
static CGFloat Moments_heightForFooter(WCTimeLineViewController*, SEL, UITableView*, NSInteger) { return 12; }
static Strong<UIView> Moments_viewForFooter(WCTimeLineViewController*, SEL, UITableView* table, NSInteger) {
    Strong<UIView> line = UIView::make(CGRectMake(0, 0, table->bounds().size.width, 12));
    // The line starts at 11.5 and is 0.5 high, so it ends flush with the 12 points that
    // Moments_heightForFooter answers. Change the two together.
    Strong<UIView> hairline = UIView::make(CGRectMake(0, 11.5, table->bounds().size.width, 0.5));
    hairline->setBackgroundColor(HostColor("Separator_0").get());
    line->addSubview(hairline.get());
    return line;
}
// A post brings its own head row, and the footer already parts it from the next one, so the base's
// strip between sections is left out.
static CGFloat Moments_heightForHeader(WCTimeLineViewController*, SEL, UITableView*, NSInteger) { return 0; }
static Strong<UIView> Moments_viewForHeader(WCTimeLineViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
static void Moments_didSelect(WCTimeLineViewController*, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, false);
}
// The top bar's blur fades in over the last 100 points of the cover.
static void Moments_scrolled(WCTimeLineViewController* self, SEL, UIScrollView* scroll) {
    if (!self->m_effectView || !scroll) return;
    const CGFloat cover = self->m_headerView ? self->m_headerView->bounds().size.height : 340;
    // With a cover of 340 the blur starts at an offset of 149 and is full at 249, where 340 - 249
    // = 91 points of cover are left, exactly the height of the top bar. An offset of 199 gives
    // 0.5. The clamp holds the value at 0 while the table is pulled down.
    const CGFloat progress = std::clamp<CGFloat>((scroll->contentOffset().y - (cover - 191)) / 100, 0, 1);
    // The alpha goes to the blur inside the container and not to the container itself.
    self->m_effectView->m_effectView->setAlpha(progress);
}
// Pictures are drawn for one appearance: a change fetches them again.
static void Moments_traits(WCTimeLineViewController* self, UITraitCollection* previous) {
    if (!previous || previous->userInterfaceStyle() == self->traitCollection()->userInterfaceStyle()) return;
    // The cover is in the table's header and not in a cell, so reloading the table does not reach
    // it and it has to be told separately.
    if (self->m_headerView) objc::send<void>(self->m_headerView.get(), SEL_("reloadCover"));
    if (self->m_tableView) self->m_tableView->reloadData();
}
static void Moments_layout(WCTimeLineViewController* self) {
    fillTable(self);
    if (self->m_effectView) {
        self->m_effectView->setFrame(CGRectMake(0, 0, viewWidth(self), 91));
        // First the bar, then the buttons, are brought to the front at each layout, so the buttons
        // end up over the bar and both over the table.
        self->view()->bringSubviewToFront(self->m_effectView.get());
    }
    for (size_t i = 0; i < self->m_barButtons.size(); ++i) {
        UIButton* b = self->m_barButtons[i].get();
        // On a page 393 points wide the second button starts at 341 and ends at 385, which leaves
        // the same 8 points at the right edge as the first has at the left.
        b->setFrame(CGRectMake(i == 0 ? 8 : viewWidth(self) - 52, 47, 44, 44));
        self->view()->bringSubviewToFront(b);
    }
}
OBJC_CLASS_IMPL(WCTimeLineViewController, MMUIBaseViewController) {
    builders()[cls] = &Moments_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCTimeLineViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCTimeLineViewController, &Moments_layout>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCTimeLineViewController, &Moments_traits>);
    override_(cls, "numberOfSectionsInTableView:", &Moments_sections);
    override_(cls, "tableView:numberOfRowsInSection:", &Moments_rows);
    override_(cls, "tableView:heightForRowAtIndexPath:", &Moments_heightForRow);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Moments_cellForRow);
    override_(cls, "tableView:heightForHeaderInSection:", &Moments_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Moments_viewForHeader);
    override_(cls, "tableView:heightForFooterInSection:", &Moments_heightForFooter);
    override_(cls, "tableView:viewForFooterInSection:", &Moments_viewForFooter);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Moments_didSelect);
    // Arrives here because installTable makes the page the table's delegate, and a table reports
    // its scrolling to that delegate.
    HostAddMethod(cls, "scrollViewDidScroll:", &Moments_scrolled);
    HostAddMethod(cls, "onMomentsBack", &Moments_back);
    objc::class_addIvar(cls, "m_headerView", &WCTimeLineViewController::m_headerView);
    objc::class_addIvar(cls, "m_effectView", &WCTimeLineViewController::m_effectView);
    objc::class_addIvar(cls, "m_items", &WCTimeLineViewController::m_items);
}

static void Album_build(MMUIBaseViewController* vc) {
    auto* self = page<WCPersonalTimeLineViewController>(vc);
    // Whoever wants another user's posts has to set m_nsUsrName before the view loads. It is read
    // once, here, and a page without it shows the user named below.
    if (!self->m_nsUsrName) self->m_nsUsrName = HostStr("wxid_b3n8q1w6");
    listPage(vc, "朋友圈", UITableView::class_(), UITableViewStylePlain, {momentRows(self->m_nsUsrName.get())});
}
OBJC_CLASS_IMPL(WCPersonalTimeLineViewController, MMUIBaseViewController) {
    builders()[cls] = &Album_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCPersonalTimeLineViewController, &fillTable<WCPersonalTimeLineViewController>>);
    objc::class_addIvar(cls, "m_nsUsrName", &WCPersonalTimeLineViewController::m_nsUsrName);
}

static void Profile_build(MMUIBaseViewController* vc) {
    auto* self = page<WCContactProfileViewController>(vc);
    // A caller sets m_contact before the push, as Contacts_didSelect does; only without one is a
    // contact looked up here. The lookup may find nothing, so each use of c below has its own test
    // and leaves the text empty.
    if (!self->m_contact && HostContactMgr()) self->m_contact = HostContactMgr()->contactByName("wxid_a7k2m9q4");
    WCContact* c = self->m_contact.get();
    listPage(vc, "", UITableView::class_(), UITableViewStyleGrouped,
             {{{c ? HostText(c->displayName()) : "", "DefaultProfileHead_phone", c ? HostText(c->m_nsRegion) : ""}},
              {{"朋友资料"}, {"朋友权限"}}, {{"朋友圈", "", c ? HostText(c->m_nsSignature) : ""}}, {{"发消息"}, {"音视频通话"}}});
}
// The bar fades in as the header scrolls away; leaving the page restores it.
static void Profile_layout(WCContactProfileViewController* self) {
    fillTable<WCContactProfileViewController>(self);
    UINavigationController* nav = self->navigationController();
    if (UINavigationBar* bar = nav ? nav->navigationBar() : nullptr; bar && self->m_tableView) {
        // An offset of 50 gives an alpha of 0.5. The clamp keeps a negative offset, with the table
        // pulled down, at 0 and anything beyond 100 at 1.
        bar->setAlpha(std::clamp<CGFloat>(self->m_tableView->contentOffset().y / 100.0, 0, 1));
    }
}
static void Profile_leaving(WCContactProfileViewController* self, bool) {
    UINavigationController* nav = self->navigationController();
    // The bar is shared with the other pages of the stack, so an alpha left below 1 would give
    // them a faint or invisible bar.
    if (UINavigationBar* bar = nav ? nav->navigationBar() : nullptr) bar->setAlpha(1);
}
OBJC_CLASS_IMPL(WCContactProfileViewController, MMUIBaseViewController) {
    builders()[cls] = &Profile_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCContactProfileViewController, &Profile_layout>);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCContactProfileViewController, &Profile_leaving>);
    objc::class_addIvar(cls, "m_contact", &WCContactProfileViewController::m_contact);
}

static void Brand_build(MMUIBaseViewController* vc) {
    std::vector<HostRow> brands;
    if (MMContactMgr* mgr = HostContactMgr()) {
        for (NSObject* o : mgr->allContacts()) {
            auto* c = dynamic_cast<WCContact*>(o);
            // The manager has one list for all kinds of contact, so the brand accounts are picked
            // out by type. Without a manager the page shows a single empty section.
            if (c && c->m_uiType == WCContactTypeBrand) brands.push_back({HostText(c->displayName()), "DefaultProfileHead_phone", ""});
        }
    }
    listPage(vc, "公众号", UITableView::class_(), UITableViewStylePlain, {brands});
}
OBJC_CLASS_IMPL(WCBrandSessionListViewController, MMUIBaseViewController) {
    builders()[cls] = &Brand_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCBrandSessionListViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCBrandSessionListViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCBrandSessionListViewController, &fillTable<WCBrandSessionListViewController>>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCBrandSessionListViewController>);
}

// Registered as the page's row maker: the tiles of the fixed entries are drawn in colours of one
// appearance, so a switch between light and dark has to draw them again.
static void Contacts_rows(MMUIBaseViewController* vc) { contactRows(page<MMContactsViewController>(vc)); }
static void Contacts_build(MMUIBaseViewController* vc) {
    auto* self = page<MMContactsViewController>(vc);
    self->setTitle("通讯录");
    // Has to come before the table and the letter index, which both read what it fills in.
    contactRows(self);
    UITableView* table = self->installTable(MMGroupedTableView::class_(), UITableViewStylePlain);
    table->setBackgroundColor(HostColor("BG_2").get());
    table->setSeparatorInset(UIEdgeInsets{0, 72, 0, 0});
    // Removes the extra space the platform can put above the headers of a plain table, so they
    // take just the 32 points Contacts_heightForHeader answers.
    table->setSectionHeaderTopPadding(0);
    self->m_searchContainer = searchHeader(viewWidth(self), self->m_searchBar);
    table->setTableHeaderView(self->m_searchContainer.get());
    setBarButton(self, "icons_outlined_contacts");
    // The letter index along the right edge, above the table.
    self->m_indexView = UIView::make<MMUIView>();
    // The letters are for looking at only: touches go through them to the table below.
    self->m_indexView->setUserInteractionEnabled(false);
    // Title 0 is the empty one of the fixed entries, so the letters start at 1.
    for (size_t i = 1; i < self->m_indexTitles.size(); ++i) {
        Strong<UILabel> letter = host::label(11, HostColor("FG_0").get(), true);
        letter->setText(self->m_indexTitles[i]);
        letter->setTextAlignment(NSTextAlignmentCenter);
        self->m_indexView->addSubview(letter.get());
    }
    self->view()->addSubview(self->m_indexView.get());
}
static void Contacts_layout(MMContactsViewController* self) {
    fillTable(self);
    const CGRect b = self->view()->bounds();
    const auto& letters = self->m_indexView->subviews();
    // Each letter takes 16 points and the column is centred: 10 letters on a page 800 points high
    // make 160 points and start at 320.
    const CGFloat h = CGFloat(letters.size()) * 16;
    self->m_indexView->setFrame(CGRectMake(b.size.width - 20, (b.size.height - h) / 2, 16, h));
    // Subviews keep the order in which they were added, so position i shows title i + 1.
    for (size_t i = 0; i < letters.size(); ++i) letters[i]->setFrame(CGRectMake(0, CGFloat(i) * 16, 16, 16));
    // Keeps the letters over the table after each layout pass, as in Contacts_build where they are
    // added last.
    self->view()->bringSubviewToFront(self->m_indexView.get());
}
static CGFloat Contacts_heightForHeader(MMContactsViewController*, SEL, UITableView*, NSInteger section) {
    return section == 0 ? 0 : 32;
}
static Strong<UIView> Contacts_viewForHeader(MMContactsViewController* self, SEL, UITableView* table, NSInteger section) {
    // Section 0 has no header, which matches its height of 0. The upper check keeps m_indexTitles
    // from being read past its end.
    if (section <= 0 || size_t(section) >= self->m_indexTitles.size()) return nullptr;
    Strong<MMTableSectionHeaderFooterView> header = UIView::make<MMTableSectionHeaderFooterView>(CGRectMake(0, 0, table->bounds().size.width, 32));
    Strong<UIView> fill = UIView::make(header->bounds());
    fill->setBackgroundColor(HostColor("BG_0").get());
    header->setBackgroundView(fill.get());
    Strong<UILabel> title = host::label(14, HostColor("FG_1").get());
    title->setText(self->m_indexTitles[size_t(section)]);
    title->setFrame(CGRectMake(16, 0, 100, 32));
    header->contentView()->addSubview(title.get());
    return header;
}
static Strong<NSString> Contacts_titleForHeader(MMContactsViewController* self, SEL, UITableView*, NSInteger section) {
    if (section <= 0 || size_t(section) >= self->m_indexTitles.size()) return nullptr;
    return HostStr(self->m_indexTitles[size_t(section)]);
}
static Strong<NSArray> Contacts_indexTitles(MMContactsViewController* self, SEL, UITableView*) {
    NSArray::Storage letters;
    for (size_t i = 1; i < self->m_indexTitles.size(); ++i) letters.emplace_back(HostStr(self->m_indexTitles[i]).get());
    return NSArray::arrayWithVector(std::move(letters));
}
static void Contacts_didSelect(MMContactsViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, true);
    UINavigationController* nav = self->navigationController();
    const size_t s = size_t(path->section()), r = size_t(path->row());
    // The path is checked against m_rows first, since the profile branch below indexes it
    // directly.
    if (!nav || s >= self->m_rows.size() || r >= self->m_rows[s].size()) return;
    Strong<UIViewController> next;
    // The row numbers follow the fixed entries in contactRows: row 2 is "群聊", row 4 is "公众号". The
    // remaining ones leave next empty, so a tap on them opens nothing. Moving an entry there means
    // changing the numbers here.
    if (s == 0 && r == 2) next = UIViewController::create<MMGroupChatListViewController>();
    else if (s == 0 && r == 4) next = UIViewController::create<WCBrandSessionListViewController>();
    else if (s > 0) {
        Strong<WCContactProfileViewController> profile = UIViewController::create<WCContactProfileViewController>();
        // Set before the push, because the profile reads m_contact when its view loads and would
        // look for another contact if it were empty.
        if (MMContactMgr* mgr = HostContactMgr()) profile->m_contact = mgr->contactByName(self->m_rows[s][r].userName);
        next = profile;
    }
    if (next) nav->pushViewController(next.get(), true);
}
OBJC_CLASS_IMPL(MMContactsViewController, MMUIBaseViewController) {
    builders()[cls] = &Contacts_build;
    rowMakers()[cls] = &Contacts_rows;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMContactsViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMContactsViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMContactsViewController, &Contacts_layout>);
    override_(cls, "tableView:heightForHeaderInSection:", &Contacts_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Contacts_viewForHeader);
    HostAddMethod(cls, "tableView:titleForHeaderInSection:", &Contacts_titleForHeader);
    HostAddMethod(cls, "sectionIndexTitlesForTableView:", &Contacts_indexTitles);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Contacts_didSelect);
}

// The story / contact front page: a front table over a header view.
static void Story_build(MMUIBaseViewController* vc) {
    auto* self = page<WCStoryContactFrontViewController>(vc);
    listPage(vc, "", UITableView::class_(), UITableViewStylePlain, {{{"朋友的状态"}, {"最近"}}});
    // Sent after listPage, since wrapFrontView hangs the front view on the table as its header and
    // so needs the table.
    objc::send<void>(self, SEL_("wrapFrontView"));
}
static void Story_wrapFrontView(WCStoryContactFrontViewController* self, SEL) {
    // The message may be sent again: the front view and the two views inside it are made only when
    // absent, so a second call adds nothing.
    if (!self->m_frontView) {
        self->m_frontView = UIView::make(CGRectMake(0, 0, viewWidth(self), 200));
        self->m_frontView->setBackgroundColor(HostColor("BG_2").get());
        if (self->m_tableView) self->m_tableView->setTableHeaderView(self->m_frontView.get());
    }
    // These two add their views to m_frontView without testing it, so they must come after it has
    // been made.
    objc::send<void>(self, SEL_("setupNoStoryView"));
    objc::send<void>(self, SEL_("setupTextStateView"));
}
static void Story_setupNoStoryView(WCStoryContactFrontViewController* self, SEL) {
    if (self->m_noStoryView) return;
    self->m_noStoryView = host::label(14, HostColor("FG_1").get());
    objc::as<UILabel>(self->m_noStoryView.get())->setText("暂无朋友的状态");
    self->m_noStoryView->setFrame(CGRectMake(16, 80, viewWidth(self) - 32, 40));
    self->m_frontView->addSubview(self->m_noStoryView.get());
}
static void Story_setupTextStateView(WCStoryContactFrontViewController* self, SEL) {
    if (self->m_textStateView) return;
    self->m_textStateView = UIView::make(CGRectMake(16, 130, viewWidth(self) - 32, 50));
    self->m_textStateView->setBackgroundColor(HostColor("BG_1").get());
    self->m_frontView->addSubview(self->m_textStateView.get());
}
OBJC_CLASS_IMPL(WCStoryContactFrontViewController, MMUIBaseViewController) {
    builders()[cls] = &Story_build;
    HostAddMethod(cls, "wrapFrontView", &Story_wrapFrontView);
    HostAddMethod(cls, "setupNoStoryView", &Story_setupNoStoryView);
    HostAddMethod(cls, "setupTextStateView", &Story_setupTextStateView);
    override_(cls, "viewDidLoad", &afterSuper<WCStoryContactFrontViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCStoryContactFrontViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCStoryContactFrontViewController, &fillTable<WCStoryContactFrontViewController>>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCStoryContactFrontViewController>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCStoryContactFrontViewController>);
    objc::class_addIvar(cls, "m_frontView", &WCStoryContactFrontViewController::m_frontView);
    objc::class_addIvar(cls, "m_frontTableView", &WCStoryContactFrontViewController::m_tableView);
}

static Strong<UIColor> StoryBar_navigationBarBackgroundColor(WCStoryFrontBarViewController*, SEL) { return HostColor("BG_2"); }
static void StoryBar_reloadView(WCStoryFrontBarViewController* self, SEL) {
    if (!self->m_barBackgroundView) {
        self->m_barBackgroundView = UIView::make(CGRectMake(0, 0, viewWidth(self), 91));
        self->view()->addSubview(self->m_barBackgroundView.get());
    }
    // Repainted on each call, while the strip itself is made only once. The colour comes from the
    // same getter the navigation bar uses, so the strip and the bar match.
    self->m_barBackgroundView->setBackgroundColor(objc::send<Strong<UIColor>>(self, SEL_("navigationBarBackgroundColor")).get());
}
OBJC_CLASS_IMPL(WCStoryFrontBarViewController, MMUIBaseViewController) {
    override_(cls, "navigationBarBackgroundColor", &StoryBar_navigationBarBackgroundColor);
    HostAddMethod(cls, "reloadView", &StoryBar_reloadView);
    objc::class_addIvar(cls, "m_barBackgroundView", &WCStoryFrontBarViewController::m_barBackgroundView);
}

static void Discover_rows(MMUIBaseViewController* vc) {
    // The row builder runs only inside this function, so it may borrow them.
    const Strong<UITraitCollection> held = vc->traitCollection();
    UITraitCollection* traits = held.get();
    auto row = [traits](const char* title, const char* icon, const char* color, bool dot = false) {
        HostRow r(title);
        r.image = glyph(icon, color, traits);
        r.dot = dot;
        return r;
    };
    // Discover_didSelect goes by position: section 0 opens the timeline and row 0 of section 1 the
    // channels page. Moving a row here means changing the numbers there.
    vc->m_rows = {{row("朋友圈", "icons_outlined_moments", "Indigo", true)},
              {row("视频号", "icons_outlined_channels", "Orange"), row("直播", "icons_outlined_channels", "Red")},
              {row("扫一扫", "icons_outlined_scan", "Blue"), row("摇一摇", "icons_outlined_voice", "Blue")},
              {row("看一看", "icons_outlined_star", "Yellow"), row("搜一搜", "icons_outlined_search", "Red")},
              {row("附近", "icons_outlined_location", "Blue")},
              {row("购物", "icons_outlined_wallet", "Orange"), row("游戏", "icons_outlined_sticker", "Brand")},
              {row("小程序", "icons_outlined_more", "Purple")}};
}
static void Discover_build(MMUIBaseViewController* vc) {
    Discover_rows(vc);
    vc->setTitle("发现");
    vc->installTable(MMGroupedTableView::class_(), UITableViewStyleGrouped);
}
static void Discover_didSelect(MMDiscoverViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, true);
    UINavigationController* nav = self->navigationController();
    if (!nav) return;
    Strong<UIViewController> next;
    // Rows without a page leave next empty, so a tap on them only clears the highlight.
    if (path->section() == 0) next = UIViewController::create<WCTimeLineViewController>();
    else if (path->section() == 1 && path->row() == 0) next = UIViewController::create<WCFinderHomeTabViewController>();
    if (next) nav->pushViewController(next.get(), true);
}
OBJC_CLASS_IMPL(MMDiscoverViewController, MMUIBaseViewController) {
    builders()[cls] = &Discover_build;
    rowMakers()[cls] = &Discover_rows;
    override_(cls, "viewDidLoad", &afterSuper<MMDiscoverViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<MMDiscoverViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMDiscoverViewController>);
    // Puts the base's own functions on this class again, so the gaps between sections stay the
    // same while the class has its own methods for these selectors.
    override_(cls, "tableView:heightForHeaderInSection:", &Base_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Base_viewForHeader);
    override_(cls, "tableView:heightForFooterInSection:", &Base_heightForFooter);
    override_(cls, "tableView:viewForFooterInSection:", &Base_viewForFooter);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Discover_didSelect);
}

static void FinderHome_build(MMUIBaseViewController* vc) {
    listPage(vc, "视频号", UITableView::class_(), UITableViewStylePlain, {{{"推荐"}, {"朋友"}, {"关注"}}});
}
OBJC_CLASS_IMPL(WCFinderHomeTabViewController, MMUIBaseViewController) {
    builders()[cls] = &FinderHome_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCFinderHomeTabViewController>);
}
static void FinderFollow_build(MMUIBaseViewController* vc) {
    listPage(vc, "关注", UITableView::class_(), UITableViewStylePlain, {{{"晨光日报"}, {"书页小站"}}});
}
OBJC_CLASS_IMPL(WCFinderFollowTabViewController, MMUIBaseViewController) {
    builders()[cls] = &FinderFollow_build;
    override_(cls, "viewDidAppear:", &afterSuperBool<WCFinderFollowTabViewController>);
}

static void Groups_build(MMUIBaseViewController* vc) {
    std::vector<HostRow> groups;
    if (MMContactMgr* mgr = HostContactMgr()) {
        for (NSObject* o : mgr->allContacts()) {
            auto* c = dynamic_cast<WCContact*>(o);
            // Chatrooms come in the same list as people and brand accounts, so they are picked out
            // here.
            if (c && c->isChatroom()) groups.push_back({HostText(c->displayName()), "DefaultProfileHead_phone", ""});
        }
    }
    listPage(vc, "群聊", UITableView::class_(), UITableViewStylePlain, {groups});
}
OBJC_CLASS_IMPL(MMGroupChatListViewController, MMUIBaseViewController) {
    builders()[cls] = &Groups_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMGroupChatListViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMGroupChatListViewController>);
}

// The services (wallet) page: the entry card, then the function rows in
// titled sections whose headers are the wallet's own section headers.
static void Services_build(MMUIBaseViewController* vc) {
    auto* self = page<MMServiceListViewController>(vc);
    auto rows = [](std::initializer_list<const char*> titles) {
        // Static, so the map is built on the first call and shared by the later ones, although the
        // lambda runs once for each section.
        static const std::map<std::string, std::string> s_icons = {
            {"信用卡还款", "wallet_xyk"}, {"微粒贷借钱", "wallet_wld"}, {"手机充值", "wallet_sjcz"}, {"理财通", "wallet_lct"},
            {"保险服务", "wallet_bx"}, {"生活缴费", "wallet_shjf"}, {"Q币充值", "wallet_qb"}, {"城市服务", "wallet_cs"},
            {"腾讯公益", "wallet_txgy"}, {"医疗健康", "wallet_yljk"}, {"出行服务", "wallet_cx"}, {"火车票机票", "wallet_hc"},
            {"滴滴出行", "wallet_dd"}, {"酒店民宿", "wallet_jdms"}, {"京东购物", "wallet_jd"}, {"美团外卖", "wallet_mt"},
            {"电影演出玩乐", "wallet_dy"}, {"拼多多", "wallet_pdd"}, {"唯品会特卖", "wallet_viptm"}, {"转转二手", "wallet_zzeh"}};
        std::vector<HostRow> out;
        for (const char* t : titles) {
            auto it = s_icons.find(t);
            // A title without an entry keeps its row and gets an empty icon name.
            out.emplace_back(t, it == s_icons.end() ? std::string() : it->second);
        }
        return out;
    };
    listPage(vc, "服务", MMGroupedTableView::class_(), UITableViewStyleGrouped,
             {rows({"信用卡还款", "微粒贷借钱", "手机充值", "理财通", "保险服务"}),
              rows({"生活缴费", "Q币充值", "城市服务", "腾讯公益", "医疗健康"}),
              rows({"出行服务", "火车票机票", "滴滴出行", "酒店民宿"}),
              rows({"京东购物", "美团外卖", "电影演出玩乐", "拼多多", "唯品会特卖", "转转二手"})});
    // One title for each section above, in the same order, as Services_viewForHeader takes them by
    // section number. A new section needs a title here, or its header stays without text.
    self->m_sectionTitles = {"金融理财", "生活服务", "交通出行", "购物消费"};
    self->m_entryView = UIView::make<WCPayWalletEntryView>(CGRectMake(0, 0, viewWidth(self), 150));
    // Relies on listPage having installed the table, as m_tableView is not tested here.
    self->m_tableView->setTableHeaderView(self->m_entryView.get());
}
static Strong<UITableViewCell> Services_cellForRow(MMServiceListViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("WalletFunction");
    if (!cell) cell = UITableViewCell::makeOfClass(WCPayWalletFunctionCell::class_(), UITableViewCellStyleDefault, "WalletFunction");
    const size_t s = size_t(path->section()), r = size_t(path->row());
    // Reads the same m_rows as the base but fills the wallet's own cell, which takes a title and
    // an icon and gets an arrow on each row. A path outside the model returns the cell unfilled.
    if (auto* c = objc::as<WCPayWalletFunctionCell>(cell.get()); c && s < self->m_rows.size() && r < self->m_rows[s].size()) {
        c->m_titleLabel->setText(self->m_rows[s][r].title);
        c->m_iconView->setImage(UIImage::imageNamed(self->m_rows[s][r].icon).get());
        c->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        c->setBackgroundColor(HostColor("BG_2").get());
    }
    return cell;
}
// The same 40 points as the frame of the header made below.
static CGFloat Services_heightForHeader(MMServiceListViewController*, SEL, UITableView*, NSInteger) { return 40; }
static Strong<UIView> Services_viewForHeader(MMServiceListViewController* self, SEL, UITableView* table, NSInteger section) {
    Strong<WCPayWalletBusinessSectionHeader> header =
        UIView::make<WCPayWalletBusinessSectionHeader>(CGRectMake(0, 0, table->bounds().size.width, 40));
    if (section >= 0 && size_t(section) < self->m_sectionTitles.size()) header->m_titleLabel->setText(self->m_sectionTitles[size_t(section)]);
    return header;
}
OBJC_CLASS_IMPL(MMServiceListViewController, MMUIBaseViewController) {
    builders()[cls] = &Services_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMServiceListViewController>);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Services_cellForRow);
    override_(cls, "tableView:heightForHeaderInSection:", &Services_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Services_viewForHeader);
    objc::class_addIvar(cls, "m_entryView", &MMServiceListViewController::m_entryView);
}

// The Me tab: the header card (a white button), then rows.
static void Me_rows(MMUIBaseViewController* vc) {
    // Owns the traits until the function returns; the lambda carries only the raw pointer.
    const Strong<UITraitCollection> held = vc->traitCollection();
    UITraitCollection* traits = held.get();
    auto row = [traits](const char* title, const char* icon, const char* color) {
        HostRow r(title);
        r.image = glyph(icon, color, traits);
        return r;
    };
    // Me_didSelect opens pages by these positions, so the order of sections and rows here is fixed
    // by the tests there.
    vc->m_rows = {{row("服务", "icons_outlined_wallet", "Brand")},
              {row("收藏", "icons_outlined_star", "Orange"), row("朋友圈", "icons_outlined_album", "Blue"),
               row("卡包", "icons_outlined_wallet", "Indigo"), row("表情", "icons_outlined_sticker", "Yellow")},
              {row("设置", "icons_outlined_setting", "Blue")}};
    // On the first call, from Me_build, m_qrView does not exist yet and this step is skipped. On a
    // change of appearance it redraws the one coloured glyph that is in the header card, where a
    // table reload does not reach it.
    if (auto* self = page<WCMoreViewController>(vc); self->m_qrView) {
        self->m_qrView->setImage(glyph("icons_outlined_scan", "FG_1", traits, 16).get());
    }
}
static void Me_build(MMUIBaseViewController* vc) {
    auto* self = page<WCMoreViewController>(vc);
    Me_rows(vc);
    vc->setTitle("我");
    vc->installTable(MMGroupedTableView::class_(), UITableViewStyleGrouped);
    self->m_navigationBarHidden = true;
    // The header card: a white button the width of the page at the very top,
    // running up under the status bar (the page has no navigation bar).
    self->m_tableView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentNever);
    self->m_headerCard = UIButton::buttonWithType(UIButtonTypeCustom);
    self->m_headerCard->setFrame(CGRectMake(0, 0, viewWidth(self), 190));
    self->m_headerCard->setBackgroundColor(HostColor("BG_2").get());
    MMContactMgr* mgr = HostContactMgr();
    // Nil without a contact manager or an own contact. The card is built all the same, with an
    // empty user for the avatar, no name and the bare prefix in the alias line.
    WCContact* me = mgr ? mgr->selfContact() : nullptr;
    self->m_headView = MMHeadImageView::makeForUser(me ? HostText(me->userName()) : std::string(), false);
    self->m_headView->setFrame(CGRectMake(24, 94, 64, 64));
    // The cast fixes the type that is sent: a message passes its argument as it is, and a plain 8
    // would go out as an int.
    objc::send<void>(self->m_headView.get(), SEL_("setConerSize:"), NSUInteger(8));
    self->m_headerCard->addSubview(self->m_headView.get());
    self->m_nameLabel = host::label(22, HostColor("FG_0").get(), true);
    self->m_nameLabel->setText(me ? me->nickName() : nullptr);
    self->m_nameLabel->setFrame(CGRectMake(106, 98, 240, 28));
    self->m_headerCard->addSubview(self->m_nameLabel.get());
    self->m_aliasLabel = host::label(15, HostColor("FG_1").get());
    self->m_aliasLabel->setText("微信号：" + (me ? HostText(me->m_nsAliasName) : std::string()));
    self->m_aliasLabel->setFrame(CGRectMake(106, 134, 200, 20));
    self->m_headerCard->addSubview(self->m_aliasLabel.get());
    const CGFloat w = viewWidth(self);
    self->m_qrView = UIView::make<UIImageView>(CGRectMake(w - 62, 136, 16, 16));
    self->m_qrView->setImage(glyph("icons_outlined_scan", "FG_1", self->traitCollection(), 16).get());
    // Both small pictures are placed from the right edge, and the flexible left margin keeps that
    // distance when the card widens: this one ends 46 points from the edge, the arrow 20.
    self->m_qrView->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    self->m_headerCard->addSubview(self->m_qrView.get());
    Strong<UIImageView> arrow = UIView::make<UIImageView>(CGRectMake(w - 36, 136, 16, 16));
    arrow->setImage(UIImage::imageNamed("RightArrowGray16x16").get());
    arrow->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    self->m_headerCard->addSubview(arrow.get());
    // Comes after the card has its frame, because a table takes the height of its header from
    // there.
    self->m_tableView->setTableHeaderView(self->m_headerCard.get());
}
static void Me_didSelect(WCMoreViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, true);
    UINavigationController* nav = self->navigationController();
    if (!nav) return;
    Strong<UIViewController> next;
    // Follows the order in Me_rows: section 2 is the settings, section 0 the services, and what
    // remains is section 1, told apart by row, with the last branch taking row 3.
    if (path->section() == 2) next = UIViewController::create<WCSettingViewController>();
    else if (path->section() == 0) next = UIViewController::create<MMServiceListViewController>();
    else if (path->row() == 0) next = UIViewController::create<WCTableBasedViewController>();
    else if (path->row() == 1) next = UIViewController::create<WCPersonalTimeLineViewController>();
    else if (path->row() == 2) next = UIViewController::create<WCGridCollectionViewController>();
    else next = UIViewController::create<MMCollectionPageViewController>();
    if (next) nav->pushViewController(next.get(), true);
}
static void Me_scrolled(WCMoreViewController*, SEL, UIScrollView*) {}
OBJC_CLASS_IMPL(WCMoreViewController, MMUIBaseViewController) {
    builders()[cls] = &Me_build;
    rowMakers()[cls] = &Me_rows;
    override_(cls, "viewDidLoad", &afterSuper<WCMoreViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCMoreViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCMoreViewController>);
    override_(cls, "tableView:heightForHeaderInSection:", &Base_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Base_viewForHeader);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCMoreViewController>);
    override_(cls, "viewWillLayoutSubviews", &afterSuper<WCMoreViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCMoreViewController, &fillTable<WCMoreViewController>>);
    HostAddMethod(cls, "scrollViewDidScroll:", &Me_scrolled);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCMoreViewController>);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Me_didSelect);
    objc::class_addIvar(cls, "m_headerCard", &WCMoreViewController::m_headerCard);
    objc::class_addIvar(cls, "m_headView", &WCMoreViewController::m_headView);
    objc::class_addIvar(cls, "m_nameLabel", &WCMoreViewController::m_nameLabel);
}

static void Safety_build(MMUIBaseViewController* vc) {
    listPage(vc, "账号与安全", UITableView::class_(), UITableViewStyleGrouped, {{{"登录设备"}, {"应急联系人"}}, {{"更多安全设置"}}});
}
static void Safety_willLayout(WCAccountSafetyViewController* self) {
    // Repeated before each layout pass, so another colour put on the table in between does not
    // last.
    if (self->m_tableView) self->m_tableView->setBackgroundColor(HostColor("BG_0").get());
}
OBJC_CLASS_IMPL(WCAccountSafetyViewController, MMUIBaseViewController) {
    builders()[cls] = &Safety_build;
    override_(cls, "viewWillLayoutSubviews", &afterSuper<WCAccountSafetyViewController, &Safety_willLayout>);
}

static void GlobalBg_build(MMUIBaseViewController* vc) {
    listPage(vc, "聊天背景", UITableView::class_(), UITableViewStyleGrouped, {{{"选择背景图"}, {"从手机相册选择"}, {"拍一张"}}});
}
OBJC_CLASS_IMPL(WCGlobalBackgroundPageController, MMUIBaseViewController) {
    builders()[cls] = &GlobalBg_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCGlobalBackgroundPageController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCGlobalBackgroundPageController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCGlobalBackgroundPageController, &fillTable<WCGlobalBackgroundPageController>>);
}

static void ButtonPage_build(MMUIBaseViewController* vc) {
    vc->setTitle("收付款");
    const char* titles[] = {"二维码收款", "群收款", "面对面红包", "转账到银行卡"};
    // The bound is the number of titles above; adding a title means raising it too.
    for (int i = 0; i < 4; ++i) {
        Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
        b->setTitle(titles[i], UIControlStateNormal);
        b->setImage(UIImage::imageNamed("wcpay_records").get(), UIControlStateNormal);
        b->setBackgroundColor(HostColor("BG_2").get());
        // The buttons are 60 points high on a step of 72, so 12 points lie between them: they
        // start at 120, 192, 264 and 336.
        b->setFrame(CGRectMake(16, 120 + i * 72, 361, 60));
        vc->view()->addSubview(b.get());
    }
}
OBJC_CLASS_IMPL(WCServiceButtonPageController, MMUIBaseViewController) {
    builders()[cls] = &ButtonPage_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCServiceButtonPageController>);
}

static void ChatSide_build(MMUIBaseViewController* vc) {
    listPage(vc, "聊天信息", UITableView::class_(), UITableViewStyleGrouped,
             {{{"查找聊天记录"}}, {{"消息免打扰"}, {"置顶聊天"}, {"提醒"}}, {{"设置当前聊天背景"}}, {{"清空聊天记录"}}});
}
OBJC_CLASS_IMPL(MMChatSideTableViewController, MMUIBaseViewController) {
    builders()[cls] = &ChatSide_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMChatSideTableViewController, &fillTable<MMChatSideTableViewController>>);
}

static void WhiteCard_build(MMUIBaseViewController* vc) {
    vc->setTitle("个人信息");
    Strong<UIView> card = UIView::make(CGRectMake(0, 100, viewWidth(vc), 220));
    // A fixed colour and not one of the named ones, so the card stays white in the dark appearance
    // as well.
    card->setBackgroundColor(UIColor::whiteColor());
    vc->view()->addSubview(card.get());
}
OBJC_CLASS_IMPL(MMWhiteCardPageViewController, MMUIBaseViewController) {
    builders()[cls] = &WhiteCard_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMWhiteCardPageViewController>);
}

// --- banner controller

static void Banner_relayoutUI(MMInAppNotifyViewController* self, SEL) {
    // The banner is made at the first layout and kept. Its first size is provisional, as
    // sizeToFitWidth: follows at once with the width the view really has.
    if (!self->m_msgPushNotifyView) {
        self->m_msgPushNotifyView = UIView::make<MMInAppNotifyBannerView>(CGRectMake(8, 54, 377, 72));
        self->view()->addSubview(self->m_msgPushNotifyView.get());
    }
    // Leaves 8 points on each side: a view 393 points wide gives 377, the width the banner was
    // made with.
    const CGFloat w = self->view()->bounds().size.width - 16;
    objc::send<void>(self->m_msgPushNotifyView.get(), SEL_("sizeToFitWidth:"), w);
    // Sent after the resize, so that the corners are worked out for the new size.
    objc::send<void>(self->m_msgPushNotifyView.get(), SEL_("updateRoundCornerMask"));
}
static void Banner_didLayout(MMInAppNotifyViewController* self) { objc::send<void>(self, SEL_("relayoutUI")); }
// Nil until relayoutUI has run once. The controller keeps the banner alive; the caller only
// borrows it.
static MMInAppNotifyBannerView* Banner_view(MMInAppNotifyViewController* self, SEL) { return self->m_msgPushNotifyView.get(); }
// Derives from UIViewController directly, so neither the builders nor the navigation bar handling
// of the base page applies to it.
OBJC_CLASS_IMPL(MMInAppNotifyViewController, UIViewController) {
    HostAddMethod(cls, "relayoutUI", &Banner_relayoutUI);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMInAppNotifyViewController, &Banner_didLayout>);
    HostAddMethod(cls, "msgPushNotifyView", &Banner_view);
}

// --- opening chats

static void Opener_open(NSObject*, SEL, NSString* userName, UIViewController* from) {
    if (HostIsEmpty(userName) || !from || !from->navigationController()) return;
    Strong<WCChatContentViewController> chat = WCChatContentViewController::makeForUser(userName->view());
    // The contact can be tested only once the page is made. Without one the page is never pushed
    // and goes away with the local reference.
    if (!chat->m_contact) return;
    from->navigationController()->pushViewController(chat.get(), true);
}
OBJC_CLASS_IMPL(MMChatOpener, NSObject) {
    HostAddClassMethod(cls, "openChatWithUserName:fromController:", &Opener_open);
}
