/*
 * Keeps two host views in step with the theme: the strip behind a swiped row and the background of
 * the host's card cells. Both hooks hand over to the host's implementation when theming is off.
 */
#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/hooks/loader/LSRoundCard.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UITraitCollection.h"

// --- UISwipeActionPullView

void LSHookUISwipeActionPullView_setBackgroundColor(UIView* self, SEL cmd, id color) {
    // UIKit clears the strip as the swipe closes; over a theme the strip
    // keeps its colour instead of flashing the page through.
    if (LSThemingActive()) {
        // A nil colour, or an object that is not a colour, still goes through to the host.
        if (auto* c = objc::as<UIColor>(static_cast<objc::Object*>(color)); c && c->alphaComponent() < 0.01) return;
    }
    orig_UISwipeActionPullView_setBackgroundColor(self, cmd, color);
}

// --- CardCellBackground

void LSHookCardCellBackground_layoutSubviews(UIView* self, SEL cmd) {
    orig_CardCellBackground_layoutSubviews(self, cmd);
    if (!LSThemingActive()) return;
    std::vector<Strong<CALayer>> layers = self->layer()->sublayers();
    if (!LSRoundCardEnabledForTable(self)) {
        const bool dark = self->traitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark;
        // Without round cards the background becomes plain black or white and the gradients are
        // removed.
        self->setBackgroundColor(dark ? UIColor::blackColor() : UIColor::whiteColor());
        for (const Strong<CALayer>& l : layers)
            if (objc::as<CAGradientLayer>(l.get())) l->removeFromSuperlayer();
        return;
    }
    Strong<UIColor> card = LSRoundCardCellColor();
    for (const Strong<CALayer>& l : layers) {
        // Both stops replace the card colour's own alpha, so the gradient runs from clear to
        // opaque whatever cellAlphaPercent is.
        if (auto* g = objc::as<CAGradientLayer>(l.get()))
            g->setColors(std::vector<CGColorRef>{card->colorWithAlphaComponent(0)->CGColor(), card->colorWithAlphaComponent(1)->CGColor()});
    }
}
