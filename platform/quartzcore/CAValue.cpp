/*
 * Boxes plain values into objects and reads them back by testing the object's class, so a getter
 * that meets the wrong kind reports failure instead of misreading it. Colours are the looser case:
 * an object outside the NSValue family may supply one through a selector, while an image must come
 * from its own box. The struct getters share one template, and the transform getter tries it
 * twice.
 */
#include "platform/quartzcore/CAValue.h"

OBJC_CLASS_IMPL(CGColorObject, NSObject) {}

Strong<NSObject> CGColorObjectMake(const CGColorRef& color) {
    if (!color) return nullptr;
    return objc::make<CGColorObject>(color);
}

CGColorRef CGColorFromObject(const NSObject* object) {
    if (!object) return nullptr;
    if (auto* box = dynamic_cast<const CGColorObject*>(object)) return box->color();
    // Boxed numbers and structs stop here, before the selector is tried.
    if (dynamic_cast<const NSValue*>(object)) return nullptr;
    SEL sel = SEL_("CGColor");
    if (!objc::respondsToSelector(object, sel)) return nullptr;
    try {
        return objc::send<CGColorRef>(object, sel);
    } catch (const NSException&) {
        // An object whose "CGColor" answers something else is not a colour.
        return nullptr;
    }
}

OBJC_CLASS_IMPL(CGImageObject, NSObject) {}

Strong<NSObject> CGImageObjectMake(const CGImageRef& image) {
    if (!image) return nullptr;
    return objc::make<CGImageObject>(image);
}

CGImageRef CGImageFromObject(const NSObject* object) {
    auto* box = dynamic_cast<const CGImageObject*>(object);
    return box ? box->image() : nullptr;
}

Strong<NSObject> CANumber(double value) { return NSNumber::numberWithDouble(value); }
Strong<NSObject> CAValueWithPoint(CGPoint p) { return NSValue::valueWith(p); }
Strong<NSObject> CAValueWithSize(CGSize s) { return NSValue::valueWith(s); }
Strong<NSObject> CAValueWithRect(CGRect r) { return NSValue::valueWith(r); }
Strong<NSObject> CAValueWithTransform(const CATransform3D& t) { return NSValue::valueWith(t); }
Strong<NSObject> CAValueWithAffineTransform(const CGAffineTransform& t) { return NSValue::valueWith(t); }

bool CAValueGetDouble(Arg<const NSObject> object, double* out) {
    auto* n = dynamic_cast<const NSNumber*>(object.get());
    // On failure out is left untouched, so a default stored there beforehand survives.
    if (!n) return false;
    *out = n->doubleValue();
    return true;
}

namespace {
template <class T>
bool getStruct(const NSObject* object, T* out) {
    auto* v = dynamic_cast<const NSValue*>(object);
    // NSNumber is a kind of NSValue in Foundation, so numbers are refused before get is asked for
    // a struct.
    if (!v || dynamic_cast<const NSNumber*>(object)) return false;
    return v->get(out);
}
} // namespace

bool CAValueGetPoint(const NSObject* object, CGPoint* out) { return getStruct(object, out); }
bool CAValueGetSize(const NSObject* object, CGSize* out) { return getStruct(object, out); }
bool CAValueGetRect(const NSObject* object, CGRect* out) { return getStruct(object, out); }
bool CAValueGetTransform(const NSObject* object, CATransform3D* out) {
    // The 3D form is tried first. An affine value is the fallback, and it is widened only after
    // the second read has filled it.
    if (getStruct(object, out)) return true;
    CGAffineTransform a;
    if (!getStruct(object, &a)) return false;
    *out = CATransform3DMakeAffineTransform(a);
    return true;
}
