#include "host/controllers/WCServiceButtonPageController.h"

#include "host/controllers/HostPages.h"

using namespace host;

namespace {

struct ServiceButton {
    const char* title;
    const char* glyph;
};
constexpr ServiceButton kButtons[] = {
    {"二维码收款", "scan"}, {"群收款", "chats"}, {"面对面红包", "redpacket"}, {"转账到银行卡", "wallet"}};

/// Lays the grid out below the part of the view the bar covers.
void layOut(WCServiceButtonPageController* vc) {
    const CGFloat top = vc->barOverlap() + 24;
    size_t i = 0;
    for (const Strong<UIView>& v : vc->view()->subviews()) {
        if (!objc::as<UIButton>(v.get()) || i >= std::size(kButtons)) continue;
        v->setFrame(CGRectMake(16 + CGFloat(i % 2) * 188, top + CGFloat(i / 2) * 144, 173, 128));
        ++i;
    }
}

/// The buttons' large icons: a white glyph on a green tile, drawn for the
/// page's appearance.
void setIcons(MMUIBaseViewController* vc) {
    size_t i = 0;
    for (const Strong<UIView>& v : vc->view()->subviews()) {
        auto* b = objc::as<UIButton>(v.get());
        if (!b || i >= std::size(kButtons)) continue;
        b->setImage(tile(kButtons[i++].glyph, "Brand", vc->traitCollection(), 56), UIControlStateNormal);
    }
}

} // namespace

// Money: a grid of large service buttons, each a big icon beside its title.
static void ButtonPage_build(MMUIBaseViewController* vc) {
    vc->setTitle("收付款");
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
        b->setTitle(kButtons[i].title, UIControlStateNormal);
        b->setTitleColor(HostColor("FG_0"), UIControlStateNormal);
        b->setBackgroundColor(HostColor("BG_2"));
        b->setFrame(CGRectMake(16 + CGFloat(i % 2) * 188, 24 + CGFloat(i / 2) * 144, 173, 128));
        vc->view()->addSubview(b.get());
    }
    setIcons(vc);
}
static void ButtonPage_traits(WCServiceButtonPageController* self, UITraitCollection* previous) {
    if (previous && previous->userInterfaceStyle() != self->traitCollection()->userInterfaceStyle()) setIcons(self);
}
OBJC_CLASS_IMPL(WCServiceButtonPageController, MMPageViewController) {
    pageBuilders()[cls] = &ButtonPage_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCServiceButtonPageController, &layOut>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCServiceButtonPageController, &ButtonPage_traits>);
}
