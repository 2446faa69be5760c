/*
 * Builds a tab page in two parts that are registered separately: Me_build makes the table and the
 * header card, and Me_rows makes the row data and can run again without them. Taps go through
 * Me_didSelect, which turns section and row numbers into a page to push, so it depends on the
 * order of the entries in Me_rows. The class setup at the end ties the functions to their
 * selectors and publishes three of the header's views by name.
 */
#include "host/controllers/WCMoreViewController.h"

#include "host/controllers/HostPages.h"
#include "host/controllers/MMCollectionPageViewController.h"
#include "host/controllers/MMServiceListViewController.h"
#include "host/controllers/WCGridCollectionViewController.h"
#include "host/controllers/WCPersonalTimeLineViewController.h"
#include "host/controllers/WCTableBasedViewController.h"
#include "host/services/HostServices.h"
#include "host/services/MMThemeManager.h"
#include "host/settings/WCSettingViewController.h"

#include "platform/uikit/NSIndexPath.h"

using namespace host;

struct WCMoreViewControllerImpl {
    static void WCMoreViewController_setupClass(Class cls);

// The Me tab: the header card (a white button), then rows.
static void Me_rows(MMUIBaseViewController* vc) {
    // The lambda and the icon update below use a raw pointer, so this strong reference has to stay
    // in scope until the end of the function.
    const Strong<UITraitCollection> held = vc->traitCollection();
    UITraitCollection* traits = held.get();
    // The rows take their icons from the theme manager.
    auto row = [traits](const char* title, const char* icon, const char* color) {
        HostRow r(title);
        r.image = loadIcon(HostIconLoader::ThemeSVG, icon, color, traits);
        return r;
    };
    // Three groups of 1, 4 and 1 rows. Me_didSelect picks the next page by these positions alone,
    // so adding or moving an entry here means changing the tests there too.
    vc->setRows({{row("服务", "icons_outlined_wallet", "Brand")},
                 {row("收藏", "icons_outlined_star", "Orange"), row("朋友圈", "icons_outlined_album", "Blue"),
                  row("卡包", "icons_outlined_wallet", "Indigo"), row("表情", "icons_outlined_sticker", "Yellow")},
                 {row("设置", "icons_outlined_setting", "Blue")}});
    // Me_build calls this function before the header exists, so m_qrView is still null and the
    // step is skipped. On a later run it redraws the scan icon for the current traits.
    if (auto* self = page<WCMoreViewController>(vc); self->m_qrView) {
        self->m_qrView->setImage(loadIcon(HostIconLoader::SVGColorAlpha, "icons_outlined_scan", "FG_1", traits));
    }
}
static void Me_build(MMUIBaseViewController* vc) {
    auto* self = page<WCMoreViewController>(vc);
    Me_rows(vc);
    vc->setTitle("我");
    vc->installTable(MMGroupedTableView::class_(), UITableViewStyleGrouped);
    self->setNavigationBarHidden(true);
    // The header card: a white button the width of the page at the very top,
    // running up under the status bar (the page has no navigation bar).
    self->tableView()->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentNever);
    self->m_headerCard = UIButton::buttonWithType(UIButtonTypeCustom);
    // A table takes the height of its header from the header's frame, so 190 is what the card
    // occupies. The avatar ends at 94 + 64 = 158, which leaves 32 points under it.
    self->m_headerCard->setFrame(CGRectMake(0, 0, viewWidth(self), 190));
    self->m_headerCard->setBackgroundColor(HostColor("BG_2"));
    MMContactMgr* mgr = HostContactMgr();
    WCContact* me = mgr ? mgr->selfContact() : nullptr;
    // The card is built even without a contact manager or a self contact: the avatar then gets an
    // empty user name, the nickname is null and the id line shows just its prefix.
    self->m_headView = MMHeadImageView::makeForUser(me ? HostText(me->userName()) : std::string(), false);
    self->m_headView->setFrame(CGRectMake(24, 94, 64, 64));
    objc::send<void>(self->m_headView.get(), SEL_("setConerSize:"), NSUInteger(8));
    self->m_headerCard->addSubview(self->m_headView.get());
    self->m_nameLabel = host::label(22, HostColor("FG_0"), true);
    self->m_nameLabel->setText(me ? me->nickName() : nullptr);
    self->m_nameLabel->setFrame(CGRectMake(106, 98, 240, 28));
    self->m_headerCard->addSubview(self->m_nameLabel.get());
    self->m_aliasLabel = host::label(15, HostColor("FG_1"));
    self->m_aliasLabel->setText("微信号：" + (me ? HostText(me->m_nsAliasName) : std::string()));
    self->m_aliasLabel->setFrame(CGRectMake(106, 134, 200, 20));
    self->m_headerCard->addSubview(self->m_aliasLabel.get());
    // The two small icons are placed from the right edge. On a page 390 wide the scan icon covers
    // 328 to 344 and the arrow 354 to 370, which leaves a margin of 20. Their flexible left margin
    // keeps these distances when the card's width changes.
    const CGFloat w = viewWidth(self);
    self->m_qrView = UIView::make<UIImageView>(CGRectMake(w - 62, 136, 16, 16));
    self->m_qrView->setImage(loadIcon(HostIconLoader::SVGColorAlpha, "icons_outlined_scan", "FG_1", self->traitCollection()));
    self->m_qrView->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    self->m_headerCard->addSubview(self->m_qrView.get());
    Strong<UIImageView> arrow = UIView::make<UIImageView>(CGRectMake(w - 36, 136, 16, 16));
    if (MMThemeManager* theme = MMThemeManager::shared()) arrow->setImage(theme->imageNamed("RightArrowGray16x16"));
    arrow->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    self->m_headerCard->addSubview(arrow.get());
    self->tableView()->setTableHeaderView(self->m_headerCard.get());
}
// Sections 2 and 0 hold one row each, so the row isn't looked at there. What remains is section 1,
// where the last branch takes row 3: section 1, row 2 pushes the grid page, row 3 the collection
// page. The row is deselected before the navigation controller is checked, so the highlight goes
// even when nothing can be pushed.
static void Me_didSelect(WCMoreViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, true);
    UINavigationController* nav = self->navigationController();
    if (!nav) return;
    Strong<UIViewController> next;
    if (path->section() == 2) next = UIViewController::create<WCSettingViewController>();
    else if (path->section() == 0) next = UIViewController::create<MMServiceListViewController>();
    else if (path->row() == 0) next = UIViewController::create<WCTableBasedViewController>();
    else if (path->row() == 1) next = UIViewController::create<WCPersonalTimeLineViewController>();
    else if (path->row() == 2) next = UIViewController::create<WCGridCollectionViewController>();
    else next = UIViewController::create<MMCollectionPageViewController>();
    if (next) nav->pushViewController(next.get(), true);
}
// Empty on purpose of the table's scrolling: the class answers the selector, but the page does
// nothing as the rows move.
static void Me_scrolled(WCMoreViewController*, SEL, UIScrollView*) {}
// The sections are spaced by footers under them; the headers have no height.
static CGFloat Me_heightForHeader(WCMoreViewController*, SEL, UITableView*, NSInteger) { return 0; }
static Strong<UIView> Me_viewForHeader(WCMoreViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
// Every section but the last gets a gap. With three groups, section 0 gives 1 < 3 and section 1
// gives 2 < 3, so both get 8, while section 2 gives 3 < 3 and gets 0. The size is cast so that the
// comparison stays signed.
static CGFloat Me_heightForFooter(WCMoreViewController* self, SEL, UITableView*, NSInteger section) {
    return section + 1 < NSInteger(self->rows().size()) ? 8 : 0;
}
};

OBJC_CLASS_IMPL_WITH(WCMoreViewController, MMUIBaseViewController, WCMoreViewControllerImpl) {
    pageBuilders()[cls] = &Me_build;
    // Registered apart from the builder, as making the rows again must not create a second table
    // or header.
    rowMakers()[cls] = &Me_rows;
    override_(cls, "viewDidLoad", &afterSuper<WCMoreViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCMoreViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCMoreViewController>);
    override_(cls, "tableView:heightForHeaderInSection:", &Me_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Me_viewForHeader);
    override_(cls, "tableView:heightForFooterInSection:", &Me_heightForFooter);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCMoreViewController>);
    override_(cls, "viewWillLayoutSubviews", &afterSuper<WCMoreViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCMoreViewController, &fillTable<WCMoreViewController>>);
    HostAddMethod(cls, "scrollViewDidScroll:", &Me_scrolled);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCMoreViewController>);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Me_didSelect);
    // The string is the key for a lookup by name, and the member pointer says where the value
    // lives. Renaming the C++ member is harmless as long as the string stays.
    objc::class_addIvar(cls, "m_headerCard", &WCMoreViewController::m_headerCard);
    objc::class_addIvar(cls, "m_headView", &WCMoreViewController::m_headView);
    objc::class_addIvar(cls, "m_nameLabel", &WCMoreViewController::m_nameLabel);
}
