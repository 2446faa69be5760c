/*
 * Makes the palette's colours and lays the glowing backdrop behind a settings screen. The palette
 * colours choose light or dark each time they are resolved, so one shared object serves both
 * appearances. The backdrop instead reads the appearance and size once, when it is installed, and
 * has to be installed again after either changes. Installing removes the earlier backdrop first,
 * so repeated calls do not stack glows.
 */
#include "lustrine/ui/LSSettingsStyle.h"

#include "lustrine/core/LSHelpers.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/uikit/UITraitCollection.h"

Strong<UIColor> LSDynamicHexColorBlock(NSStringArg lightHex, NSStringArg darkHex) {
    return LSDynamicColor(LSColorFromHex(lightHex), LSColorFromHex(darkHex));
}

Strong<UIColor> LSDynamicColor(Arg<UIColor> light, Arg<UIColor> dark) {
    // The provider is called long after this function returns, so it captures strong references
    // rather than the arguments. Missing traits or an unspecified style give the light colour.
    Strong<UIColor> l(light), d(dark);
    return UIColor::colorWithDynamicProvider([l, d](UITraitCollection* traits) {
        return traits && traits->userInterfaceStyle() == UIUserInterfaceStyleDark ? d : l;
    });
}

namespace {

/// A shared colour made once and kept for the process.
UIColor* keep(Strong<UIColor> colour) { return colour.leak(); }

} // namespace

UIColor* LSColorScreenBackground() {
    // The static is initialised once, on first use, and giving up ownership keeps the returned
    // pointer valid for the rest of the process. Callers must not release it.
    static UIColor* s_colour = keep(LSDynamicHexColorBlock("F0F1F5", "1C1E26"));
    return s_colour;
}

UIColor* LSColorPrimaryText() {
    static UIColor* s_colour = keep(LSDynamicHexColorBlock("1A1D24", "F0F1F5"));
    return s_colour;
}

UIColor* LSColorSecondaryText() {
    static UIColor* s_colour = keep(LSDynamicHexColorBlock("ACB2BE", "5A6070"));
    return s_colour;
}

UIColor* LSColorSubtleFill() {
    static UIColor* s_colour =
        keep(LSDynamicColor(UIColor::colorWithWhite(0, 0.04), UIColor::colorWithWhite(1, 0.06)));
    return s_colour;
}

const std::vector<LSBackdropBlob>& LSDefaultBackdropBlobs() {
    static const std::vector<LSBackdropBlob> s_blobs = {
        {-60, 0, -20, 0, 280, {{0.55, 0.68, 0.95, 0.22, 0.12}}, {0, 0.65}},
        {0, 0.5, 0, 0.25, 250, {{0.92, 0.68, 0.55, 0.18, 0.10}}, {0, 0.65}},
        {-40, 0, 0, 0.6, 220, {{0.45, 0.80, 0.58, 0.15, 0.08}}, {0, 0.65}},
        {0, 0.6, 0, 0.75, 200, {{0.70, 0.60, 0.90, 0.12, 0.07}}, {0, 0.65}},
    };
    return s_blobs;
}

Strong<UIView> LSInstallSettingsBackdrop(UIView* view) { return LSInstallSettingsBackdrop(view, LSDefaultBackdropBlobs()); }

Strong<UIView> LSInstallSettingsBackdrop(UIView* view, const std::vector<LSBackdropBlob>& blobs) {
    if (!view) return nullptr;
    // Copied first: removing a subview changes the list being walked.
    const std::vector<Strong<UIView>> subviews = view->subviews();
    for (const Strong<UIView>& sub : subviews) {
        if (sub->tag() == kLSBackdropTag) sub->removeFromSuperview();
    }

    // The view should have its final size by now: with empty bounds the width and height shares
    // come to 0.
    const CGRect bounds = view->bounds();
    const CGFloat w = bounds.size.width, h = bounds.size.height;
    Strong<UIView> backdrop = UIView::make(CGRectMake(0, 0, w, h));
    backdrop->setTag(kLSBackdropTag);
    backdrop->setUserInteractionEnabled(false);
    backdrop->setBackgroundColor(UIColor::clearColor());

    UITraitCollection* traits = view->traitCollection();
    const bool dark = traits && traits->userInterfaceStyle() == UIUserInterfaceStyleDark;
    for (const LSBackdropBlob& blob : blobs) {
        Strong<CAGradientLayer> glow = CAGradientLayer::layer();
        glow->setType(kCAGradientLayerRadial);
        // The frame is taken at single precision, as the glows were drawn.
        const float x = static_cast<float>(blob.x + blob.xOfWidth * w);
        const float y = static_cast<float>(blob.y + blob.yOfHeight * h);
        const float d = static_cast<float>(blob.diameter);
        glow->setFrame(CGRectMake(x, y, d, d));
        glow->setStartPoint(CGPointMake(0.5, 0.5));
        // From the centre to the corner point gives a radius of half the side. A 280-point glow
        // that turns clear at 0.65 thus fades out 91 points from its centre.
        glow->setEndPoint(CGPointMake(1, 1));
        std::vector<CGColorRef> colours;
        for (const LSBackdropColour& c : blob.colours)
            colours.push_back(CGColorCreateSRGB(c.red, c.green, c.blue, dark ? c.alphaDark : c.alphaLight));
        // This adds one stop, so a blob's locations must number one more than its colours.
        colours.push_back(CGColorCreateSRGB(0, 0, 0, 0));
        glow->setColors(std::move(colours));
        glow->setLocations(blob.locations);
        backdrop->layer()->addSublayer(glow.get());
    }
    view->insertSubview(backdrop.get(), 0);
    return backdrop;
}
