#include "host/controllers/HostPages.h"

#include "host/services/WCSVGImage.h"

#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UISearchBar.h"

namespace host {

CGFloat viewWidth(UIViewController* vc) { return vc->view()->bounds().size.width; }

Strong<UIImage> glyph(std::string_view name, const char* colorName, Arg<UITraitCollection> traits, CGFloat side) {
    Strong<UIColor> color = HostColor(colorName)->resolvedColorWithTraitCollection(traits);
    return WCSVGImage::imageNamed(name, CGSizeMake(side, side), color.get());
}

Strong<UIImage> tile(std::string_view name, const char* colorName, Arg<UITraitCollection> traits, CGFloat side) {
    Strong<UIImage> mark = WCSVGImage::imageNamed(name, CGSizeMake(side * 0.6, side * 0.6), UIColor::whiteColor());
    Strong<UIColor> fill = HostColor(colorName)->resolvedColorWithTraitCollection(traits);
    auto renderer = UIGraphicsImageRenderer::initWithSize(CGSizeMake(side, side));
    return renderer->imageWithActions([&](UIGraphicsImageRendererContext* ctx) {
        CGContextSetFillColorWithColor(ctx->CGContext(), fill->CGColor());
        CGContextFillRect(ctx->CGContext(), CGRectMake(0, 0, side, side));
        if (mark) mark->drawInRect(CGRectMake(side * 0.2, side * 0.2, side * 0.6, side * 0.6));
    });
}

void setBarButton(UIViewController* vc, std::string_view glyphName) {
    Strong<UIButton> button = UIButton::buttonWithType(MMBarButton::class_(), UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 40, 40));
    Strong<UIImage> image = WCSVGImage::imageNamed(glyphName, CGSizeMake(24, 24), HostColor("FG_0"));
    // Drawn in the bar's tint, so it follows the appearance.
    button->setImage(image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr, UIControlStateNormal);
    button->setTintColor(HostColor("FG_0"));
    vc->navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(button.get()));
}

Strong<UIView> searchHeader(CGFloat width, Strong<MMSearchBarView>& searchBar) {
    Strong<UIView> container = UIView::make(CGRectMake(0, 0, width, 56));
    container->setBackgroundColor(HostColor("BG_0"));
    container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    Strong<UISearchBar> system = UIView::make<UISearchBar>(container->bounds());
    system->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    system->setPlaceholder("搜索");
    system->setBackgroundColor(HostColor("BG_0"));
    container->addSubview(system.get());
    searchBar = UIView::make<MMSearchBarView>(system->bounds());
    searchBar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    system->addSubview(searchBar.get());
    objc::send<void>(searchBar.get(), SEL_("initContanerView"));
    objc::send<void>(searchBar.get(), SEL_("setUnactiveStyle"));
    return container;
}

void listPage(MMUIBaseViewController* vc, const char* title, Class tableClass, UITableViewStyle style,
              std::vector<std::vector<HostRow>> sections) {
    vc->setTitle(title);
    vc->m_rows = std::move(sections);
    vc->installTable(tableClass, style);
}

} // namespace host
