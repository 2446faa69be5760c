/*
 * Builds a grouped table of feature entries and opens two of them on a tap. The page builder makes
 * the rows first, then sets the title and installs the table that shows them. The row builder is
 * also entered in `rowMakers()` by itself, so it must not rely on anything the page builder does.
 * Taps are matched by section and row number, not by title, so the order of the rows and the tests
 * in the tap handler have to change together.
 */
#include "host/controllers/MMDiscoverViewController.h"

#include "host/controllers/HostPages.h"
#include "host/controllers/WCFinderHomeTabViewController.h"
#include "host/controllers/WCTimeLineViewController.h"

#include "platform/uikit/NSIndexPath.h"

using namespace host;

static void Discover_rows(MMUIBaseViewController* vc) {
    // The row builder runs only inside this function, so it may borrow them.
    const Strong<UITraitCollection> held = vc->traitCollection();
    UITraitCollection* traits = held.get();
    // Every entry is a feature of its own, and each fetches its icon the way
    // its feature does.
    auto row = [traits](const char* title, const char* icon, const char* color, HostIconLoader loader, bool dot = false) {
        HostRow r(title);
        r.image = loadIcon(loader, icon, color, traits);
        r.dot = dot;
        return r;
    };
    using L = HostIconLoader;
    // The outer braces are sections and the inner ones rows: 视频号 is section 1, row 0 and 直播 is
    // section 1, row 1. Only 朋友圈 asks for the dot; the other rows take the default, false.
    vc->setRows({{row("朋友圈", "icons_outlined_moments", "Indigo", L::SVGSized, true)},
                 {row("视频号", "icons_outlined_channels", "Orange", L::SVGSizedRotated),
                  row("直播", "icons_outlined_channels", "Red", L::ThemeSVG)},
                 {row("扫一扫", "icons_outlined_scan", "Blue", L::SVGColor),
                  row("摇一摇", "icons_outlined_voice", "Blue", L::SVGColorAlpha)},
                 {row("看一看", "icons_outlined_star", "Yellow", L::SVGColorAlphaRotate),
                  row("搜一搜", "icons_outlined_search", "Red", L::SVG)},
                 {row("附近", "icons_outlined_location", "Blue", L::ThemeWarn)},
                 {row("购物", "icons_outlined_wallet", "Orange", L::ThemeSuffix),
                  row("游戏", "icons_outlined_sticker", "Brand", L::Theme)},
                 {row("小程序", "icons_outlined_more", "Purple", L::Configuration)}});
}
static void Discover_build(MMUIBaseViewController* vc) {
    Discover_rows(vc);
    vc->setTitle("发现");
    vc->installTable(MMGroupedTableView::class_(), UITableViewStyleGrouped);
}
static void Discover_didSelect(MMDiscoverViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    // Comes before the early return, so the highlight also goes away for a row that opens nothing.
    table->deselectRowAtIndexPath(path, true);
    UINavigationController* nav = self->navigationController();
    if (!nav) return;
    Strong<UIViewController> next;
    // `next` stays nil for a row without a page here, such as 直播 at section 1, row 1, and the tap
    // then ends with the deselection.
    if (path->section() == 0) next = UIViewController::create<WCTimeLineViewController>();
    else if (path->section() == 1 && path->row() == 0) next = UIViewController::create<WCFinderHomeTabViewController>();
    if (next) nav->pushViewController(next.get(), true);
}
OBJC_CLASS_IMPL(MMDiscoverViewController, MMUIBaseViewController) {
    pageBuilders()[cls] = &Discover_build;
    rowMakers()[cls] = &Discover_rows;
    override_(cls, "viewDidLoad", &afterSuper<MMDiscoverViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<MMDiscoverViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMDiscoverViewController>);
    override_(cls, "tableView:heightForHeaderInSection:", &Base_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Base_viewForHeader);
    override_(cls, "tableView:heightForFooterInSection:", &Base_heightForFooter);
    override_(cls, "tableView:viewForFooterInSection:", &Base_viewForFooter);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Discover_didSelect);
}
