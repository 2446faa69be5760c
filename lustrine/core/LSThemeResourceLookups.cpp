/*
 * Turns the names the host and the theme code ask for into pictures or data of the loaded theme. A
 * lookup first finds a reference in the store's mapping tables, then decodes or loads it, and
 * where needed finishes the image with darkening, cap insets, a rendering mode or a new size. A
 * reference is either a file path or, with the package prefix, the name of an entry in the theme's
 * package, and the two are read by different routes. The tables are only read here and must be
 * filled beforehand, while darkened images, bubble variants and accessories are put in the store's
 * shared cache. The lookups become callable once they are registered on a class by the function at
 * the end.
 */
#include "lustrine/core/LSThemeResourceLookups.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSSmartDark.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/core/LSThemeResourceTables.h"
#include "platform/uikit/UIGraphics.h"

#include <optional>
#include <string>
#include <string_view>

// Holds no state of its own: each function is static and works on the store it is given.
struct LSThemeResourceLookups {

using Store = LSThemeResourceStore;

/// Names that the host uses for the red-packet detail mask, which a theme
/// picture must never replace.
static constexpr std::string_view kRedPacketMaskName = "detail_skin_hb_mask";

// A null string becomes an empty view, so callers need only one test for both. The view borrows
// the string's characters and must not outlive it.
static std::string_view viewOf(const NSString* s) { return s ? s->view() : std::string_view(); }

// Decides the route of a reference: with the prefix it names an entry inside the package, without
// it the loaders open it as a file path.
static bool isPackageRef(std::string_view reference) { return reference.starts_with(kLSPackageRefPrefix); }

// A missing key and a value that is no string both give null. The pointer is borrowed from the
// table, so a caller that hands it out must take a strong reference first.
static NSString* stringIn(const NSDictionary* table, std::string_view key) {
    NSObject* value = table->objectForKey(key);
    // The tables hold the plain strings loading made; the class test spares
    // the hit path a full dynamic cast.
    static const Class s_string = NSString::class_();
    if (value && value->isa() == s_string) return static_cast<NSString*>(value);
    return dynamic_cast<NSString*>(value);
}

// Lookups of several kinds share this cache and stay apart by the way their keys begin, such as
// "sd:" and "bv_". An entry that is not an image counts as a miss, and the strong result survives
// the entry's removal.
static Strong<UIImage> cachedImage(Store* self, const NSObject* key) {
    Strong<NSObject> hit = self->m_cache->objectForKey(key);
    return Strong<UIImage>(dynamic_cast<UIImage*>(hit.get()));
}

static Strong<UIImage> decodedImage(Store* self, NSString* reference) { return self->decodedImage(reference); }

/// Smart dark's strength for a name, 0 when it does not darken it.
static NSInteger smartDarkIntensity(std::string_view name) {
    // Callers compare the result with 1, so a category whose strength is set to 0 is treated like
    // a name without a category.
    const NSInteger category = LSSmartDarkCategoryForName(name);
    return category == kLSSmartDarkNone ? 0 : LSSmartDarkIntensityForCategory(category);
}

/// Cap insets of a bubble: the configuration's, mirrored for received
/// bubbles, else the middle of the picture.
static std::optional<UIEdgeInsets> bubbleInsets(Store* self, const UIImage* image, bool received) {
    LSThemeConfig* config = self->m_activeConfig.get();
    if (config && config->hasBubbleEdge()) {
        // The configured edges describe a sent bubble. With left 20 and right 12, a received
        // bubble gets left 12 and right 20; top and bottom stay.
        UIEdgeInsets insets = config->bubbleEdge();
        if (received) std::swap(insets.left, insets.right);
        return insets;
    }
    const CGSize size = image->size();
    // Written as a negation so that a size that is not a number is refused along with zero and
    // negative ones; the caller then leaves the image without insets.
    if (!(size.width > 0) || !(size.height > 0)) return std::nullopt;
    // A picture 100 wide and 40 high gets 18 at top and bottom and 50 at each side, which leaves a
    // band 4 high to stretch and splits the width exactly in the middle.
    return UIEdgeInsets{0.45 * size.height, 0.5 * size.width, 0.45 * size.height, 0.5 * size.width};
}

/// "w*h" or one number for both; nothing for other forms or sizes not above 0.
static std::optional<CGSize> arrowSizeOf(const LSThemeConfig* config) {
    NSString* text = config ? config->arrowSize() : nullptr;
    if (!text || text->view().empty()) return std::nullopt;
    // "24*36" gives 24 by 36, "30" gives 30 by 30, and "1*2*3" has too many parts and gives
    // nothing.
    Strong<NSArray> parts = text->componentsSeparatedByString("*");
    double w = 0, h = 0;
    if (parts->count() == 1) {
        w = h = parts->objectAtIndexAs<NSString>(0)->doubleValue();
    } else if (parts->count() == 2) {
        w = parts->objectAtIndexAs<NSString>(0)->doubleValue();
        h = parts->objectAtIndexAs<NSString>(1)->doubleValue();
    } else {
        return std::nullopt;
    }
    // Text that is not a number reads as 0 and is refused here, so the arrow then keeps its own
    // size.
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    return CGSize{w, h};
}

/// The arrow drawn to `pixels` at its own scale (3 when it states none).
static Strong<UIImage> resizedArrow(UIImage* image, CGSize pixels) {
    const CGFloat scale = image->scale() > 0 ? image->scale() : 3;
    // The configured size counts pixels while drawing counts points: 60 by 90 at scale 3 is drawn
    // as 20 by 30 points, and the result keeps that scale.
    const CGSize points{pixels.width / scale, pixels.height / scale};
    CGContextRef ctx = LSCreateUIKitBitmapContext(points, false, scale);
    if (!ctx) return nullptr;
    image->drawInContext(ctx, CGRect{{0, 0}, points});
    CGImageRef pixelsImage = CGBitmapContextCreateImage(ctx);
    if (!pixelsImage) return nullptr;
    return UIImage::imageWithCGImage(pixelsImage, scale);
}

/// The first of table[name], table[base] and table[sizeless] that is present.
static NSString* firstOf(const NSDictionary* table, std::string_view name, std::string_view base,
                  const std::optional<std::string_view>& third) {
    // The fullest form of the name wins, so an entry made for the exact name goes before one for
    // the name without extension or size. An empty table is passed over without hashing any key.
    if (table->empty()) return nullptr;
    if (NSString* hit = stringIn(table, name)) return hit;
    if (base != name)
        if (NSString* hit = stringIn(table, base)) return hit;
    if (third)
        if (NSString* hit = stringIn(table, *third)) return hit;
    return nullptr;
}

// Remembers which kind of table answered. Only a Light reference may be darkened afterwards: Dark
// ones were made for the dark appearance, and the icon lookup is told the appearance itself.
enum class Source { Light, Dark, Icons };

/// The alias lookup shared by dataForAlias: and refForAlias:.
static NSString* aliasReference(Store* self, std::string_view alias, bool dark) {
    if (alias.empty()) return nullptr;
    const std::string_view key = LSStripScaleSuffix(alias);
    // In the dark appearance "chat" is looked for as "chat" and then as "chat_dark" in the dark
    // table, and only then in the light one, so a theme without a dark file still answers.
    if (dark && !self->m_aliasDarkMappings->empty()) {
        if (NSString* hit = stringIn(self->m_aliasDarkMappings, key)) return hit;
        if (NSString* hit = stringIn(self->m_aliasDarkMappings, std::string(key) + "_dark")) return hit;
    }
    return stringIn(self->m_aliasMappings, key);
}

static NSString* asString(NSObject* o) {
    static const Class s_string = NSString::class_();
    if (!o) return nullptr;
    if (o->isa() == s_string) return static_cast<NSString*>(o);
    return dynamic_cast<NSString*>(o);
}

/// The hottest lookups are registered as taking a plain object: the runtime
/// then converts nothing, and the class test of asString is cheaper than its
/// full cast. Hooks see the same signature, as every object pointer counts
/// as an object to the runtime.
template <Strong<UIImage> (*Lookup)(Store*, SEL, NSString*)>
static Strong<UIImage> untypedNameLookup(Store* self, SEL cmd, NSObject* name) {
    // An object that is not a string arrives as null, which the wrapped lookups answer like an
    // empty name, with no image.
    return Lookup(self, cmd, asString(name));
}

// --- runtime methods

static Strong<UIImage> Store_imageForHostImageName(Store* self, SEL, NSString* nameObject) {
    const std::string_view name = viewOf(nameObject);
    if (name.empty() || !LSSettings::shared()->pluginEnabled()) return nullptr;
    if (self->m_mappings->empty() && self->m_darkMappings->empty() && self->m_iconMappings->empty()) return nullptr;
    if (name.find(kRedPacketMaskName) != std::string_view::npos) return nullptr;

    const std::string_view extension = LSPathExtension(name);
    // The extra 1 takes off the dot: "name.png" has 8 characters and an extension of 3, so the
    // base is the first 4. These views all point into the caller's string, which outlives them.
    const std::string_view base = extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1);
    const std::optional<std::string_view> sizeless = LSStripSizeSuffix(base);

    const std::string_view key = sizeless.value_or(base);

    // Highlighted bubbles show the plain bubble of their side.
    if (key.ends_with("_HL")) {
        // The prefix decides the side, so "ChatRoom_Bubble_Text_Sender_Pink_HL" becomes the green
        // sender bubble. No target ends in "_HL", so the lookup calls itself at most once. Other
        // highlighted names go on as they are.
        const char* target = nullptr;
        if (key.starts_with("ChatRoom_Bubble_Text_Sender")) target = "ChatRoom_Bubble_Text_Sender_Green";
        else if (key.starts_with("ChatRoom_Bubble_Text_Receiver")) target = "ChatRoom_Bubble_Text_Receiver_White";
        else if (key.starts_with("ChatRoom_Bubble_Voice_Receiver_Recording")) target = "ChatRoom_Bubble_Voice_Receiver_Recording";
        if (target) return self->imageForHostImageName(target);
    }

    const bool dark = LSCurrentTraitIsDark();
    NSString* reference = nullptr;
    Source source = Source::Light;
    // The order is the rule of precedence: file names before aliases, the dark table before the
    // light one within each, and icons last. The dark tables are asked only in the dark
    // appearance, and each branch sets the source along with the reference.
    if (dark && (reference = firstOf(self->m_darkMappings, name, base, sizeless))) source = Source::Dark;
    else if ((reference = firstOf(self->m_mappings, name, base, sizeless))) source = Source::Light;
    else if (dark && (reference = firstOf(self->m_aliasDarkMappings, name, base, key))) source = Source::Dark;
    else if ((reference = firstOf(self->m_aliasMappings, name, base, key))) source = Source::Light;
    else {
        if (self->m_iconMappings->empty()) return nullptr;
        reference = LSIconRefForName(self->m_iconMappings, name, dark);
        // The icon is tried again without its size suffix only when there was one to strip;
        // otherwise the second search would repeat the first.
        if (!reference && sizeless && *sizeless != base) reference = LSIconRefForName(self->m_iconMappings, *sizeless, dark);
        if (!reference) return nullptr;
        source = Source::Icons;
    }

    // Backgrounds and bars are laid by the page and bar helpers, never
    // handed to the host as its own images.
    const std::string_view file = LSLastPathComponent(reference->view());
    if (file.starts_with("bg_") || file.starts_with("bar_")) return nullptr;

    // Smart dark stands in only where a dark appearance had to take a light picture. In all other
    // cases the strength is 0, no key is made, and the steps below neither read nor fill the
    // cache.
    const NSInteger intensity = dark && source == Source::Light ? smartDarkIntensity(file) : 0;
    Strong<NSString> darkKey = intensity >= 1 ? LSSmartDarkCacheKey(reference, intensity) : nullptr;
    if (darkKey)
        if (Strong<UIImage> hit = cachedImage(self, darkKey)) return hit;

    // Darkening comes first among the finishing steps, so that insets, size and rendering mode are
    // applied to the picture that is really shown.
    Strong<UIImage> image = decodedImage(self, reference);
    if (!image) return nullptr;
    if (darkKey)
        if (Strong<UIImage> darkened = LSDarkenImage(image, intensity)) image = darkened;

    if (file.starts_with("bubble_send") || file.starts_with("bubble_recv")) {
        if (std::optional<UIEdgeInsets> insets = bubbleInsets(self, image, file.starts_with("bubble_recv")))
            image = image->resizableImageWithCapInsets(*insets, UIImageResizingModeStretch);
    }
    // The original rendering mode keeps the colours of the theme's picture where the host would
    // otherwise tint it as a template.
    if (file.starts_with("voice_send") || file.starts_with("voice_recv"))
        image = image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
    if (file.starts_with("arrow_right")) {
        if (std::optional<CGSize> pixels = arrowSizeOf(self->m_activeConfig))
            if (Strong<UIImage> sized = resizedArrow(image, *pixels)) image = sized;
        // The mode is set after resizing because the resized arrow is a new image made from bare
        // pixels and would not carry it over.
        image = image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
    }

    // Stored last, so a hit above needs no further work. The key holds only the reference and the
    // strength, while bubble insets and arrow size come from the active configuration, so an entry
    // is good only as long as that configuration.
    if (darkKey) self->m_cache->setObject(image, darkKey);
    return image;
}

// Asks the icon table alone and returns the decoded picture as it is, with no smart dark and no
// insets.
static Strong<UIImage> Store_imageForSVGName(Store* self, SEL, NSString* nameObject) {
    const std::string_view name = viewOf(nameObject);
    if (name.empty() || !LSSettings::shared()->pluginEnabled() || self->m_iconMappings->empty()) return nullptr;
    if (name.find(kRedPacketMaskName) != std::string_view::npos) return nullptr;
    NSString* reference = LSIconRefForName(self->m_iconMappings, name, LSCurrentTraitIsDark());
    return reference ? decodedImage(self, reference) : nullptr;
}

// Unlike the lookup for host names, this one does not ask whether the plugin is enabled and
// applies no insets or resizing.
static Strong<UIImage> Store_imageForAlias(Store* self, SEL, NSString* aliasObject) {
    const std::string_view alias = viewOf(aliasObject);
    if (alias.empty() || alias.find(kRedPacketMaskName) != std::string_view::npos) return nullptr;
    const std::string_view key = LSStripScaleSuffix(alias);
    const bool dark = LSCurrentTraitIsDark();

    // Images are remembered per appearance, so a light image is never returned for a dark request.
    if (Strong<UIImage> remembered = self->rememberedAliasImage(key, dark)) return remembered;

    // The theme's own dark picture is shown as it is.
    if (dark && !self->m_aliasDarkMappings->empty()) {
        NSString* reference = stringIn(self->m_aliasDarkMappings, key);
        if (!reference) reference = stringIn(self->m_aliasDarkMappings, std::string(key) + "_dark");
        // Once a dark reference is found its outcome is final: if the picture does not decode, the
        // answer is nil and not the light picture.
        if (reference) {
            Strong<UIImage> image = decodedImage(self, reference);
            self->rememberAliasImage(key, true, reference, image);
            return image;
        }
    }

    NSString* reference = stringIn(self->m_aliasMappings, key);
    if (!reference) return nullptr;
    // Without a dark file of its own, what the dark appearance shows depends
    // on the smart dark settings of the moment, so only light is remembered.
    const NSInteger intensity = dark ? smartDarkIntensity(key) : 0;
    // Reached in the light appearance too, where the strength is always 0.
    if (intensity < 1) {
        Strong<UIImage> image = decodedImage(self, reference);
        if (!dark) self->rememberAliasImage(key, false, reference, image);
        return image;
    }

    Strong<NSString> darkKey = LSSmartDarkCacheKey(reference, intensity);
    if (Strong<UIImage> hit = cachedImage(self, darkKey)) return hit;
    Strong<UIImage> image = decodedImage(self, reference);
    if (!image) return nullptr;
    Strong<UIImage> darkened = LSDarkenImage(image, intensity);
    // A failed darkening shows the plain picture without caching it, so the next call tries to
    // darken again.
    if (!darkened) return image;
    self->m_cache->setObject(darkened, darkKey);
    return darkened;
}

// Gives the bytes as stored; smart dark has no effect here, as it works on decoded images.
static Strong<NSData> Store_dataForAliasDarkMode(Store* self, SEL, NSString* alias, BOOL dark) {
    NSString* reference = aliasReference(self, viewOf(alias), dark);
    return reference ? self->loadDataFromRef(reference) : nullptr;
}

// Reads the current appearance and leaves the rest to the form that takes it as an argument, so
// both follow one path.
static Strong<NSData> Store_dataForAlias(Store* self, SEL, NSString* alias) {
    return self->dataForAlias(alias, LSCurrentTraitIsDark());
}

static Strong<NSString> Store_refForAliasDarkMode(Store* self, SEL, NSString* alias, BOOL dark) {
    NSString* reference = aliasReference(self, viewOf(alias), dark);
    // Entries of a package have no path a caller could open.
    if (!reference || isPackageRef(reference->view())) return nullptr;
    // The strong reference keeps the string alive for the caller even if the tables are replaced
    // later.
    return Strong<NSString>(reference);
}

static Strong<NSString> Store_refForAlias(Store* self, SEL, NSString* alias) {
    return self->refForAlias(alias, LSCurrentTraitIsDark());
}

static BOOL Store_hasAlias(Store* self, SEL, NSString* aliasObject) {
    const std::string_view alias = viewOf(aliasObject);
    if (alias.empty()) return NO;
    const std::string_view key = LSStripScaleSuffix(alias);
    // Asks both tables whatever the appearance, so YES does not promise a light picture: the alias
    // may exist only in the dark table.
    return self->m_aliasMappings->objectForKey(key) || self->m_aliasDarkMappings->objectForKey(key);
}

static BOOL Store_isGIFAlias(Store* self, SEL, NSString* aliasObject) {
    const std::string_view alias = viewOf(aliasObject);
    if (alias.empty()) return NO;
    const std::string_view key = LSStripScaleSuffix(alias);
    // The light table is asked first even in the dark appearance; the dark one counts only when
    // the alias has no light entry. The file extension decides, and the contents are not looked
    // at.
    NSString* reference = stringIn(self->m_aliasMappings, key);
    if (!reference && LSCurrentTraitIsDark()) reference = stringIn(self->m_aliasDarkMappings, key);
    return reference && LSExtensionIs(LSPathExtension(reference->view()), "gif");
}

static NSInteger Store_bubbleVariantCount(Store* self, SEL, NSString* base) {
    // Counts the light list in either appearance. A dark list may have another length, which the
    // lookup below absorbs by wrapping the index to the list it uses.
    auto* list = dynamic_cast<NSArray*>(self->m_bubbleVariants->objectForKey(viewOf(base)));
    return list ? static_cast<NSInteger>(list->count()) : 0;
}

static Strong<UIImage> Store_bubbleVariantForBase(Store* self, SEL, NSString* baseObject, NSInteger index) {
    const std::string_view base = viewOf(baseObject);
    NSArray* list = nullptr;
    if (LSCurrentTraitIsDark()) {
        list = dynamic_cast<NSArray*>(self->m_darkBubbleVariants->objectForKey(base));
        // An empty dark list counts as none, so the light variants are shown instead.
        if (list && list->empty()) list = nullptr;
    }
    if (!list) list = dynamic_cast<NSArray*>(self->m_bubbleVariants->objectForKey(base));
    if (!list || list->empty()) return nullptr;

    // The index wraps around: 5 in a list of 3 gives place 2. The remainder of a negative index is
    // negative or zero, as -4 gives -1, and any negative place becomes 0. The test for an empty
    // list above also prevents a division by zero.
    NSInteger place = index % static_cast<NSInteger>(list->count());
    if (place < 0) place = 0;
    auto* reference = list->objectAtIndexAs<NSString>(static_cast<NSUInteger>(place));
    if (!reference || reference->view().empty()) return nullptr;

    Strong<NSString> key = NSString::stringWithFormat("bv_%@_%ld", reference, static_cast<long>(place));
    if (Strong<UIImage> hit = cachedImage(self, key)) return hit;
    Strong<UIImage> image = self->loadImageFromRef(reference);
    if (!image) return nullptr;
    // A base without "send" in its name counts as received, which mirrors the configured insets.
    if (std::optional<UIEdgeInsets> insets = bubbleInsets(self, image, base.find("send") == std::string_view::npos))
        image = image->resizableImageWithCapInsets(*insets, UIImageResizingModeStretch);
    self->m_cache->setObject(image, key);
    return image;
}

static Strong<UIImage> Store_accessoryImageForRef(Store* self, SEL, NSString* idObject) {
    const std::string_view accessoryId = viewOf(idObject);
    // An id never leads out of the accessories folder.
    if (accessoryId.empty() || accessoryId.find('/') != std::string_view::npos) return nullptr;
    // The key names the accessory but not the theme, so an entry belongs to the theme that was
    // active when it was made.
    Strong<NSString> key = NSStr(std::string(kLSAccessoryRefPrefix).append(accessoryId));
    if (Strong<UIImage> hit = cachedImage(self, key)) return hit;

    LSThemeRegistry* registry = LSThemeRegistry::shared();
    Strong<LSThemeInfo> theme = registry->activeTheme();
    if (!theme) return nullptr;
    const std::string fileName = std::string(accessoryId) + ".lsa";
    auto accessoryPath = [&](const LSThemeInfo* owner) -> Strong<NSString> {
        Strong<NSString> root = owner->rootPath();
        if (!root || root->view().empty()) return nullptr;
        return root->stringByAppendingPathComponent("accessories")->stringByAppendingPathComponent(fileName);
    };
    Strong<NSString> path = accessoryPath(theme);
    if (!(path && LSIsThemeFile(path->str()))) {
        Strong<NSString> parentId = theme->parentThemeId();
        if (parentId && !parentId->view().empty()) {
            // The registry answers an unknown id with its first theme, normally the built-in one.
            // The test below keeps that fallback from passing for the parent. Only one level of
            // parents is searched.
            Strong<LSThemeInfo> parent = registry->themeForId(parentId);
            if (parent && !parent->builtIn()) path = accessoryPath(parent);
        }
    }
    // A link in an accessories folder could lead anywhere on the device.
    if (!path || !LSIsThemeFile(path->str())) return nullptr;

    Strong<NSData> data = LSPackageReader::contentsOfAccessoryPackage(path, idObject, nullptr, LSThemePackageLimits());
    Strong<UIImage> image = data ? UIImage::imageWithData(data) : nullptr;
    // Only a decoded image is cached, so an accessory that could not be read is tried again on the
    // next request.
    if (image) self->m_cache->setObject(image, key);
    return image;
}

static Strong<UIImage> Store_loadImageFromRef(Store* self, SEL, NSString* reference) {
    const std::string_view ref = viewOf(reference);
    if (ref.empty()) return nullptr;
    Strong<NSData> data = isPackageRef(ref) ? self->loadDataFromRef(reference) : NSData::dataWithContentsOfFile(reference);
    Strong<UIImage> image = data ? UIImage::imageWithData(data) : nullptr;
    if (!image) return nullptr;
    // The scale mark may stand anywhere in the reference, also in a folder name.
    const CGFloat scale = ref.find("@3x") != std::string_view::npos   ? 3
                          : ref.find("@2x") != std::string_view::npos ? 2
                                                                       : 1;
    // Data decodes at scale 1, so the same pixels are wrapped again with the scale from the
    // reference: 120 pixels under "@3x" become 40 points wide. If both marks occur, "@3x" wins.
    // The orientation is passed on because the bare pixels do not carry it.
    if (image->scale() == scale) return image;
    return UIImage::imageWithCGImage(image->CGImage(), scale, image->imageOrientation());
}

static Strong<NSData> Store_loadDataFromRef(Store* self, SEL, NSString* reference) {
    const std::string_view ref = viewOf(reference);
    if (ref.empty()) return nullptr;
    if (!isPackageRef(ref)) return NSData::dataWithContentsOfFile(reference);

    const std::string_view entry = ref.substr(kLSPackageRefPrefix.size());
    if (entry.empty()) return nullptr;
    Strong<NSString> entryName = NSStr(entry);
    // Entries already unpacked are answered from memory; the package on disk is opened only on a
    // miss.
    if (Strong<NSObject> hit = self->entryStore()->objectForKey(entryName.get()))
        if (auto* data = dynamic_cast<NSData*>(hit.get())) return Strong<NSData>(data);

    NSString* path = self->m_currentLSXPath.get();
    NSString* themeId = self->m_currentThemeId.get();
    if (!path || !themeId) return nullptr;
    // Rebuilding is asked for only while the store is not marked ready. Once it is, a miss goes
    // straight to the package without starting another rebuild.
    if (self->m_isLSXTheme && !self->m_resourceStoreReady.load()) self->rebuildResourceStoreLazy();
    // Meanwhile the one entry comes straight from the package.
    return LSPackageReader::resourceFromPackage(path, themeId, entryName, nullptr, LSThemePackageLimits());
}


// Each selector needs one colon per argument of its function after the receiver and the selector
// itself. Callers find the lookups by these exact names.
static void addMethods(Class cls) {
    objc::class_addMethod(cls, SEL_("imageForHostImageName:"), &untypedNameLookup<&Store_imageForHostImageName>);
    objc::class_addMethod(cls, SEL_("imageForSVGName:"), &Store_imageForSVGName);
    objc::class_addMethod(cls, SEL_("imageForAlias:"), &untypedNameLookup<&Store_imageForAlias>);
    objc::class_addMethod(cls, SEL_("dataForAlias:"), &Store_dataForAlias);
    objc::class_addMethod(cls, SEL_("dataForAlias:darkMode:"), &Store_dataForAliasDarkMode);
    objc::class_addMethod(cls, SEL_("refForAlias:"), &Store_refForAlias);
    objc::class_addMethod(cls, SEL_("refForAlias:darkMode:"), &Store_refForAliasDarkMode);
    objc::class_addMethod(cls, SEL_("hasAlias:"), &Store_hasAlias);
    objc::class_addMethod(cls, SEL_("isGIFAlias:"), &Store_isGIFAlias);
    objc::class_addMethod(cls, SEL_("bubbleVariantCount:"), &Store_bubbleVariantCount);
    objc::class_addMethod(cls, SEL_("bubbleVariantForBase:index:"), &Store_bubbleVariantForBase);
    objc::class_addMethod(cls, SEL_("accessoryImageForRef:"), &Store_accessoryImageForRef);
    objc::class_addMethod(cls, SEL_("loadImageFromRef:"), &Store_loadImageFromRef);
    objc::class_addMethod(cls, SEL_("loadDataFromRef:"), &Store_loadDataFromRef);
}
};


Strong<NSString> LSSmartDarkCacheKey(NSStringArg reference, NSInteger intensity) {
    // Strength 40 and reference "res/a.png" give "sd:40:res/a.png". With the strength in the key,
    // a changed setting leads to a new image instead of the one darkened before. The number stands
    // first, so colons in the reference cause no confusion.
    std::string key = "sd:" + std::to_string(intensity);
    key += ':';
    key += reference.view();
    return NSString::make(key);
}

// Has to run on the store's class before the first lookup is sent, since the selectors get their
// functions here.
void LSThemeResourceStoreAddLookupMethods(Class cls) { LSThemeResourceLookups::addMethods(cls); }
