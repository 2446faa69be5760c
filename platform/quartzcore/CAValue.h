#pragma once
// Values as objects, for animation values, gradient colour lists and key-value
// coding: colours boxed as CGColorObject, images as CGImageObject, structs as
// NSValue, numbers as NSNumber.
//
// A colour list or animation value may hold a CGColorObject or any object
// that answers the selector "CGColor" with a CGColorRef (UIColor does), so
// callers can pass whichever they hold.

#include "platform/coregraphics/CGColor.h"
#include "platform/coregraphics/CGGeometry.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CATransform3D.h"

#include <vector>

/// A CGColorRef as an object: what `(id)color.CGColor` is in Core Animation.
class CGColorObject : public NSObject {
    OBJC_CLASS(CGColorObject)
public:
    CGColorObject() = default;
    explicit CGColorObject(CGColorRef color) : m_color(std::move(color)) {}
    const CGColorRef& color() const { return m_color; }

private:
    CGColorRef m_color;
};

/// A boxed colour; nil for a null colour.
Strong<NSObject> CGColorObjectMake(const CGColorRef& color);
/// The colour an object stands for: a CGColorObject's colour, or what the
/// object answers to "CGColor". Null for nil and for other objects.
CGColorRef CGColorFromObject(const NSObject* object);

/// A CGImageRef as an object: what `(id)image.CGImage` is in Core Animation,
/// the value of a layer's "contents" for key-value coding and animations.
class CGImageObject : public NSObject {
    OBJC_CLASS(CGImageObject)
public:
    CGImageObject() = default;
    explicit CGImageObject(CGImageRef image) : m_image(std::move(image)) {}
    const CGImageRef& image() const { return m_image; }

private:
    CGImageRef m_image;
};

/// A boxed image; nil for a null image.
Strong<NSObject> CGImageObjectMake(const CGImageRef& image);
/// The image a CGImageObject holds. Null for nil and for every other object:
/// as on the device, an object that merely has an image (a UIImage) is not
/// one, so layer contents set to it show nothing new.
CGImageRef CGImageFromObject(const NSObject* object);

/// Boxed numbers and structs, as Core Animation's callers make them.
Strong<NSObject> CANumber(double value);
Strong<NSObject> CAValueWithPoint(CGPoint p);
Strong<NSObject> CAValueWithSize(CGSize s);
Strong<NSObject> CAValueWithRect(CGRect r);
Strong<NSObject> CAValueWithTransform(const CATransform3D& t);
Strong<NSObject> CAValueWithAffineTransform(const CGAffineTransform& t);

/// Reads a value back; false when the object holds another kind.
/// A number reads as a double; an NSValue of CGAffineTransform also reads as a CATransform3D.
bool CAValueGetDouble(Arg<const NSObject> object, double* out);
bool CAValueGetPoint(const NSObject* object, CGPoint* out);
bool CAValueGetSize(const NSObject* object, CGSize* out);
bool CAValueGetRect(const NSObject* object, CGRect* out);
bool CAValueGetTransform(const NSObject* object, CATransform3D* out);
