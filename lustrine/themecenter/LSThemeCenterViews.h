#pragma once
// Small view makers and the colours that the theme centre's files share.

#include "lustrine/core/LSHelpers.h"
#include "lustrine/ui/LSLabel.h"
#include "lustrine/ui/LSSettingsStyle.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <string>

namespace lscentre {

// The accents of the theme lists.
inline constexpr const char* kAccentHex = "6A9FD6";
inline constexpr const char* kDeleteRedHex = "EF4444";

/// "525968" / "9CA3B0": secondary text handed to the tab builders.
inline UIColor* secondaryText() {
    static UIColor* s_colour = LSDynamicHexColorBlock("525968", "9CA3B0").leak();
    return s_colour;
}

using lsui::font;
using lsui::label;

/// A system symbol at a point size and weight (nil when the catalogue has none).
inline Strong<UIImage> symbol(const char* name, CGFloat size = 0, UIImageSymbolWeight weight = UIImageSymbolWeightRegular) {
    if (size <= 0) return UIImage::systemImageNamed(name);
    return UIImage::systemImageNamed(name, UIImageSymbolConfiguration::configurationWithPointSize(size, weight));
}

/// An image view showing a symbol tinted `tint`, aspect fit.
inline Strong<UIImageView> symbolView(const CGRect& frame, const char* name, Arg<UIColor> tint, CGFloat size = 0,
                                      UIImageSymbolWeight weight = UIImageSymbolWeightRegular) {
    Strong<UIImageView> view = UIView::make<UIImageView>(frame);
    view->setImage(symbol(name, size, weight));
    view->setTintColor(tint);
    view->setContentMode(UIViewContentModeScaleAspectFit);
    return view;
}

inline void addTap(UIView* view, NSObject* target, const char* action) {
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(UITapGestureRecognizer::initWithTarget(target, objc::sel_registerName(action)));
}

inline std::string textOr(const Strong<NSString>& text, const char* fallback) {
    return text && text->length() ? text->str() : std::string(fallback);
}

inline std::string textOf(const Strong<NSString>& text) { return text ? text->str() : std::string(); }

/// "%lu" and "%ld" formats filled with one number, "%@" with text.
inline std::string formatted(const char* format, unsigned long value) {
    return NSString::stringWithFormat(format, value)->str();
}

} // namespace lscentre
