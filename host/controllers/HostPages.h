#pragma once
// What the host's pages share: the table of what each page class builds in
// viewDidLoad, the simple list page, the search header and bar button of the
// tab pages, icon glyphs in the WeUI colours, and the base page's table
// answers that some pages register again as their own.

#include "host/controllers/MMUIBaseViewController.h"

#include <map>
#include <string_view>
#include <vector>

namespace host {

using PageBuilder = void (*)(MMUIBaseViewController*);

/// The content a page class builds in viewDidLoad, by class.
std::map<Class, PageBuilder>& pageBuilders();
/// Pages whose rows carry icons drawn in the page's colours: they make
/// their rows again when the appearance changes.
std::map<Class, PageBuilder>& rowMakers();

template <class C>
C* page(MMUIBaseViewController* vc) {
    return static_cast<C*>(vc);
}

CGFloat viewWidth(UIViewController* vc);

template <class C>
void fillTable(C* self) {
    if (UITableView* table = self->tableView()) table->setFrame(self->view()->bounds());
}

/// A host icon glyph in one of the WeUI colours, for an appearance.
Strong<UIImage> glyph(std::string_view name, const char* colorName, Arg<UITraitCollection> traits, CGFloat side = 24);
/// How a feature of the host fetches its icon by name: through one of the
/// SVG loader's variants, the theme manager, or UIKit's named images with a
/// configuration. Features written at different times each use their own.
enum class HostIconLoader {
    SVGSized,            ///< +[WCSVGImage imageNamed:size:color:]
    SVGSizedRotated,     ///< +[WCSVGImage imageNamed:size:color:alpha:rotate:]
    SVG,                 ///< +[WCSVGImage imageNamed:] (label colour, 24 points)
    SVGColor,            ///< +[WCSVGImage imageNamed:color:]
    SVGColorAlpha,       ///< +[WCSVGImage imageNamed:color:alpha:]
    SVGColorAlphaRotate, ///< +[WCSVGImage imageNamed:color:alpha:rotate:]
    Theme,               ///< -[MMThemeManager imageNamed:]
    ThemeWarn,           ///< -[MMThemeManager imageNamed:warnIfNotFound:]
    ThemeSuffix,         ///< -[MMThemeManager imageNamed:Alpha:Suffix:], "_dark" in dark
    ThemeSVG,            ///< -[MMThemeManager svgImageNamed:size:color:alpha:angle:ignoreNotFound:]
    Configuration,       ///< +[UIImage imageNamed:inBundle:withConfiguration:]
};
/// The icon `name` fetched through `loader`, in the WeUI colour `colorName`
/// for an appearance where the loader takes a colour, at `side` points where
/// it takes a size.
Strong<UIImage> loadIcon(HostIconLoader loader, std::string_view name, const char* colorName, Arg<UITraitCollection> traits,
                         CGFloat side = 24);
/// A white glyph on a rounded tile of a WeUI colour, as the contacts
/// entries show; drawn for the current appearance.
Strong<UIImage> tile(std::string_view name, const char* colorName, Arg<UITraitCollection> traits, CGFloat side = 40);
/// The round "+" and add-friend buttons of the tab pages' bars: a host bar
/// button showing a glyph in the bar's foreground colour.
void setBarButton(UIViewController* vc, std::string_view glyphName);
/// The search box at the top of the host's lists: the host's search bar
/// view inside a system UISearchBar, in a container that is the table's
/// header.
Strong<UIView> searchHeader(CGFloat width, Strong<MMSearchBarView>& searchBar);
/// A titled page showing `sections` of simple rows in a table.
void listPage(MMUIBaseViewController* vc, const char* title, Class tableClass, UITableViewStyle style,
              std::vector<std::vector<HostRow>> sections);

/// A titled page showing named images in a grid of four columns: answers
/// the grid's scroll view, added to the page's view, which the page keeps.
Strong<UIScrollView> gridPage(MMUIBaseViewController* vc, const char* title, std::initializer_list<const char*> images);
template <class C>
void gridLayout(C* self) {
    if (UIScrollView* grid = self->gridView()) grid->setFrame(self->view()->bounds());
}

// The base page's section headers and footers: an 8-point spacer above
// every section but the first, no footer.
CGFloat Base_heightForHeader(MMUIBaseViewController*, SEL, UITableView*, NSInteger section);
Strong<UIView> Base_viewForHeader(MMUIBaseViewController*, SEL, UITableView* table, NSInteger);
CGFloat Base_heightForFooter(MMUIBaseViewController*, SEL, UITableView*, NSInteger);
Strong<UIView> Base_viewForFooter(MMUIBaseViewController*, SEL, UITableView*, NSInteger);

} // namespace host
