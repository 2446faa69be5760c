/*
 * Creates images from bitmaps, encoded data, files, registered names and system symbols, and
 * draws, tints and encodes them. Variants such as a new tint or rendering mode are changes to a
 * clone, so the source image stays as it was. Name lookups are sent as messages to the class
 * methods registered here and end in LSCatalogueImageNamed, which picks a provider from a
 * mutex-guarded catalogue. Drawing runs through drawInContext, which gets an upright, possibly
 * tinted bitmap and paints it whole or in nine parts.
 */
#include "platform/uikit/UIImage.h"

#include "platform/coregraphics/ImageIO.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <sys/stat.h>

// Symbol drawing lives in UIImageSymbols.cpp.
CGImageRef LSDrawSystemSymbol(const std::string& name, CGFloat pointSize, UIImageSymbolWeight weight,
                              UIImageSymbolScale scale, CGFloat displayScale, CGSize* pointSizeOut);
bool LSHasSystemSymbol(const std::string& name);

namespace {

// The mutex guards both the map and the fallback. The fallback is asked only for names that have
// no provider of their own.
struct Catalogue {
    std::mutex mutex;
    std::map<std::string, LSNamedImageProvider> providers;
    LSNamedImageProvider fallback;
};

// Built on first use, so code that registers images during static initialisation finds it ready
// whatever the order of the source files.
Catalogue& catalogue() {
    static Catalogue s_catalogue;
    return s_catalogue;
}

bool fileExists(const std::string& path) {
    struct stat st;
    // Requires a regular file, so a directory that happens to have a candidate's name is passed
    // over.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

UIImageOrientation orientationFromExif(int exif) {
    switch (exif) {
    case 2: return UIImageOrientationUpMirrored;
    case 3: return UIImageOrientationDown;
    case 4: return UIImageOrientationDownMirrored;
    case 5: return UIImageOrientationLeftMirrored;
    case 6: return UIImageOrientationRight;
    case 7: return UIImageOrientationRightMirrored;
    case 8: return UIImageOrientationLeft;
    // Takes in 1 as well as any value outside 2 to 8, so odd metadata leaves the image upright.
    default: return UIImageOrientationUp;
    }
}

// The inverse of orientationFromExif; the two tables must change together, since
// CGImageCreateByApplyingOrientation is handed these numbers.
int exifFromOrientation(UIImageOrientation o) {
    switch (o) {
    case UIImageOrientationUpMirrored: return 2;
    case UIImageOrientationDown: return 3;
    case UIImageOrientationDownMirrored: return 4;
    case UIImageOrientationLeftMirrored: return 5;
    case UIImageOrientationRight: return 6;
    case UIImageOrientationRightMirrored: return 7;
    case UIImageOrientationLeft: return 8;
    default: return 1;
    }
}

UITraitCollection* requestTraits(UITraitCollection* t) { return t ? t : LSApplicationTraitCollection(); }

// A null name becomes an empty string, for which the catalogue returns null.
Strong<UIImage> Class_imageNamed(NSObject*, SEL, NSString* name) {
    return LSCatalogueImageNamed(name ? name->str() : std::string(), nullptr);
}
// The bundle argument is ignored: names live in one catalogue for the whole process.
Strong<UIImage> Class_imageNamedInBundleTraits(NSObject*, SEL, NSString* name, NSObject*, UITraitCollection* traits) {
    return LSCatalogueImageNamed(name ? name->str() : std::string(), traits);
}
Strong<UIImage> Class_imageNamedWithTrait(NSObject*, SEL, NSString* name, UITraitCollection* traits) {
    return LSCatalogueImageNamed(name ? name->str() : std::string(), traits);
}
// Only the configuration's traits reach the provider; its other settings play no part in a lookup
// by name.
Strong<UIImage> Class_imageNamedInBundleConfiguration(NSObject*, SEL, NSString* name, NSObject*,
                                                      UIImageConfiguration* config) {
    return LSCatalogueImageNamed(name ? name->str() : std::string(), config ? config->traitCollection() : nullptr);
}
Strong<UIImage> Class_systemImageNamed(NSObject*, SEL, NSString* name) { return UIImage::systemImageNamed(name); }
Strong<UIImage> Class_systemImageNamedConfig(NSObject*, SEL, NSString* name, UIImageConfiguration* config) {
    return UIImage::systemImageNamed(name, config);
}

// These adapters let message sends reach the C++ methods. Enum values travel as plain integers and
// are cast back here.
CGSize UIImage_size(UIImage* self, SEL) { return self->size(); }
CGFloat UIImage_scale(UIImage* self, SEL) { return self->scale(); }
NSInteger UIImage_renderingMode(UIImage* self, SEL) { return self->renderingMode(); }
NSInteger UIImage_imageOrientation(UIImage* self, SEL) { return self->imageOrientation(); }
UIEdgeInsets UIImage_capInsets(UIImage* self, SEL) { return self->capInsets(); }
Strong<UIImage> UIImage_imageWithRenderingMode(UIImage* self, SEL, NSInteger mode) {
    return self->imageWithRenderingMode(static_cast<UIImageRenderingMode>(mode));
}
Strong<UIImage> UIImage_resizable(UIImage* self, SEL, UIEdgeInsets insets, NSInteger mode) {
    return self->resizableImageWithCapInsets(insets, static_cast<UIImageResizingMode>(mode));
}
// The selector without a mode means tiling, so the mode is spelled out here.
Strong<UIImage> UIImage_resizableTile(UIImage* self, SEL, UIEdgeInsets insets) {
    return self->resizableImageWithCapInsets(insets, UIImageResizingModeTile);
}
Strong<UIImage> UIImage_withTint(UIImage* self, SEL, UIColor* color) { return self->imageWithTintColor(color); }
void UIImage_drawInRect(UIImage* self, SEL, CGRect rect) { self->drawInRect(rect); }
void UIImage_drawInRectBlend(UIImage* self, SEL, CGRect rect, int32_t mode, double alpha) {
    self->drawInRect(rect, static_cast<CGBlendMode>(mode), alpha);
}

} // namespace

OBJC_CLASS_IMPL(UIImageConfiguration, NSObject) {}
OBJC_CLASS_IMPL(UIImageSymbolConfiguration, UIImageConfiguration) {}

OBJC_CLASS_IMPL(UIImage, NSObject) {
    // Class methods are looked up on the metaclass, so the name lookups are added there and the
    // instance methods on cls.
    Class meta = objc::object_getClass(cls);
    objc::class_addMethod(meta, SEL_("imageNamed:"), &Class_imageNamed);
    objc::class_addMethod(meta, SEL_("imageNamed:inBundle:compatibleWithTraitCollection:"),
                          &Class_imageNamedInBundleTraits);
    objc::class_addMethod(meta, SEL_("_imageNamed:withTrait:"), &Class_imageNamedWithTrait);
    objc::class_addMethod(meta, SEL_("imageNamed:inBundle:withConfiguration:"), &Class_imageNamedInBundleConfiguration);
    objc::class_addMethod(meta, SEL_("systemImageNamed:"), &Class_systemImageNamed);
    objc::class_addMethod(meta, SEL_("systemImageNamed:withConfiguration:"), &Class_systemImageNamedConfig);
    objc::class_addMethod(cls, SEL_("size"), &UIImage_size);
    objc::class_addMethod(cls, SEL_("scale"), &UIImage_scale);
    objc::class_addMethod(cls, SEL_("renderingMode"), &UIImage_renderingMode);
    objc::class_addMethod(cls, SEL_("imageOrientation"), &UIImage_imageOrientation);
    objc::class_addMethod(cls, SEL_("capInsets"), &UIImage_capInsets);
    objc::class_addMethod(cls, SEL_("imageWithRenderingMode:"), &UIImage_imageWithRenderingMode);
    objc::class_addMethod(cls, SEL_("resizableImageWithCapInsets:resizingMode:"), &UIImage_resizable);
    objc::class_addMethod(cls, SEL_("resizableImageWithCapInsets:"), &UIImage_resizableTile);
    objc::class_addMethod(cls, SEL_("imageWithTintColor:"), &UIImage_withTint);
    objc::class_addMethod(cls, SEL_("drawInRect:"), &UIImage_drawInRect);
    objc::class_addMethod(cls, SEL_("drawInRect:blendMode:alpha:"), &UIImage_drawInRectBlend);
}

// ---------------------------------------------------------------------------

Strong<UIImageSymbolConfiguration> UIImageSymbolConfiguration::configurationWithPointSize(CGFloat pointSize,
                                                                                        UIImageSymbolWeight weight,
                                                                                        UIImageSymbolScale scale) {
    auto c = objc::make<UIImageSymbolConfiguration>();
    c->m_pointSize = pointSize;
    c->m_weight = weight;
    c->m_scale = scale;
    return c;
}

Strong<UIImageSymbolConfiguration> UIImageSymbolConfiguration::configurationWithWeight(UIImageSymbolWeight weight) {
    // Passes 0 as the point size, the same value systemImageNamed falls back on when it gets no
    // symbol configuration.
    return configurationWithPointSize(0, weight);
}

Strong<UIImageSymbolConfiguration> UIImageSymbolConfiguration::configurationWithScale(UIImageSymbolScale scale) {
    return configurationWithPointSize(0, UIImageSymbolWeightUnspecified, scale);
}

// ---------------------------------------------------------------------------

Strong<UIImage> UIImage::clone() const {
    // Copies field by field, so a member added to UIImage must be added here too or each variant
    // made from a clone loses it. The bitmap is shared through its handle, not duplicated.
    auto c = objc::make<UIImage>();
    c->m_cgImage = m_cgImage;
    c->m_scale = m_scale;
    c->m_orientation = m_orientation;
    c->m_renderingMode = m_renderingMode;
    c->m_capInsets = m_capInsets;
    c->m_resizingMode = m_resizingMode;
    c->m_resizable = m_resizable;
    c->m_tintColor = m_tintColor;
    c->m_alignmentInsets = m_alignmentInsets;
    c->m_images = m_images;
    c->m_duration = m_duration;
    c->m_symbolName = m_symbolName;
    c->m_symbolConfig = m_symbolConfig;
    return c;
}

Strong<UIImage> UIImage::imageWithCGImage(const CGImageRef& image, CGFloat scale, UIImageOrientation orientation) {
    if (!image) return nullptr;
    auto i = objc::make<UIImage>();
    i->m_cgImage = image;
    // A scale of 0 or less becomes 1 here, unlike in the graphics contexts, where 0 means 3. This
    // also keeps the divisions in size() away from zero.
    i->m_scale = scale > 0 ? scale : 1;
    i->m_orientation = orientation;
    return i;
}

Strong<UIImage> UIImage::imageWithData(Arg<const NSData> data, CGFloat scale) {
    if (!data || data->length() == 0) return nullptr;
    CGImageSourceRef source = CGImageSourceCreateWithData(data->bytes(), data->length());
    if (!source || CGImageSourceGetCount(source) == 0) return nullptr;
    // Only the first picture is decoded, so data holding several frames yields a still image.
    CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0);
    if (!image) return nullptr;
    UIImageOrientation orientation = UIImageOrientationUp;
    // The orientation is stored beside the pixels, which stay as decoded; renderedCGImage turns
    // them when they are drawn or encoded. Without properties the image counts as upright.
    if (auto props = CGImageSourceCopyPropertiesAtIndex(source, 0)) orientation = orientationFromExif(props->orientation);
    return imageWithCGImage(image, scale, orientation);
}

// Reads the scale from a suffix such as "@2x" and returns 0 when there is none. For
// "a.b/icon@2x~ipad.png" the folder goes first, then the extension, then the part from the tilde
// on, leaving "icon@2x" and the result 2.
CGFloat LSImageScaleFromFileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    size_t tilde = stem.find('~');
    if (tilde != std::string::npos) stem.resize(tilde);
    // The length test comes first because the index size() - 3 would wrap around on a shorter
    // stem. Exactly one digit from 1 to 9 fits: in "icon@10x" the third character from the end is
    // '1', not '@', so the result is 0.
    if (stem.size() >= 3 && stem[stem.size() - 3] == '@' && stem.back() == 'x') {
        char d = stem[stem.size() - 2];
        if (d >= '1' && d <= '9') return d - '0';
    }
    return 0;
}

Strong<UIImage> UIImage::imageWithContentsOfFile(NSStringArg pathArg) {
    std::string path = pathArg.str();
    if (path.empty()) return nullptr;
    std::vector<std::string> candidates;
    if (LSImageScaleFromFileName(path) == 0) {
        size_t slash = path.find_last_of('/');
        size_t dot = path.find_last_of('.');
        // A dot counts only after the last slash, so the one in "a.b/icon" is not taken for the
        // start of an extension.
        bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        std::string stem = hasExt ? path.substr(0, dot) : path;
        std::string ext = hasExt ? path.substr(dot) : ".png";
        candidates.push_back(stem + "@3x" + ext);
        candidates.push_back(stem + "@2x" + ext);
        if (!hasExt) candidates.push_back(stem + ext);
    }
    candidates.push_back(path);
    for (const std::string& c : candidates) {
        if (!fileExists(c)) continue;
        Strong<NSData> data = NSData::dataWithContentsOfFile(c);
        CGFloat scale = LSImageScaleFromFileName(c);
        // A file that exists but does not decode is skipped and the next candidate gets its turn.
        // The scale comes from the name that was found, not from the path asked for.
        if (Strong<UIImage> img = imageWithData(data.get(), scale > 0 ? scale : 1)) return img;
    }
    return nullptr;
}

Strong<UIImage> UIImage::animatedImageWithImages(const std::vector<Strong<UIImage>>& images, double duration) {
    std::vector<Strong<UIImage>> frames;
    for (const auto& i : images) {
        // Null frames are dropped and the duration is stored unchanged: 4 images with one null
        // over 2 seconds become 3 frames over the same 2 seconds.
        if (i) frames.push_back(i);
    }
    if (frames.empty()) return nullptr;
    // The result starts as a clone of the first frame, so its size, scale and drawing are that
    // frame's, and the whole sequence is attached to it.
    Strong<UIImage> a = frames.front()->clone();
    a->m_images = frames;
    a->m_duration = duration;
    return a;
}

Strong<UIImage> UIImage::animatedImageWithImages(const NSArray* images, double duration) {
    std::vector<Strong<UIImage>> frames;
    if (images) {
        for (const auto& o : *images) {
            // Array elements that are not images are skipped, as null frames are in the vector
            // form that does the rest.
            if (auto* i = objc::as<UIImage>(o.get())) frames.emplace_back(i);
        }
    }
    return animatedImageWithImages(frames, duration);
}

Strong<UIImage> UIImage::imageNamed(NSStringArg name) {
    // Sent as a message instead of calling the catalogue directly, so whatever implementation the
    // class currently has for this selector is the one that runs.
    return objc::msg<Strong<UIImage>(NSString*)>(UIImage::class_(), SEL_("imageNamed:"), NSStr(name.view()));
}

Strong<UIImage> UIImage::imageNamed(NSStringArg name, NSObject* bundle, UITraitCollection* traits) {
    return objc::msg<Strong<UIImage>(NSString*, NSObject*, UITraitCollection*)>(
        UIImage::class_(), SEL_("imageNamed:inBundle:compatibleWithTraitCollection:"), NSStr(name.view()), bundle,
        traits);
}

Strong<UIImage> UIImage::imageNamedWithConfiguration(NSStringArg name, NSObject* bundle, UIImageConfiguration* config) {
    return objc::msg<Strong<UIImage>(NSString*, NSObject*, UIImageConfiguration*)>(
        UIImage::class_(), SEL_("imageNamed:inBundle:withConfiguration:"), NSStr(name.view()), bundle, config);
}

Strong<UIImage> UIImage::systemImageNamed(NSStringArg name) { return systemImageNamed(name, nullptr); }

Strong<UIImage> UIImage::systemImageNamed(NSStringArg nameArg, Arg<UIImageConfiguration> configuration) {
    std::string name = nameArg.str();
    // An unknown name ends here, before any configuration is worked out.
    if (!LSHasSystemSymbol(name)) return nullptr;
    Strong<UIImageSymbolConfiguration> config(objc::as<UIImageSymbolConfiguration>(configuration));
    // A configuration of the plain base class has no symbol settings, so defaults are used for
    // those, while its traits can still set the display scale below.
    if (!config) config = UIImageSymbolConfiguration::configurationWithPointSize(0);
    CGFloat displayScale = 3;
    if (configuration && configuration->traitCollection() && configuration->traitCollection()->displayScale() > 0) {
        displayScale = configuration->traitCollection()->displayScale();
    }
    CGSize points;
    CGImageRef bitmap =
        LSDrawSystemSymbol(name, config->pointSize(), config->weight(), config->scale(), displayScale, &points);
    if (!bitmap) return nullptr;
    // The bitmap was drawn for displayScale, so the image gets the same value and size() comes out
    // in points.
    Strong<UIImage> img = imageWithCGImage(bitmap, displayScale, UIImageOrientationUp);
    // Keeping the name lets imageWithConfiguration draw the symbol afresh instead of resampling
    // its bitmap.
    img->m_symbolName = name;
    img->m_symbolConfig = config;
    return img;
}

Strong<UIImage> UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const {
    Strong<UIImage> c = clone();
    c->m_renderingMode = mode;
    return c;
}

Strong<UIImage> UIImage::resizableImageWithCapInsets(const UIEdgeInsets& insets, UIImageResizingMode mode) const {
    Strong<UIImage> c = clone();
    c->m_capInsets = insets;
    c->m_resizingMode = mode;
    // Set even when the insets are all zero, because a tiled image without caps must still repeat;
    // drawInContext tests this flag before looking at the insets.
    c->m_resizable = true;
    return c;
}

Strong<UIImage> UIImage::imageWithTintColor(Arg<UIColor> color) const {
    // AlwaysOriginal makes drawsAsTemplate answer false even for a symbol, so the image counts as
    // having its own colour and not as a template.
    return imageWithTintColor(color, UIImageRenderingModeAlwaysOriginal);
}

Strong<UIImage> UIImage::imageWithTintColor(Arg<UIColor> color, UIImageRenderingMode mode) const {
    Strong<UIImage> c = clone();
    c->m_tintColor = color;
    c->m_renderingMode = mode;
    return c;
}

Strong<UIImage> UIImage::imageWithConfiguration(UIImageConfiguration* configuration) const {
    // An image that is not a symbol, or whose symbol cannot be redrawn, is returned as the very
    // same object, not a copy.
    if (!isSymbolImage()) return Strong<UIImage>(const_cast<UIImage*>(this));
    Strong<UIImage> img = systemImageNamed(m_symbolName, configuration);
    if (!img) return Strong<UIImage>(const_cast<UIImage*>(this));
    // systemImageNamed starts a new image, so the rendering mode and tint have to be carried over
    // by hand.
    img->m_renderingMode = m_renderingMode;
    img->m_tintColor = m_tintColor;
    return img;
}

Strong<UIImage> UIImage::imageWithAlignmentRectInsets(const UIEdgeInsets& insets) const {
    Strong<UIImage> c = clone();
    c->m_alignmentInsets = insets;
    return c;
}

CGSize UIImage::size() const {
    if (!m_cgImage) return CGSizeZero;
    CGFloat w = static_cast<CGFloat>(m_cgImage->width()) / m_scale;
    CGFloat h = static_cast<CGFloat>(m_cgImage->height()) / m_scale;
    // The size describes the image as seen, so quarter turns swap the sides: 300 by 150 pixels at
    // scale 3 is 100 by 50 points upright, and 50 by 100 when the orientation is Right.
    bool swapped = m_orientation == UIImageOrientationLeft || m_orientation == UIImageOrientationRight ||
                   m_orientation == UIImageOrientationLeftMirrored || m_orientation == UIImageOrientationRightMirrored;
    return swapped ? CGSize{h, w} : CGSize{w, h};
}

CGImageRef UIImage::CGImage() const { return m_cgImage; }

UIColor* UIImage::tintColor() const { return objc::as<UIColor>(m_tintColor.get()); }

bool UIImage::drawsAsTemplate() const {
    if (m_renderingMode == UIImageRenderingModeAlwaysTemplate) return true;
    // In automatic mode only symbols act as templates; other images keep their own colours.
    return m_renderingMode == UIImageRenderingModeAutomatic && isSymbolImage();
}

// Uses the image as a stencil: each pixel's colour is thrown away and its alpha decides how much
// of the tint shows. The bitmap is turned upright first, so callers need not apply the orientation
// again. A null colour gives the upright bitmap untinted.
CGImageRef UIImage::tintedCGImage(UIColor* color) const {
    CGImageRef upright = m_orientation == UIImageOrientationUp
                             ? m_cgImage
                             : CGImageCreateByApplyingOrientation(m_cgImage, exifFromOrientation(m_orientation));
    if (!upright || !color) return upright;
    UIColor::RGBA c = color->resolvedRGBA();
    std::vector<uint32_t> words(upright->pixelWords());
    for (uint32_t& w : words) {
        // Pixel alpha times colour alpha, with the channels then premultiplied by the product. A
        // pixel alpha of 128 under half-transparent red gives 128 / 255 * 0.5, about 0.251, so
        // alpha and red are both 64 and the word is 0x40400000.
        double a = static_cast<double>(w >> 24) / 255.0 * c.a;
        auto ch = [&](double v) { return static_cast<uint32_t>(std::lround(v * a * 255.0)); };
        uint32_t alpha = static_cast<uint32_t>(std::lround(a * 255.0));
        w = (alpha << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
    }
    return std::make_shared<const ::CGImage>(upright->width(), upright->height(), std::move(words),
                                             kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little, "");
}

// Returns the upright bitmap with the image's own tint applied. The tint branch comes first
// because tintedCGImage already handles orientation; an upright, untinted image shares its bitmap
// without a copy.
CGImageRef UIImage::renderedCGImage() const {
    if (!m_cgImage) return nullptr;
    if (UIColor* tint = tintColor()) return tintedCGImage(tint);
    if (m_orientation == UIImageOrientationUp) return m_cgImage;
    return CGImageCreateByApplyingOrientation(m_cgImage, exifFromOrientation(m_orientation));
}

namespace {

// CGContextDrawImage puts an image's first row at the rect's maximum y, as
// CoreGraphics does in its y-up space; UIKit's drawing space is y-down, so
// the image is drawn through a local flip to appear upright.
void drawUpright(const CGContextRef& ctx, const CGRect& rect, const CGImageRef& image) {
    CGContextSaveGState(ctx);
    // For a rect with y = 10 and height 20 the origin moves to 30 and y is flipped, so local 0 to
    // 20 covers 30 down to 10. The first row, placed at local 20, ends up at 10, the top edge.
    CGContextTranslateCTM(ctx, 0, rect.origin.y + rect.size.height);
    CGContextScaleCTM(ctx, 1, -1);
    CGContextDrawImage(ctx, CGRectMake(rect.origin.x, 0, rect.size.width, rect.size.height), image);
    CGContextRestoreGState(ctx);
}

} // namespace

void UIImage::drawInRect(const CGRect& rect, CGBlendMode mode, CGFloat alpha) const {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    // A null tint leaves the choice to the image, which then uses its own tint if it has one.
    drawInContext(ctx, rect, mode, alpha, nullptr);
}

// A tint passed in replaces the image's own. All state changes sit between a save and a restore,
// so blend mode, alpha and interpolation quality do not reach later drawing; any new early return
// after the save must restore too.
void UIImage::drawInContext(const CGContextRef& ctx, const CGRect& rect, CGBlendMode mode, CGFloat alpha,
                            UIColor* tint) const {
    if (!ctx || !m_cgImage || CGRectIsEmpty(rect)) return;
    CGImageRef image = tint ? tintedCGImage(tint) : renderedCGImage();
    if (!image) return;
    CGContextSaveGState(ctx);
    CGContextSetBlendMode(ctx, mode);
    CGContextSetAlpha(ctx, alpha);
    CGContextSetInterpolationQuality(ctx, kCGInterpolationHigh);
    CGSize sz = size();
    // Zero insets still count when the mode is tile: the whole image is then the middle part and
    // repeats across the rect.
    bool nine = m_resizable && (m_capInsets.top > 0 || m_capInsets.left > 0 || m_capInsets.bottom > 0 || m_capInsets.right > 0 ||
                                m_resizingMode == UIImageResizingModeTile);
    // At the natural size the nine parts would just rebuild the picture, so it is drawn in one
    // piece.
    if (!nine || (rect.size.width == sz.width && rect.size.height == sz.height)) {
        drawUpright(ctx, rect, image);
        CGContextRestoreGState(ctx);
        return;
    }
    // Nine parts: corners keep their size, edges and the middle stretch or tile.
    const UIEdgeInsets& in = m_capInsets;
    // Cut lines in points. An image 30 wide with left and right insets of 10 is cut at 0, 10, 20,
    // 30; in a rect at x = 5 and 100 wide the matching lines are 5, 15, 95, 105, so the middle
    // goes from 10 to 80 points.
    CGFloat srcX[4] = {0, in.left, sz.width - in.right, sz.width};
    CGFloat srcY[4] = {0, in.top, sz.height - in.bottom, sz.height};
    CGFloat dstX[4] = {rect.origin.x, rect.origin.x + in.left, rect.origin.x + rect.size.width - in.right,
                       rect.origin.x + rect.size.width};
    CGFloat dstY[4] = {rect.origin.y, rect.origin.y + in.top, rect.origin.y + rect.size.height - in.bottom,
                       rect.origin.y + rect.size.height};
    // Pixels per point, measured on the upright bitmap: 90 pixels for 30 points gives 3. Source
    // rects need this because cropping works in pixels; the lower bound avoids dividing by zero.
    CGFloat px = static_cast<CGFloat>(image->width()) / std::max(sz.width, 1e-9);
    CGFloat py = static_cast<CGFloat>(image->height()) / std::max(sz.height, 1e-9);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            CGRect src = CGRectMake(srcX[col] * px, srcY[row] * py, (srcX[col + 1] - srcX[col]) * px,
                                    (srcY[row + 1] - srcY[row]) * py);
            CGRect dst = CGRectMake(dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]);
            // Zero insets make empty parts, and a rect narrower than its caps makes a negative
            // middle: width 15 with caps of 10 and 10 puts the inner lines at 10 and 5, so the
            // middle is -5 wide and left out. It also ensures that tile steps are positive,
            // without which the loops below would not end.
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) continue;
            CGImageRef part = CGImageCreateWithImageInRect(image, src);
            if (!part) continue;
            // Only the middle column can repeat across and only the middle row down. In tile mode
            // the top edge thus repeats sideways at its own height, and corners always take the
            // single draw.
            bool stretchX = col != 1 || m_resizingMode == UIImageResizingModeStretch;
            bool stretchY = row != 1 || m_resizingMode == UIImageResizingModeStretch;
            if (stretchX && stretchY) {
                drawUpright(ctx, dst, part);
                continue;
            }
            CGContextSaveGState(ctx);
            // Tiles are drawn whole, so the clip cuts the last one: a 10 point tile across 85
            // points needs 9, and half of the ninth is hidden.
            CGContextClipToRect(ctx, dst);
            CGSize tile{stretchX ? dst.size.width : src.size.width / px, stretchY ? dst.size.height : src.size.height / py};
            // The small margin keeps rounding error in the running sum from starting one more row
            // or column at the far edge.
            for (CGFloat y = dst.origin.y; y < dst.origin.y + dst.size.height - 1e-9; y += tile.height) {
                for (CGFloat x = dst.origin.x; x < dst.origin.x + dst.size.width - 1e-9; x += tile.width) {
                    drawUpright(ctx, CGRectMake(x, y, tile.width, tile.height), part);
                }
            }
            CGContextRestoreGState(ctx);
        }
    }
    CGContextRestoreGState(ctx);
}

// ---------------------------------------------------------------------------

Strong<NSData> UIImagePNGRepresentation(Arg<const UIImage> image) {
    if (!image || !image->CGImage()) return nullptr;
    // Encodes the rendered bitmap, so the tint and orientation are already in the pixels and a
    // reader needs no orientation tag.
    std::vector<uint8_t> bytes = CGImageCreatePNGData(image->renderedCGImage());
    if (bytes.empty()) return nullptr;
    return NSData::dataWithVector(std::move(bytes));
}

Strong<NSData> UIImageJPEGRepresentation(Arg<const UIImage> image, CGFloat quality) {
    if (!image || !image->CGImage()) return nullptr;
    // Quality outside the range is pulled to the nearest end, so 1.5 counts as 1 and -0.2 as 0.
    std::vector<uint8_t> bytes = CGImageCreateJPEGData(image->renderedCGImage(), std::clamp(quality, 0.0, 1.0));
    if (bytes.empty()) return nullptr;
    return NSData::dataWithVector(std::move(bytes));
}

// A second registration under the same name replaces the first, and an empty provider removes the
// name, which then falls to the fallback.
void UIImageRegisterNamedImage(const std::string& name, LSNamedImageProvider provider) {
    std::lock_guard<std::mutex> lock(catalogue().mutex);
    if (provider) catalogue().providers[name] = std::move(provider);
    else catalogue().providers.erase(name);
}

void UIImageRegisterNamedImage(const std::string& name, UIImage* image) {
    Strong<UIImage> held(image);
    // The provider captures a strong reference, so the image lives as long as its registration and
    // each lookup returns the same object whatever the traits. A null image becomes an empty
    // provider and so removes the name.
    UIImageRegisterNamedImage(name, held ? LSNamedImageProvider([held](const std::string&, UITraitCollection*) {
        return held;
    }) : LSNamedImageProvider());
}

// Passing an empty provider turns the fallback off.
void UIImageSetNamedImageFallback(LSNamedImageProvider provider) {
    std::lock_guard<std::mutex> lock(catalogue().mutex);
    catalogue().fallback = std::move(provider);
}

void UIImageRemoveAllNamedImages() {
    std::lock_guard<std::mutex> lock(catalogue().mutex);
    catalogue().providers.clear();
    // The fallback goes as well, so afterwards each lookup gives null until something is
    // registered again.
    catalogue().fallback = nullptr;
}

Strong<UIImage> LSCatalogueImageNamed(const std::string& name, UITraitCollection* traits) {
    if (name.empty()) return nullptr;
    // The provider is copied out under the lock and called after it is released. A provider may
    // therefore look up or register names itself; with the lock still held, that would lock a
    // non-recursive mutex twice on one thread.
    LSNamedImageProvider provider;
    {
        std::lock_guard<std::mutex> lock(catalogue().mutex);
        auto it = catalogue().providers.find(name);
        if (it != catalogue().providers.end()) provider = it->second;
        else provider = catalogue().fallback;
    }
    if (!provider) return nullptr;
    // Runs on each lookup with nothing cached here, so a provider can answer differently as traits
    // change. Null traits are replaced by the application's first.
    return provider(name, requestTraits(traits));
}
