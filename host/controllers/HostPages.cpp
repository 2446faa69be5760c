/*
 * Supplies the pieces page classes assemble in their builders: coloured icons, a bar button, a
 * search header, and list and grid pages. The icon helpers that take a trait collection draw for
 * that one appearance, so their images must be fetched again when it changes. The page helpers act
 * on the controller passed in and keep no state here. A view they create lives on through its
 * superview, the returned strong reference, or both.
 */
#include "host/controllers/HostPages.h"

#include "host/services/MMThemeManager.h"
#include "host/services/WCSVGImage.h"

#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UISearchBar.h"

namespace host {

// Uses the bounds, so the width is in the coordinates the page's subviews are placed in.
CGFloat viewWidth(UIViewController* vc) { return vc->view()->bounds().size.width; }

Strong<UIImage> glyph(std::string_view name, const char* colorName, Arg<UITraitCollection> traits, CGFloat side) {
    // The colour is resolved for `traits` here, so the glyph does not depend on whichever
    // appearance is current while it is drawn.
    Strong<UIColor> color = HostColor(colorName)->resolvedColorWithTraitCollection(traits);
    return WCSVGImage::imageNamed(name, CGSizeMake(side, side), color.get());
}

// SVG, Theme and ThemeWarn use the name alone, while ThemeSuffix and Configuration take light or
// dark from `traits` and ignore the colour. The colour is still looked up for each loader, so
// `colorName` must be one HostColor can resolve even where it goes unused. The theme loaders
// answer null when there is no theme manager.
Strong<UIImage> loadIcon(HostIconLoader loader, std::string_view name, const char* colorName, Arg<UITraitCollection> traits,
                         CGFloat side) {
    Strong<UIColor> color = HostColor(colorName)->resolvedColorWithTraitCollection(traits);
    Strong<NSString> text = HostStr(name);
    // `n` and `c` are borrowed from `text` and `color`, which must stay in scope until the chosen
    // loader has returned.
    NSString* n = text.get();
    UIColor* c = color.get();
    Class svg = WCSVGImage::class_();
    MMThemeManager* theme = MMThemeManager::shared();
    const CGSize size = CGSizeMake(side, side);
    switch (loader) {
    case HostIconLoader::SVGSized: return WCSVGImage::imageNamed(name, size, c);
    // Alpha 1.0 and rotation 0.0 ask for an opaque, unturned icon, so the longer selectors change
    // the route taken and not the look requested.
    case HostIconLoader::SVGSizedRotated:
        return objc::msg<Strong<UIImage>(NSString*, CGSize, UIColor*, CGFloat, CGFloat)>(
            svg, SEL_("imageNamed:size:color:alpha:rotate:"), n, size, c, 1.0, 0.0);
    case HostIconLoader::SVG: return WCSVGImage::imageNamed(name);
    case HostIconLoader::SVGColor: return WCSVGImage::imageNamed(name, c);
    case HostIconLoader::SVGColorAlpha:
        return objc::msg<Strong<UIImage>(NSString*, UIColor*, CGFloat)>(svg, SEL_("imageNamed:color:alpha:"), n, c, 1.0);
    case HostIconLoader::SVGColorAlphaRotate:
        return objc::msg<Strong<UIImage>(NSString*, UIColor*, CGFloat, CGFloat)>(svg, SEL_("imageNamed:color:alpha:rotate:"), n,
                                                                                  c, 1.0, 0.0);
    case HostIconLoader::Theme: return theme ? theme->imageNamed(name) : nullptr;
    case HostIconLoader::ThemeWarn:
        return theme ? objc::msg<Strong<UIImage>(NSString*, bool)>(theme, SEL_("imageNamed:warnIfNotFound:"), n, true) : nullptr;
    case HostIconLoader::ThemeSuffix: {
        // Null traits count as not dark, so only an explicit dark style picks the "_dark" variant.
        const bool dark = traits && traits->userInterfaceStyle() == UIUserInterfaceStyleDark;
        Strong<NSString> suffix = HostStr(dark ? "_dark" : "");
        return theme ? objc::msg<Strong<UIImage>(NSString*, CGFloat, NSString*)>(theme, SEL_("imageNamed:Alpha:Suffix:"), n, 1.0,
                                                                                 suffix.get())
                     : nullptr;
    }
    case HostIconLoader::ThemeSVG: return theme ? theme->svgImageNamed(name, size, c) : nullptr;
    case HostIconLoader::Configuration: {
        Strong<UIImageConfiguration> config = objc::make<UIImageConfiguration>();
        config->setTraitCollection(traits);
        return UIImage::imageNamedWithConfiguration(name, nullptr, config.get());
    }
    }
    // Every enumerator returns from its own case, so this is reached only by a value outside the
    // enum.
    return nullptr;
}

Strong<UIImage> tile(std::string_view name, const char* colorName, Arg<UITraitCollection> traits, CGFloat side) {
    // The glyph takes 0.6 of the side and is drawn with a margin of 0.2 on each edge: for a side
    // of 40, a 24-point glyph at (8, 8).
    Strong<UIImage> mark = WCSVGImage::imageNamed(name, CGSizeMake(side * 0.6, side * 0.6), UIColor::whiteColor());
    Strong<UIColor> fill = HostColor(colorName)->resolvedColorWithTraitCollection(traits);
    auto renderer = UIGraphicsImageRenderer::initWithSize(CGSizeMake(side, side));
    // The drawing block runs before imageWithActions returns, which is why it can capture the
    // locals by reference.
    return renderer->imageWithActions([&](UIGraphicsImageRendererContext* ctx) {
        CGContextSetFillColorWithColor(ctx->CGContext(), fill->CGColor());
        CGContextFillRect(ctx->CGContext(), CGRectMake(0, 0, side, side));
        // A glyph that fails to load leaves a plain coloured tile, not a null image.
        if (mark) mark->drawInRect(CGRectMake(side * 0.2, side * 0.2, side * 0.6, side * 0.6));
    });
}

void setBarButton(UIViewController* vc, std::string_view glyphName) {
    Strong<UIButton> button = UIButton::buttonWithType(MMBarButton::class_(), UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 40, 40));
    // Only the glyph's shape matters, since template rendering replaces this colour with the
    // button's tint.
    Strong<UIImage> image = WCSVGImage::imageNamed(glyphName, CGSizeMake(24, 24), HostColor("FG_0"));
    // Drawn in the bar's tint, so it follows the appearance.
    button->setImage(image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr, UIControlStateNormal);
    button->setTintColor(HostColor("FG_0"));
    vc->navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(button.get()));
}

// Answers the container and hands the host's box back through `searchBar`, replacing whatever that
// held.
Strong<UIView> searchHeader(CGFloat width, Strong<MMSearchBarView>& searchBar) {
    Strong<UIView> container = UIView::make(CGRectMake(0, 0, width, 56));
    container->setBackgroundColor(HostColor("BG_0"));
    container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    Strong<UISearchBar> system = UIView::make<UISearchBar>(container->bounds());
    system->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    system->setBackgroundColor(HostColor("BG_0"));
    container->addSubview(system.get());
    // The host's box lies over the system field, beside it in the bar's
    // content view, and shows the one placeholder: the system field has none.
    UIView* content = system->subviews().empty() ? static_cast<UIView*>(system.get()) : system->subviews().front().get();
    // Covers the system bar's first subview, or the bar itself if it has no subviews, and the
    // flexible mask keeps it covering that view as the width changes.
    searchBar = UIView::make<MMSearchBarView>(content->bounds());
    searchBar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    content->addSubview(searchBar.get());
    // Sent by selector name, so the spelling must match the view's own method exactly.
    objc::send<void>(searchBar.get(), SEL_("initContanerView"));
    objc::send<void>(searchBar.get(), SEL_("setUnactiveStyle"));
    return container;
}

void listPage(MMUIBaseViewController* vc, const char* title, Class tableClass, UITableViewStyle style,
              std::vector<std::vector<HostRow>> sections) {
    vc->setTitle(title);
    // The rows go in before the table is installed, so they are already there when it first asks
    // for them.
    vc->setRows(std::move(sections));
    vc->installTable(tableClass, style);
}

Strong<UIScrollView> gridPage(MMUIBaseViewController* vc, const char* title, std::initializer_list<const char*> images) {
    vc->setTitle(title);
    Strong<UIScrollView> grid = UIView::make<UIScrollView>(vc->view()->bounds());
    grid->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    vc->view()->addSubview(grid.get());
    int i = 0;
    for (const char* name : images) {
        // Cells are 84 points with 8 between them, hence the step of 92. Image 5 falls in column 1
        // of row 1, at (108, 108).
        Strong<UIImageView> v = host::imageView(name, CGRectMake(16 + (i % 4) * 92, 16 + (i / 4) * 92, 84, 84));
        v->setBackgroundColor(HostColor("BG_2"));
        grid->addSubview(v.get());
        ++i;
    }
    return grid;
}

} // namespace host
