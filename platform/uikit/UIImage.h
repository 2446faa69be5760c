#pragma once
// Images: a bitmap (CGImage) with a scale (pixels per point), an
// orientation, a rendering mode, optional cap insets and tint, or a list of
// frames for an animated image. Immutable: every "with" call answers a new
// image; isEqual is identity.
//
// Loading:
// - imageWithData: decodes by content (PNG, JPEG, GIF's first frame, WebP)
//   at scale 1 (imageWithData:scale: sets one); a JPEG's EXIF orientation
//   becomes imageOrientation. Undecodable data gives nil.
// - imageWithContentsOfFile: takes the scale from an "@2x"/"@3x" suffix of
//   the file name ("icon@3x.png", "icon@2x~iphone.png"). For a path without
//   such a suffix it tries the screen's variants first, as UIKit does:
//   "name@3x.ext", then "name@2x.ext", then the path itself.
// - imageNamed: and its variants are class methods of the runtime class, so
//   hooks can replace them: "imageNamed:", "imageNamed:inBundle:
//   compatibleWithTraitCollection:", "_imageNamed:withTrait:" and
//   "imageNamed:inBundle:withConfiguration:". They answer from the image
//   catalogue that the host fills with UIImageRegisterNamedImage; unknown
//   names give nil.
// - systemImageNamed: answers symbol images from a fixed catalogue
//   (LSSystemSymbolNames), drawn by our own vector code in black with
//   transparent surroundings at the configuration's point size, weight and
//   scale; unknown names give nil. Symbol images draw as templates (their
//   renderingMode is automatic and isSymbolImage is YES).

#include "platform/coregraphics/CGContext.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIGeometry.h"
#include "platform/uikit/UITraitCollection.h"

#include <functional>
#include <string>
#include <vector>

class UIColor;

enum UIImageOrientation : NSInteger {
    UIImageOrientationUp = 0,
    UIImageOrientationDown = 1,
    UIImageOrientationLeft = 2,
    UIImageOrientationRight = 3,
    UIImageOrientationUpMirrored = 4,
    UIImageOrientationDownMirrored = 5,
    UIImageOrientationLeftMirrored = 6,
    UIImageOrientationRightMirrored = 7,
};

enum UIImageRenderingMode : NSInteger {
    UIImageRenderingModeAutomatic = 0,
    UIImageRenderingModeAlwaysOriginal = 1,
    UIImageRenderingModeAlwaysTemplate = 2,
};

enum UIImageResizingMode : NSInteger {
    UIImageResizingModeTile = 0,
    UIImageResizingModeStretch = 1,
};

enum UIImageSymbolWeight : NSInteger {
    UIImageSymbolWeightUnspecified = 0,
    UIImageSymbolWeightUltraLight = 1,
    UIImageSymbolWeightThin = 2,
    UIImageSymbolWeightLight = 3,
    UIImageSymbolWeightRegular = 4,
    UIImageSymbolWeightMedium = 5,
    UIImageSymbolWeightSemibold = 6,
    UIImageSymbolWeightBold = 7,
    UIImageSymbolWeightHeavy = 8,
    UIImageSymbolWeightBlack = 9,
};

enum UIImageSymbolScale : NSInteger {
    UIImageSymbolScaleDefault = -1,
    UIImageSymbolScaleUnspecified = 0,
    UIImageSymbolScaleSmall = 1,
    UIImageSymbolScaleMedium = 2,
    UIImageSymbolScaleLarge = 3,
};

/// Base of image configurations; carries an optional trait collection.
class UIImageConfiguration : public NSObject {
    OBJC_CLASS(UIImageConfiguration)
public:
    UIImageConfiguration() = default;
    UITraitCollection* traitCollection() const { return m_traits.get(); }
    void setTraitCollection(UITraitCollection* t) { m_traits = t; }

private:
    Strong<UITraitCollection> m_traits;
};

/// Point size (0: unspecified, drawn at 17), weight and scale of a symbol image.
class UIImageSymbolConfiguration : public UIImageConfiguration {
    OBJC_CLASS(UIImageSymbolConfiguration)
public:
    UIImageSymbolConfiguration() = default;
    static Strong<UIImageSymbolConfiguration> configurationWithPointSize(CGFloat pointSize,
                                                                         UIImageSymbolWeight weight = UIImageSymbolWeightUnspecified,
                                                                         UIImageSymbolScale scale = UIImageSymbolScaleDefault);
    static Strong<UIImageSymbolConfiguration> configurationWithWeight(UIImageSymbolWeight weight);
    static Strong<UIImageSymbolConfiguration> configurationWithScale(UIImageSymbolScale scale);

    CGFloat pointSize() const { return m_pointSize; }
    UIImageSymbolWeight weight() const { return m_weight; }
    UIImageSymbolScale scale() const { return m_scale; }

private:
    CGFloat m_pointSize = 0;
    UIImageSymbolWeight m_weight = UIImageSymbolWeightUnspecified;
    UIImageSymbolScale m_scale = UIImageSymbolScaleDefault;
};

class UIImage : public NSObject {
    OBJC_CLASS(UIImage)
public:
    UIImage() = default;

    // --- making images
    static Strong<UIImage> imageWithCGImage(const CGImageRef& image, CGFloat scale = 1,
                                            UIImageOrientation orientation = UIImageOrientationUp);
    static Strong<UIImage> imageWithData(Arg<const NSData> data, CGFloat scale = 1);
    static Strong<UIImage> imageWithContentsOfFile(NSStringArg path);
    /// Frames of equal duration share `duration`; nil for an empty list.
    static Strong<UIImage> animatedImageWithImages(const std::vector<Strong<UIImage>>& images, double duration);
    static Strong<UIImage> animatedImageWithImages(const NSArray* images, double duration);

    /// The named-image class methods, sent through the runtime.
    static Strong<UIImage> imageNamed(NSStringArg name);
    static Strong<UIImage> imageNamed(NSStringArg name, NSObject* bundle, UITraitCollection* traits);
    static Strong<UIImage> imageNamedWithConfiguration(NSStringArg name, NSObject* bundle, UIImageConfiguration* config);

    static Strong<UIImage> systemImageNamed(NSStringArg name);
    static Strong<UIImage> systemImageNamed(NSStringArg name, Arg<UIImageConfiguration> configuration);

    // --- deriving
    Strong<UIImage> imageWithRenderingMode(UIImageRenderingMode mode) const;
    Strong<UIImage> resizableImageWithCapInsets(const UIEdgeInsets& insets,
                                                UIImageResizingMode mode = UIImageResizingModeTile) const;
    /// An image drawn in `color` wherever it has alpha; rendering mode
    /// always-original unless given.
    Strong<UIImage> imageWithTintColor(Arg<UIColor> color) const;
    Strong<UIImage> imageWithTintColor(Arg<UIColor> color, UIImageRenderingMode mode) const;
    /// A symbol image redrawn with another configuration; other images answer themselves.
    Strong<UIImage> imageWithConfiguration(UIImageConfiguration* configuration) const;
    Strong<UIImage> imageWithAlignmentRectInsets(const UIEdgeInsets& insets) const;

    // --- reading
    /// In points: pixels / scale, width and height swapped for the left and right orientations.
    CGSize size() const;
    CGFloat scale() const { return m_scale; }
    UIImageOrientation imageOrientation() const { return m_orientation; }
    /// The bitmap as stored (before orientation); the first frame of an animated image.
    CGImageRef CGImage() const;
    UIImageRenderingMode renderingMode() const { return m_renderingMode; }
    UIEdgeInsets capInsets() const { return m_capInsets; }
    UIImageResizingMode resizingMode() const { return m_resizingMode; }
    bool isResizable() const { return m_resizable; }
    UIColor* tintColor() const;
    UIEdgeInsets alignmentRectInsets() const { return m_alignmentInsets; }
    /// Frames of an animated image; empty for a still one.
    const std::vector<Strong<UIImage>>& images() const { return m_images; }
    double duration() const { return m_duration; }
    bool isSymbolImage() const { return !m_symbolName.empty(); }
    const std::string& symbolName() const { return m_symbolName; }
    UIImageSymbolConfiguration* symbolConfiguration() const { return m_symbolConfig.get(); }
    /// Whether a tint replaces its colours when shown (template, or automatic symbol).
    bool drawsAsTemplate() const;

    // --- drawing into the current graphics context (UIGraphics.h)
    void drawInRect(const CGRect& rect) const { drawInRect(rect, kCGBlendModeNormal, 1); }
    /// Resizable images draw their caps at their size and stretch or tile
    /// the parts between; an image tinted by imageWithTintColor draws in its colour.
    void drawInRect(const CGRect& rect, CGBlendMode mode, CGFloat alpha) const;
    void drawAtPoint(CGPoint point) const { drawInRect(CGRect{point, size()}); }
    void drawAtPoint(CGPoint point, CGBlendMode mode, CGFloat alpha) const { drawInRect(CGRect{point, size()}, mode, alpha); }
    /// Draws into an explicit context (y-down user space).
    void drawInContext(const CGContextRef& ctx, const CGRect& rect, CGBlendMode mode = kCGBlendModeNormal,
                       CGFloat alpha = 1, UIColor* tint = nullptr) const;

    /// The bitmap upright (orientation applied) and, when tinted, in its tint colour.
    CGImageRef renderedCGImage() const;
    /// The upright bitmap with every pixel's colour replaced by `color`, alpha kept.
    CGImageRef tintedCGImage(UIColor* color) const;

private:
    // Internal state, set by the factories.
    CGImageRef m_cgImage;
    CGFloat m_scale = 1;
    UIImageOrientation m_orientation = UIImageOrientationUp;
    UIImageRenderingMode m_renderingMode = UIImageRenderingModeAutomatic;
    UIEdgeInsets m_capInsets{};
    UIImageResizingMode m_resizingMode = UIImageResizingModeTile;
    bool m_resizable = false;
    Strong<NSObject> m_tintColor;
    UIEdgeInsets m_alignmentInsets{};
    std::vector<Strong<UIImage>> m_images;
    double m_duration = 0;
    std::string m_symbolName;
    Strong<UIImageSymbolConfiguration> m_symbolConfig;

private:
    Strong<UIImage> clone() const;
};

/// PNG bytes of the image (orientation applied); nil for an image without a bitmap.
Strong<NSData> UIImagePNGRepresentation(Arg<const UIImage> image);
/// JPEG bytes at quality 0…1; nil for an image without a bitmap.
Strong<NSData> UIImageJPEGRepresentation(Arg<const UIImage> image, CGFloat quality);

/// The host's image catalogue behind imageNamed:. A provider is asked with
/// the name and the trait collection of the request (the application's when
/// the call gives none) and may answer nil.
using LSNamedImageProvider = std::function<Strong<UIImage>(const std::string& name, UITraitCollection* traits)>;
void UIImageRegisterNamedImage(const std::string& name, LSNamedImageProvider provider);
void UIImageRegisterNamedImage(const std::string& name, UIImage* image);
/// Asked for names without a registration of their own (a host asset folder); null clears it.
void UIImageSetNamedImageFallback(LSNamedImageProvider provider);
void UIImageRemoveAllNamedImages();
/// The catalogue lookup itself (what the unhooked class methods answer).
Strong<UIImage> LSCatalogueImageNamed(const std::string& name, UITraitCollection* traits);

/// The symbol names systemImageNamed: knows, sorted.
std::vector<std::string> LSSystemSymbolNames();
/// The scale an "@2x"/"@3x" file name states, or 0 when it states none.
CGFloat LSImageScaleFromFileName(const std::string& path);
