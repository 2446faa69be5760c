#pragma once
// A theme's configuration: the colours, sizes and switches that its author
// writes as one flat JSON object, turned into typed fields. Colours are kept
// as the hex text of the light appearance and of the dark one; choosing
// between them and turning the text into a colour is left to the colour
// helpers, so an empty string always means "the theme leaves this alone".

#include "platform/foundation/Foundation.h"
#include "platform/uikit/UIGeometry.h"

// Colour pairs: property, its capitalised form, the configuration key of the
// light value and the key read instead when that one is absent (nullptr:
// none). The dark value lives under the same keys with "_dark" appended and
// in the property with "Dark" appended.
#define LS_THEME_CONFIG_COLOUR_PAIRS(X)                                                  \
    X(tabbarNorColor, TabbarNorColor, "tabbar_nor_color", nullptr)                       \
    X(tabbarSelColor, TabbarSelColor, "tabbar_sel_color", nullptr)                       \
    X(badgeColor, BadgeColor, "badge_color", nullptr)                                    \
    X(badgeTextColor, BadgeTextColor, "badge_text_color", nullptr)                       \
    X(badgeDotColor, BadgeDotColor, "badge_dot_color", nullptr)                          \
    X(navTintColor, NavTintColor, "nav_tint_color", nullptr)                             \
    X(navTitleColor, NavTitleColor, "nav_title_color", nullptr)                          \
    X(hongbaoTextColor, HongbaoTextColor, "hongbao_text_color", "luckmoney_text_color")  \
    X(hbSenderNameColor, HbSenderNameColor, "hb_sender_name_color", nullptr)             \
    X(hbGreetingColor, HbGreetingColor, "hb_greeting_color", nullptr)                    \
    X(menuTextColor, MenuTextColor, "menu_text_color", nullptr)                          \
    X(plusMenuTextColor, PlusMenuTextColor, "plus_menu_text_color", nullptr)             \
    X(bubbleSendTextColor, BubbleSendTextColor, "bubble_send_text_color", "send_msg_text_color") \
    X(bubbleRecvTextColor, BubbleRecvTextColor, "bubble_recv_text_color", "msg_text_color")      \
    X(chatNameColor, ChatNameColor, "chat_name_color", nullptr)                          \
    X(chatTimeColor, ChatTimeColor, "chat_time_color", nullptr)                          \
    X(toolbarBgColor, ToolbarBgColor, "toolbar_bg_color", nullptr)                       \
    X(inputTextColor, InputTextColor, "input_text_color", nullptr)                       \
    X(searchPlaceholderColor, SearchPlaceholderColor, "search_placeholder_color", nullptr) \
    X(separatorColor, SeparatorColor, "separator_color", nullptr)                        \
    X(cellBgColor, CellBgColor, "cell_bg_color", nullptr)                                \
    X(unreadTipTextColor, UnreadTipTextColor, "unread_tip_text_color", nullptr)          \
    X(unreadTipBgColor, UnreadTipBgColor, "unread_tip_bg_color", nullptr)                \
    X(finderTabColor, FinderTabColor, "finder_tab_color", nullptr)                       \
    X(finderTabSelColor, FinderTabSelColor, "finder_tab_sel_color", nullptr)             \
    X(payEntryColor, PayEntryColor, "pay_entry_color", nullptr)

// Text fields: property, capitalised form, key, value when the key is absent.
// "author" also answers to "auth" (see the parser).
#define LS_THEME_CONFIG_TEXTS(X)                               \
    X(name, Name, "name", "")                                  \
    X(author, Author, "author", "")                            \
    X(version, Version, "version", "1.0")                      \
    X(tabbarSize, TabbarSize, "tabbar_size", "")               \
    X(badgeSize, BadgeSize, "badge_size", "")                  \
    X(statusBarStyle, StatusBarStyle, "status_bar_style", "auto") \
    X(arrowSize, ArrowSize, "arrow_size", "")

// Switches: property, capitalised form, key (absent: NO).
#define LS_THEME_CONFIG_SWITCHES(X)                              \
    X(tabbarHideTitle, TabbarHideTitle, "tabbar_hide_title")     \
    X(tabbarTopEnabled, TabbarTopEnabled, "tabbar_top_enabled")  \
    X(hideSourceTitle, HideSourceTitle, "hide_source_title")

/// One theme's parsed configuration. A plain value object: every field has a
/// getter named as the field and a setter `setX`; the same accessors are
/// registered with the runtime under the field's name and "setX:", so
/// key-value coding reads and writes every field. String fields are never
/// nil (a nil string is stored as the empty string) and keep their own copy;
/// `weuiColors` keeps the dictionary it is given.
class LSThemeConfig : public NSObject {
    OBJC_CLASS(LSThemeConfig)
public:
    LSThemeConfig();

#define LS_DECLARE_TEXT(prop, Prop, ...)                         \
    NSString* prop() const OBJC_LIFETIMEBOUND { return m_##prop.get(); } \
    void set##Prop(NSStringArg value);
#define LS_DECLARE_COLOUR(prop, Prop, ...) \
    LS_DECLARE_TEXT(prop, Prop)            \
    LS_DECLARE_TEXT(prop##Dark, Prop##Dark)
#define LS_DECLARE_SWITCH(prop, Prop, ...)  \
    BOOL prop() const { return m_##prop; } \
    void set##Prop(BOOL value) { m_##prop = value; }
    LS_THEME_CONFIG_TEXTS(LS_DECLARE_TEXT)
    LS_THEME_CONFIG_COLOUR_PAIRS(LS_DECLARE_COLOUR)
    LS_THEME_CONFIG_SWITCHES(LS_DECLARE_SWITCH)
#undef LS_DECLARE_SWITCH
#undef LS_DECLARE_COLOUR
#undef LS_DECLARE_TEXT

    /// Cap insets of the sent bubble image (top, left, bottom, right, points);
    /// received bubbles use them mirrored.
    UIEdgeInsets bubbleEdge() const { return m_bubbleEdge; }
    void setBubbleEdge(UIEdgeInsets value) { m_bubbleEdge = value; }
    /// YES only when `bubbleEdge` came from a "bubble_edge" value of four parts.
    BOOL hasBubbleEdge() const { return m_hasBubbleEdge; }
    void setHasBubbleEdge(BOOL value) { m_hasBubbleEdge = value; }
    CGFloat bubbleCornerRadius() const { return m_bubbleCornerRadius; }
    void setBubbleCornerRadius(CGFloat value) { m_bubbleCornerRadius = value; }
    /// Tab bar top offset in points, applied when tabbarTopEnabled.
    NSInteger tabbarTopOffset() const { return m_tabbarTopOffset; }
    void setTabbarTopOffset(NSInteger value) { m_tabbarTopOffset = value; }
    /// WeUI colour name -> hex colour string, merged into the host's colour
    /// table. Never nil.
    NSDictionary* weuiColors() const OBJC_LIFETIMEBOUND { return m_weuiColors.get(); }
    void setWeuiColors(Arg<NSDictionary> value);

private:
#define LS_TEXT_MEMBER(prop, ...) Strong<NSString> m_##prop;
#define LS_COLOUR_MEMBERS(prop, ...) Strong<NSString> m_##prop, m_##prop##Dark;
#define LS_SWITCH_MEMBER(prop, ...) BOOL m_##prop = NO;
    LS_THEME_CONFIG_TEXTS(LS_TEXT_MEMBER)
    LS_THEME_CONFIG_COLOUR_PAIRS(LS_COLOUR_MEMBERS)
    LS_THEME_CONFIG_SWITCHES(LS_SWITCH_MEMBER)
#undef LS_SWITCH_MEMBER
#undef LS_COLOUR_MEMBERS
#undef LS_TEXT_MEMBER
    UIEdgeInsets m_bubbleEdge = UIEdgeInsetsZero;
    BOOL m_hasBubbleEdge = NO;
    CGFloat m_bubbleCornerRadius = 0;
    NSInteger m_tabbarTopOffset = 0;
    Strong<NSDictionary> m_weuiColors;
};

/// Error code of kLSErrorDomain: the configuration text is not a JSON object.
inline constexpr NSInteger kLSErrorConfigNotAnObject = 1101;

/// Parses one configuration object. Never nil: a nil dictionary, or one that
/// lacks keys, gives the defaults of the missing fields. A value of an
/// unexpected JSON type counts as absent, except that numbers are accepted
/// where text is expected (written as NSNumber prints them). A colour value
/// is kept only when it is text holding a hex colour (LSIsHexColorString)
/// or empty; any other value gives way to the fallback key, then to the
/// empty string, as if it were absent. WeUI entries that are not hex
/// colours are dropped.
Strong<LSThemeConfig> LSThemeConfigFromDictionary(Arg<const NSDictionary> dict);

/// Parses configuration bytes. Nil when they are not a JSON object: the
/// error is then the JSON reader's own, or kLSErrorConfigNotAnObject for
/// valid JSON of another kind or nesting too deep to be a configuration.
Strong<LSThemeConfig> LSThemeConfigFromJSONData(Arg<const NSData> data, Strong<NSError>* error = nullptr);

/// dict[key] as text when the key is present (even as the empty string);
/// otherwise dict[fallbackKey] when that is given and present; otherwise the
/// empty string. A present value that is neither text nor a number counts as
/// absent. Never nil.
Strong<NSString> LSConfigValueWithFallbackKey(const NSDictionary* dict, NSStringArg key, NSStringArg fallbackKey = nullptr);

/// Whether `text`, without surrounding white space, is one optional "#"
/// followed by exactly six or eight hex digits.
BOOL LSIsHexColorString(NSStringArg text);
/// The hex colour a value holds, without the spaces around it; nil when the
/// value is no string or no hex colour (LSIsHexColorString).
Strong<NSString> LSHexColourOf(const NSObject* value);
