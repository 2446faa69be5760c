#pragma once
// The label and system font the extension's screens build their text from.

#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"

namespace lsui {

inline Strong<UIFont> font(CGFloat size, UIFontWeight weight = UIFontWeightRegular) {
    return UIFont::systemFontOfSize(size, weight);
}

inline Strong<UILabel> label(const CGRect& frame, NSStringArg text, Arg<UIFont> font, Arg<UIColor> colour,
                             NSTextAlignment alignment = NSTextAlignmentLeft) {
    Strong<UILabel> l = UIView::make<UILabel>(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(colour);
    l->setTextAlignment(alignment);
    return l;
}

} // namespace lsui
