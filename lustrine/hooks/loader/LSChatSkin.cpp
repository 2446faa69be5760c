#include "lustrine/hooks/loader/LSChatSkin.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeConfig.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/chat/LSChatRowCounts.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/coregraphics/CGContext.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

CGFloat g_chatBarHeight = 0;

const char lsThemedWallpaperKey = 0;

bool isNonEmpty(const NSString* s) { return s && !s->view().empty(); }


/// The first non-empty string among the values of the sender object for the
/// two id keys; a key that raises counts as empty.
Strong<NSString> senderIdOf(NSObject* sender) {
    if (!sender) return nullptr;
    for (LSChatHostName key : {LSChatHostName::UserName, LSChatHostName::RealUserName}) {
        try {
            Strong<NSString> id = objc::as<NSString>(sender->valueForKey(LSChatHostNameText(key)));
            if (isNonEmpty(id.get())) return id;
        } catch (const NSException&) {
        }
    }
    return nullptr;
}

/// The table cell holding `view` and the table holding that cell.
struct CellPlace {
    UITableViewCell* cell = nullptr;
    UITableView* table = nullptr;
};

CellPlace cellPlaceOf(UIView* view) {
    CellPlace place;
    UIView* v = view;
    while (v && !objc::as<UITableViewCell>(v)) v = v->superview();
    place.cell = objc::as<UITableViewCell>(v);
    if (!place.cell) return place;
    UIView* t = place.cell->superview();
    while (t && !objc::as<UITableView>(t)) t = t->superview();
    place.table = objc::as<UITableView>(t);
    return place;
}

} // namespace

CGFloat LSChatBarHeight() { return g_chatBarHeight; }

void LSResetChatBarHeightForTesting() { g_chatBarHeight = 0; }

namespace {

/// The dominant colour, worked out from the pixels.
Strong<UIColor> dominantColourOf(UIImage* image) {
    if (!image) return nullptr;
    CGImageRef cg = image->CGImage();
    const size_t w = CGImageGetWidth(cg), h = CGImageGetHeight(cg);
    if (!cg || w == 0 || h == 0) return nullptr;
    std::vector<uint8_t> pixels(w * h * 4, 0);
    CGContextRef ctx = CGBitmapContextCreate(pixels.data(), w, h, 8, w * 4, CGColorSpaceCreateDeviceRGB(),
                                             kCGImageAlphaPremultipliedLast);
    if (!ctx) return nullptr;
    // Unflipped and over the whole bitmap, so memory rows run from the top.
    CGContextDrawImage(ctx, CGRectMake(0, 0, CGFloat(w), CGFloat(h)), cg);

    // The lower band, away from the edges, is where a bar image shows its
    // own colour rather than a border or a shadow.
    // Whole-number percentages: 0.58 × 100 in floating point falls just
    // short of 58 and would move the band up a row.
    size_t x0 = w * 8 / 100, x1 = w * 92 / 100;
    size_t y0 = h * 58 / 100, y1 = h * 92 / 100;
    if (x1 <= x0) x0 = 0, x1 = w;
    if (y1 <= y0) y0 = 0, y1 = h;

    struct Bin {
        uint64_t count = 0, r = 0, g = 0, b = 0, a = 0;
    };
    std::vector<Bin> bins(4096);
    for (size_t y = y0; y < y1; ++y) {
        for (size_t x = x0; x < x1; ++x) {
            const uint8_t* p = &pixels[(y * w + x) * 4];
            const uint8_t r = p[0], g = p[1], b = p[2], a = p[3];
            // Nearly transparent, nearly black and flat near-white pixels
            // are highlights, outlines and gaps, not the bar's colour.
            if (a < 24) continue;
            if (r < 20 && g < 20 && b < 20) continue;
            const uint8_t hi = std::max({r, g, b}), lo = std::min({r, g, b});
            if (hi >= 237 && hi - lo < 8) continue;
            Bin& bin = bins[size_t((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4))];
            ++bin.count;
            bin.r += r, bin.g += g, bin.b += b, bin.a += a;
        }
    }
    const Bin* winner = nullptr;
    // Ascending keys with a strict comparison: a tie keeps the lower key.
    for (const Bin& bin : bins)
        if (bin.count > 0 && (!winner || bin.count > winner->count)) winner = &bin;
    if (!winner) {
        const uint8_t* p = &pixels[((h - 1) * w + w / 2) * 4];
        return UIColor::colorWithRed(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0);
    }
    const double n = double(winner->count);
    return UIColor::colorWithRed(double(winner->r) / n / 255.0, double(winner->g) / n / 255.0,
                                 double(winner->b) / n / 255.0, double(winner->a) / n / 255.0);
}

/// Image → its dominant colour: images are immutable, and the tool bar asks
/// for the bar image's colour every time it is drawn.
const char lsDominantColourKey = 0;

} // namespace

Strong<UIColor> LSAverageImageColor(Arg<UIImage> image) {
    if (!image) return nullptr;
    if (auto* known = objc::as<UIColor>(objc::objc_getAssociatedObject(image, &lsDominantColourKey))) return Strong<UIColor>(known);
    Strong<UIColor> colour = dominantColourOf(image);
    if (colour) objc::objc_setAssociatedObject(image, &lsDominantColourKey, colour.get(), objc::AssociationPolicy::Retain);
    return colour;
}

Strong<UIColor> LSInputBarColor() {
    Strong<NSString> hex = LSSettings::shared()->inputBarColorHex();
    if (hex && hex->view() == "transparent") return Strong<UIColor>(UIColor::clearColor());
    if (hex && !hex->view().empty()) return LSColorFromHex(hex);
    if (LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig()) {
        if (Strong<UIColor> theme = LSColorForAppearance(config->toolbarBgColor(), config->toolbarBgColorDark())) return theme;
    }
    if (Strong<UIColor> dominant = LSAverageImageColor(LSThemeImageForAlias("input_bar"))) return dominant;
    const CGFloat grey = (LSIsDarkAppearance() ? 30 : 237) / 255.0;
    return UIColor::colorWithRed(grey, grey, grey, 1);
}

Strong<UIImage> LSChatBackgroundImage() {
    if (!LSThemingActive() || !LSSettings::shared()->themeChatBgEnabled()) return nullptr;
    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    if (Strong<UIImage> chat = store->imageForAlias("bg_chat")) return chat;
    return store->imageForAlias("bg_global");
}

Strong<NSString> LSChatBackgroundGIFPath() {
    if (!LSThemingActive() || !LSSettings::shared()->themeChatBgEnabled()) return nullptr;
    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    Strong<NSString> path = store->refForAlias("bg_chat");
    if (!isNonEmpty(path.get())) path = store->refForAlias("bg_global");
    return isNonEmpty(path.get()) ? path : nullptr;
}

Strong<UIImage> LSChatBackgroundStillImage() {
    if (Strong<UIImage> image = LSChatBackgroundImage()) return image;
    if (Strong<NSString> path = LSChatBackgroundGIFPath()) return LSCachedImageAtPath(path);
    return nullptr;
}

void LSApplyChatNavBarBackground(UIView* bar, BOOL setsBarHeight) {
    if (!bar || !LSThemingActive() || !LSSettings::shared()->themeNavBarEnabled()) return;
    Strong<UIImage> image = LSThemeImageForAlias("bar_nav_chat");
    if (!image) image = LSThemeImageForAlias("bar_nav");
    if (!image) return;
    LSMakeTransparent(bar);

    // Every chat header bar shows the bar image at the height of the first
    // one, so a taller strip below the bar does not stretch the picture.
    const CGRect bounds = bar->bounds();
    if (setsBarHeight && g_chatBarHeight == 0 && bounds.size.height > 0) g_chatBarHeight = bounds.size.height;
    CGFloat imageHeight = bounds.size.height;
    if (g_chatBarHeight != 0) imageHeight = std::min(imageHeight, g_chatBarHeight);
    const CGRect frame = CGRectMake(0, 0, bounds.size.width, imageHeight);

    UIImageView* imageView = nullptr;
    for (const Strong<UIView>& v : bar->subviews()) {
        if (v->tag() != kLSChatBarImageTag) continue;
        imageView = objc::as<UIImageView>(v.get());
        if (imageView) break;
    }
    if (!imageView) {
        Strong<UIImageView> made = UIView::make<UIImageView>(frame);
        made->setTag(kLSChatBarImageTag);
        made->setContentMode(UIViewContentModeScaleToFill);
        made->setUserInteractionEnabled(false);
        made->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        made->setClipsToBounds(true);
        bar->insertSubview(made.get(), 0);
        imageView = made.get();
    }
    imageView->setFrame(frame);
    imageView->setImage(image.get());

    // The host's own backdrop would cover the image: blurs go, fills clear.
    auto clearBackdrop = [](UIView* v) {
        if (objc::as<UIVisualEffectView>(v)) v->setHidden(true);
        LSMakeTransparent(v);
    };
    const std::vector<Strong<UIView>> children = bar->subviews();
    for (const Strong<UIView>& child : children) {
        if (child.get() == imageView) continue;
        clearBackdrop(child.get());
        const std::vector<Strong<UIView>> grandchildren = child->subviews();
        for (const Strong<UIView>& g : grandchildren) clearBackdrop(g.get());
    }
}

void LSHideBarSeparators(UIView* view, NSInteger depth) {
    if (!view || depth > 4) return;
    const std::vector<Strong<UIView>> children = view->subviews();
    for (const Strong<UIView>& child : children) {
        const CGRect f = child->frame();
        const std::string_view name = LSClassNameOf(child.get());
        const bool hairline = f.size.height > 0 && f.size.height <= 1 && f.size.width > 30 && f.origin.y >= -0.5 &&
                              f.origin.y <= 2 &&
                              (name == "UIView" || name.find("Separator") != std::string_view::npos ||
                               name.find("Line") != std::string_view::npos);
        if (hairline) {
            child->setHidden(true);
            child->setAlpha(0);
            child->setBackgroundColor(UIColor::clearColor());
            child->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
        }
    }
    for (const Strong<UIView>& child : children) LSHideBarSeparators(child.get(), depth + 1);
}

void LSMarkThemedWallpaper(UIView* view) {
    if (view) objc::objc_setAssociatedObject(view, &lsThemedWallpaperKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
}

BOOL LSIsThemedWallpaper(UIView* view) { return view && objc::objc_getAssociatedObject(view, &lsThemedWallpaperKey); }

Strong<NSString> LSMessageSideKey(Arg<NSObject> message) {
    if (!message) return nullptr;
    const bool answers = objc::respondsToSelector(message, SEL_("isSender"));
    if (answers) {
        try {
            if (objc::send<bool>(message, SEL_("isSender"))) return NSStr("__self__");
        } catch (const NSException&) {
        }
    }
    const std::string ivarName = LSChatHostNameText(LSChatHostName::SenderContact);
    if (const objc::Ivar* ivar = objc::class_getInstanceVariable(objc::object_getClass(message), ivarName.c_str())) {
        if (ivar->isObject) {
            if (Strong<NSString> id = senderIdOf(objc::object_getIvar(message, ivar))) return id;
        }
    }
    return answers ? NSStr("__other__") : nullptr;
}

BOOL LSCachedRowHeight(NSInteger section) { return LSRecordedRowsInSection(section) > 1; }

Strong<NSIndexPath> LSIndexPathForCell(UIView* view) {
    const CellPlace place = cellPlaceOf(view);
    if (!place.cell || !place.table) return nullptr;
    return place.table->indexPathForCell(place.cell);
}

BOOL LSMessageCellIsSender(UIView* view) {
    try {
        const CellPlace place = cellPlaceOf(view);
        if (!place.cell || !place.table) return NO;
        Strong<NSIndexPath> path = place.table->indexPathForCell(place.cell);
        if (!path) return NO;
        const NSInteger s = path->section();
        NSObject* controller = place.table->delegate();
        if (!controller || s < 1) return NO;
        Strong<NSArray> list = objc::as<NSArray>(controller->valueForKey(LSChatHostNameText(LSChatHostName::MessageList)));
        if (!list || NSUInteger(s) >= list->count()) return NO;
        Strong<NSString> key = LSMessageSideKey(list->objectAtIndex(NSUInteger(s)));
        Strong<NSString> previous = LSMessageSideKey(list->objectAtIndex(NSUInteger(s - 1)));
        return key && previous && key->view() == previous->view();
    } catch (const NSException&) {
        return NO;
    }
}
