#pragma once
// What the hook tests read back from the views the hooks touched: colour
// components, the marks the hooks leave on objects, and whether a view was
// cleared.

#include "platform/coregraphics/CGColor.h"
#include "platform/objc/Runtime.h"
#include "platform/quartzcore/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

namespace hooktest {

/// A colour's components; -1 throughout when there was no colour to read.
struct RGBA {
    double r = -1, g = -1, b = -1, a = -1;
};

inline RGBA componentsOf(Arg<UIColor> colour) {
    RGBA c;
    if (colour) colour->getRed(&c.r, &c.g, &c.b, &c.a);
    return c;
}

inline RGBA componentsOf(const CGColorRef& colour) {
    RGBA c;
    if (!colour || CGColorGetNumberOfComponents(colour) < 4) return c;
    const CGFloat* v = CGColorGetComponents(colour);
    return RGBA{v[0], v[1], v[2], v[3]};
}

/// The object a hook associated with `object` under `key`.
inline NSObject* mark(const NSObject* object, const char& key) { return objc::objc_getAssociatedObject(object, &key); }

/// Whether both the view's colour and its layer's are fully transparent.
inline bool isClear(UIView* view) {
    UIColor* c = view->backgroundColor();
    return c && c->alphaComponent() == 0 && CGColorGetAlpha(view->layer()->backgroundColor()) == 0;
}

} // namespace hooktest
