#include "lustrine/core/LSThemeConfig.h"

#include "lustrine/core/LSHelpers.h"
#include "platform/foundation/LSValueNesting.h"

#include <cmath>
#include <string>
#include <string_view>

namespace {

Strong<NSString> ownCopy(NSStringArg value) { return NSString::make(value.view()); }

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && isWhite(s.back())) s.remove_suffix(1);
    return s;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

/// Text of a value where the configuration expects text: strings as they
/// are, numbers as NSNumber prints them, so that "tabbar_size": 49 reads like
/// "49"; nil for anything else, booleans included.
Strong<NSString> textOf(NSObject* value) {
    if (auto* s = dynamic_cast<NSString*>(value)) return Strong<NSString>(s);
    if (auto* n = dynamic_cast<NSNumber*>(value)) {
        if (n->kind() == NSNumber::Kind::Bool) return nullptr;
        if (n->kind() == NSNumber::Kind::Double && !std::isfinite(n->doubleValue())) return nullptr;
        return n->stringValue();
    }
    return nullptr;
}

/// The platform's reading of a JSON boolean: true or a non-zero number, or
/// a text whose first significant character says yes.
bool boolOf(NSObject* value) {
    if (auto* n = dynamic_cast<NSNumber*>(value)) return n->boolValue();
    if (auto* s = dynamic_cast<NSString*>(value)) return s->boolValue();
    return false;
}

double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

double doubleOf(NSObject* value) {
    if (auto* n = dynamic_cast<NSNumber*>(value)) return finiteOr0(n->doubleValue());
    if (auto* s = dynamic_cast<NSString*>(value)) return finiteOr0(s->doubleValue());
    return 0;
}

NSInteger integerOf(NSObject* value) {
    if (auto* n = dynamic_cast<NSNumber*>(value)) return n->integerValue();
    if (auto* s = dynamic_cast<NSString*>(value)) return s->longLongValue();
    return 0;
}

/// A colour value: the first of `key` and `fallbackKey` that is present
/// with text wins, and the empty string there means "not set". A value that
/// is not a hex colour is passed over as if the key were absent, so that a
/// misspelt colour never reaches the colour helpers, which would paint it
/// system blue.
Strong<NSString> colourValue(const NSDictionary* dict, const std::string& key, const char* fallbackKey, const char* suffix) {
    for (const char* candidate : {key.c_str(), fallbackKey}) {
        if (!candidate) continue;
        auto* text = dynamic_cast<NSString*>(dict->objectForKey(std::string(candidate) + suffix));
        if (!text) continue;
        std::string_view value = trimmed(text->view());
        if (value.empty()) return NSString::string();
        if (LSIsHexColorString(value)) return NSString::make(value);
    }
    return NSString::string();
}

/// "top*left*bottom*right"; any other number of parts gives nothing.
bool parseBubbleEdge(NSObject* value, UIEdgeInsets* out) {
    auto* text = dynamic_cast<NSString*>(value);
    if (!text || text->length() == 0) return false;
    Strong<NSArray> parts = text->componentsSeparatedByString("*");
    if (parts->count() != 4) return false;
    double v[4];
    for (NSUInteger i = 0; i < 4; ++i) v[i] = finiteOr0(NSTyped::stringAt(parts, i)->doubleValue());
    *out = UIEdgeInsetsMake(v[0], v[1], v[2], v[3]);
    return true;
}

/// Only hex colour entries under text names go into the host's colour table.
Strong<NSDictionary> weuiColoursOf(NSObject* value) {
    auto* dict = dynamic_cast<NSDictionary*>(value);
    if (!dict) return NSDictionary::dictionary();
    auto kept = NSMutableDictionary::dictionary();
    for (const auto& entry : *dict) {
        auto* name = dynamic_cast<NSString*>(entry.key.get());
        if (!name || name->length() == 0) continue;
        if (Strong<NSString> colour = LSHexColourOf(entry.value.get())) kept->setObject(colour, name);
    }
    return NSDictionary::dictionaryWithDictionary(kept);
}

/// Configurations are flat; anything nested deeper than this is not one.
/// Measured on the parsed value, whatever encoding the text was in.
constexpr size_t kMaxConfigNesting = 64;

bool nestingWithinLimit(const NSObject* value) {
    return LSWalkNestedValues(value, kMaxConfigNesting, [](const NSObject*) { return true; });
}

} // namespace

// ---------------------------------------------------------------------------
// LSThemeConfig

LSThemeConfig::LSThemeConfig() {
#define LS_INIT_TEXT(prop, Prop, key, fallback) m_##prop = NSString::make(fallback);
#define LS_INIT_COLOUR(prop, ...)           \
    m_##prop = NSString::string();          \
    m_##prop##Dark = NSString::string();
    LS_THEME_CONFIG_TEXTS(LS_INIT_TEXT)
    LS_THEME_CONFIG_COLOUR_PAIRS(LS_INIT_COLOUR)
#undef LS_INIT_COLOUR
#undef LS_INIT_TEXT
    m_weuiColors = NSDictionary::dictionary();
}

#define LS_DEFINE_TEXT_SETTER(prop, Prop, ...) \
    void LSThemeConfig::set##Prop(NSStringArg value) { m_##prop = ownCopy(value); }
#define LS_DEFINE_COLOUR_SETTERS(prop, Prop, ...) \
    LS_DEFINE_TEXT_SETTER(prop, Prop)             \
    LS_DEFINE_TEXT_SETTER(prop##Dark, Prop##Dark)
LS_THEME_CONFIG_TEXTS(LS_DEFINE_TEXT_SETTER)
LS_THEME_CONFIG_COLOUR_PAIRS(LS_DEFINE_COLOUR_SETTERS)
#undef LS_DEFINE_COLOUR_SETTERS
#undef LS_DEFINE_TEXT_SETTER

void LSThemeConfig::setWeuiColors(Arg<NSDictionary> value) {
    m_weuiColors = value ? Strong<NSDictionary>(value) : NSDictionary::dictionary();
}

// Runtime accessors, so that key-value coding (which the host-facing code
// uses to set colours by property name) goes through the same setters.
#define LS_TEXT_ACCESSORS(prop, Prop, ...)                                                          \
    static Strong<NSString> LSThemeConfig_##prop(LSThemeConfig* self, SEL) { return self->prop(); } \
    static void LSThemeConfig_set##Prop(LSThemeConfig* self, SEL, NSString* value) { self->set##Prop(value); }
#define LS_COLOUR_ACCESSORS(prop, Prop, ...) \
    LS_TEXT_ACCESSORS(prop, Prop)            \
    LS_TEXT_ACCESSORS(prop##Dark, Prop##Dark)
#define LS_SWITCH_ACCESSORS(prop, Prop, ...)                                          \
    static BOOL LSThemeConfig_##prop(LSThemeConfig* self, SEL) { return self->prop(); } \
    static void LSThemeConfig_set##Prop(LSThemeConfig* self, SEL, BOOL value) { self->set##Prop(value); }
LS_THEME_CONFIG_TEXTS(LS_TEXT_ACCESSORS)
LS_THEME_CONFIG_COLOUR_PAIRS(LS_COLOUR_ACCESSORS)
LS_THEME_CONFIG_SWITCHES(LS_SWITCH_ACCESSORS)
LS_SWITCH_ACCESSORS(hasBubbleEdge, HasBubbleEdge)
#undef LS_SWITCH_ACCESSORS
#undef LS_COLOUR_ACCESSORS
#undef LS_TEXT_ACCESSORS

static UIEdgeInsets LSThemeConfig_bubbleEdge(LSThemeConfig* self, SEL) { return self->bubbleEdge(); }
static void LSThemeConfig_setBubbleEdge(LSThemeConfig* self, SEL, UIEdgeInsets value) { self->setBubbleEdge(value); }
static double LSThemeConfig_bubbleCornerRadius(LSThemeConfig* self, SEL) { return self->bubbleCornerRadius(); }
static void LSThemeConfig_setBubbleCornerRadius(LSThemeConfig* self, SEL, double value) { self->setBubbleCornerRadius(value); }
static NSInteger LSThemeConfig_tabbarTopOffset(LSThemeConfig* self, SEL) { return self->tabbarTopOffset(); }
static void LSThemeConfig_setTabbarTopOffset(LSThemeConfig* self, SEL, NSInteger value) { self->setTabbarTopOffset(value); }
static Strong<NSDictionary> LSThemeConfig_weuiColors(LSThemeConfig* self, SEL) { return self->weuiColors(); }
static void LSThemeConfig_setWeuiColors(LSThemeConfig* self, SEL, NSDictionary* value) { self->setWeuiColors(value); }

OBJC_CLASS_IMPL(LSThemeConfig, NSObject) {
#define LS_REGISTER(prop, Prop, ...)                                                \
    objc::class_addMethod(cls, objc::sel_registerName(#prop), &LSThemeConfig_##prop); \
    objc::class_addMethod(cls, objc::sel_registerName("set" #Prop ":"), &LSThemeConfig_set##Prop);
#define LS_REGISTER_COLOUR(prop, Prop, ...) \
    LS_REGISTER(prop, Prop)                 \
    LS_REGISTER(prop##Dark, Prop##Dark)
    LS_THEME_CONFIG_TEXTS(LS_REGISTER)
    LS_THEME_CONFIG_COLOUR_PAIRS(LS_REGISTER_COLOUR)
    LS_THEME_CONFIG_SWITCHES(LS_REGISTER)
    LS_REGISTER(hasBubbleEdge, HasBubbleEdge)
    LS_REGISTER(bubbleEdge, BubbleEdge)
    LS_REGISTER(bubbleCornerRadius, BubbleCornerRadius)
    LS_REGISTER(tabbarTopOffset, TabbarTopOffset)
    LS_REGISTER(weuiColors, WeuiColors)
#undef LS_REGISTER_COLOUR
#undef LS_REGISTER
}

// ---------------------------------------------------------------------------
// Parsing

BOOL LSIsHexColorString(NSStringArg text) {
    std::string_view s = trimmed(text.view());
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8) return NO;
    for (char c : s)
        if (!isHexDigit(c)) return NO;
    return YES;
}

Strong<NSString> LSHexColourOf(const NSObject* value) {
    auto* text = dynamic_cast<const NSString*>(value);
    if (!text || !LSIsHexColorString(text)) return nullptr;
    return NSString::make(trimmed(text->view()));
}

Strong<NSString> LSConfigValueWithFallbackKey(const NSDictionary* dict, NSStringArg key, NSStringArg fallbackKey) {
    if (!dict) return NSString::string();
    if (Strong<NSString> value = textOf(dict->objectForKey(key.view()))) return value;
    if (!fallbackKey.isNil() && !fallbackKey.view().empty()) {
        if (Strong<NSString> value = textOf(dict->objectForKey(fallbackKey.view()))) return value;
    }
    return NSString::string();
}

Strong<LSThemeConfig> LSThemeConfigFromDictionary(Arg<const NSDictionary> dict) {
    auto config = objc::make<LSThemeConfig>();
    if (!dict) return config;

    auto present = [dict](const char* key) { return textOf(dict->objectForKey(key)) != nullptr; };
#define LS_PARSE_TEXT(prop, Prop, key, fallback) \
    if (present(key)) config->set##Prop(LSConfigValueWithFallbackKey(dict, key));
    LS_THEME_CONFIG_TEXTS(LS_PARSE_TEXT)
#undef LS_PARSE_TEXT
    config->setAuthor(LSConfigValueWithFallbackKey(dict, "author", "auth"));

#define LS_PARSE_COLOUR(prop, Prop, key, fallbackKey)                      \
    config->set##Prop(colourValue(dict, key, fallbackKey, ""));            \
    config->set##Prop##Dark(colourValue(dict, key, fallbackKey, "_dark"));
    LS_THEME_CONFIG_COLOUR_PAIRS(LS_PARSE_COLOUR)
#undef LS_PARSE_COLOUR

#define LS_PARSE_SWITCH(prop, Prop, key) config->set##Prop(boolOf(dict->objectForKey(key)));
    LS_THEME_CONFIG_SWITCHES(LS_PARSE_SWITCH)
#undef LS_PARSE_SWITCH

    UIEdgeInsets edge = UIEdgeInsetsZero;
    if (parseBubbleEdge(dict->objectForKey("bubble_edge"), &edge)) {
        config->setBubbleEdge(edge);
        config->setHasBubbleEdge(YES);
    }
    config->setBubbleCornerRadius(doubleOf(dict->objectForKey("bubble_corner_radius")));
    config->setTabbarTopOffset(integerOf(dict->objectForKey("tabbar_top")));
    config->setWeuiColors(weuiColoursOf(dict->objectForKey("weui_colors")));
    return config;
}

Strong<LSThemeConfig> LSThemeConfigFromJSONData(Arg<const NSData> data, Strong<NSError>* error) {
    Strong<NSError> readError;
    Strong<NSObject> object = NSJSONSerialization::JSONObjectWithData(data, 0, &readError);
    if (!object) {
        LSSetError(error, readError);
        return nullptr;
    }
    auto* dict = dynamic_cast<NSDictionary*>(object.get());
    if (!dict || !nestingWithinLimit(dict)) {
        LSSetError(error, LSMakeError(kLSErrorDomain, kLSErrorConfigNotAnObject, "主题配置格式无效"));
        return nullptr;
    }
    return LSThemeConfigFromDictionary(dict);
}
