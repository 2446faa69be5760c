/*
 * Lays a cover picture on the large image views directly under a view and recolours their labels
 * from the active theme. A pass keeps no state and picks its targets anew by size and visibility,
 * so it can be repeated, as LSScheduleRedPacketCoverSkin does for views the host is still laying
 * out.
 */
#include "lustrine/hooks/loader/LSRedPacketSkin.h"

#include "lustrine/core/LSThemeConfig.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace {

// In square points, and the bound itself is not large: 100 × 100 fails, 101 × 100 passes.
constexpr CGFloat kLargeArea = 10000;

CGFloat area(const UIView* view) { return view->frame().size.width * view->frame().size.height; }

/// One transparent point, shown by the card's further pictures.
UIImage* blankImage() {
    static Strong<UIImage> s_blank = [] {
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(1, 1), false, 0);
        Strong<UIImage> image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return image;
    }();
    return s_blank.get();
}

void skinCard(UIView* card, UIImage* cover, LSThemeConfig* config) {
    bool coverShown = false;
    const std::vector<Strong<UIView>> children = card->subviews();
    for (const Strong<UIView>& child : children) {
        child->setBackgroundColor(UIColor::clearColor());
        if (auto* picture = objc::as<UIImageView>(child.get()); picture && area(picture) > kLargeArea && !picture->isHidden()) {
            // The first large visible picture takes the cover. If an earlier one is unhidden
            // before the next pass, the cover moves there and the former bearer turns blank.
            if (!coverShown) {
                picture->setImage(cover);
                picture->setContentMode(UIViewContentModeScaleAspectFill);
                picture->setClipsToBounds(true);
                coverShown = true;
            } else {
                picture->setImage(blankImage());
            }
            continue;
        }
        auto* label = objc::as<UILabel>(child.get());
        // Without a theme config the labels keep their colours, though the pictures are still
        // replaced.
        if (!label || !config) continue;
        // The sender's name is the short line; the greeting spans the card.
        Strong<UIColor> colour = label->bounds().size.width < 200
                                     ? LSColorForAppearance(config->hbSenderNameColor(), config->hbSenderNameColorDark())
                                     : LSColorForAppearance(config->hbGreetingColor(), config->hbGreetingColorDark());
        if (colour) label->setTextColor(colour.get());
    }
}

} // namespace

void LSSkinRedPacketCover(UIView* view, UIImage* cover) {
    if (!view) return;
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    const std::vector<Strong<UIView>> children = view->subviews();
    for (const Strong<UIView>& child : children) {
        auto* card = objc::as<UIImageView>(child.get());
        if (!card || area(card) <= kLargeArea || card->alpha() == 0) continue;
        skinCard(card, cover, config);
    }
}

void LSScheduleRedPacketCoverSkin(UIView* view, UIImage* cover) {
    if (!view) return;
    LSSkinRedPacketCover(view, cover);
    Weak<UIView> weak(view);
    Strong<UIImage> picture(cover);
    // 5 × NSEC_PER_SEC / 10 is half a second and 10 a full one, both counted from this call. The
    // weak reference lets the view go in the meantime, and the block then does nothing.
    for (const int64_t tenths : {5, 10}) {
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, tenths * NSEC_PER_SEC / 10), dispatch_get_main_queue(), [weak, picture] {
            if (Strong<UIView> held = weak.lock()) LSSkinRedPacketCover(held.get(), picture.get());
        });
    }
}
