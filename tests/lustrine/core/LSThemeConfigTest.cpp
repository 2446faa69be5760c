/*
 * Checks how a theme configuration is built from a dictionary or from raw JSON bytes, and how its
 * fields behave when read and written by name. The parse tests turn JSON text into a dictionary,
 * feed it to LSThemeConfigFromDictionary and compare the resulting fields; the JSON tests go in
 * one step earlier, with bytes that may not decode. One table of colour keys drives both the
 * wiring checks and the fallback checks, so a key added there is covered by each. Every test
 * builds its own configuration objects, and no state is carried from one test to the next.
 */
#include "lustrine/core/LSThemeConfig.h"

#include "lustrine/core/LSHelpers.h"
#include "platform/foundation/Foundation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A configuration object written as JSON text.
Strong<NSDictionary> json(const std::string& text) {
    // The cast only borrows from object, which is released on return, so the dictionary is handed
    // back in a Strong of its own. A failed cast is reported with EXPECT because the ASSERT macros
    // cannot be used in a function that returns a value; the caller then goes on with a null
    // dictionary.
    Strong<NSObject> object = NSJSONSerialization::JSONObjectWithData(NSData::dataWithString(text));
    auto* dict = dynamic_cast<NSDictionary*>(object.get());
    EXPECT_NE(dict, nullptr) << text;
    return Strong<NSDictionary>(dict);
}

// Starts from a dictionary, so a failure in a test that uses this concerns the mapping of keys to
// fields. The decoding of bytes and its errors belong to the ThemeConfigJSON tests.
Strong<LSThemeConfig> parse(const std::string& text) { return LSThemeConfigFromDictionary(json(text)); }

/// A string property read by key-value coding, as the hooks read colours.
std::string text(Arg<LSThemeConfig> config, const std::string& property) {
    // Going through valueForKey also proves that the property can be reached under this exact
    // name. A nil or a value that is no string comes back as "<nil>", which keeps it distinct from
    // the empty string that stands for an unset colour.
    Strong<NSObject> value = config->valueForKey(property);
    auto* s = dynamic_cast<NSString*>(value.get());
    EXPECT_NE(s, nullptr) << property << " is nil or not text";
    return s ? s->str() : std::string("<nil>");
}

// One row covers a light and a dark colour. The dark names are not stored but derived: "_dark" is
// added to the JSON keys and "Dark" to the property, so badge_color_dark belongs to
// badgeColorDark.
struct ColourRow {
    const char* key;
    const char* property;
    // Second key to try when the first gives no usable value, or nullptr where the colour has just
    // one key.
    const char* fallbackKey;
};

// Every colour key of a theme configuration with the property it fills.
const std::vector<ColourRow> kColourRows = {
    {"tabbar_nor_color", "tabbarNorColor", nullptr},
    {"tabbar_sel_color", "tabbarSelColor", nullptr},
    {"badge_color", "badgeColor", nullptr},
    {"badge_text_color", "badgeTextColor", nullptr},
    {"badge_dot_color", "badgeDotColor", nullptr},
    {"nav_tint_color", "navTintColor", nullptr},
    {"nav_title_color", "navTitleColor", nullptr},
    {"hongbao_text_color", "hongbaoTextColor", "luckmoney_text_color"},
    {"hb_sender_name_color", "hbSenderNameColor", nullptr},
    {"hb_greeting_color", "hbGreetingColor", nullptr},
    {"menu_text_color", "menuTextColor", nullptr},
    {"plus_menu_text_color", "plusMenuTextColor", nullptr},
    {"bubble_send_text_color", "bubbleSendTextColor", "send_msg_text_color"},
    {"bubble_recv_text_color", "bubbleRecvTextColor", "msg_text_color"},
    {"chat_name_color", "chatNameColor", nullptr},
    {"chat_time_color", "chatTimeColor", nullptr},
    {"toolbar_bg_color", "toolbarBgColor", nullptr},
    {"input_text_color", "inputTextColor", nullptr},
    {"search_placeholder_color", "searchPlaceholderColor", nullptr},
    {"separator_color", "separatorColor", nullptr},
    {"cell_bg_color", "cellBgColor", nullptr},
    {"unread_tip_text_color", "unreadTipTextColor", nullptr},
    {"unread_tip_bg_color", "unreadTipBgColor", nullptr},
    {"finder_tab_color", "finderTabColor", nullptr},
    {"finder_tab_sel_color", "finderTabSelColor", nullptr},
    {"pay_entry_color", "payEntryColor", nullptr},
};

// Gives two names for each row, the light one followed by its dark twin, so the 26 rows make 52
// names. Tests walk this list to show that a key left the other colours alone.
std::vector<std::string> allColourProperties() {
    std::vector<std::string> names;
    for (const ColourRow& row : kColourRows) {
        names.push_back(row.property);
        names.push_back(std::string(row.property) + "Dark");
    }
    return names;
}

TEST(ThemeConfigParse, NilAndEmptyObjectGiveEveryDefault) {
    // A null dictionary and an empty object must be indistinguishable afterwards, so both run
    // through the same checks. Unset texts are empty strings and not nil, apart from version and
    // statusBarStyle, which have defaults of their own.
    for (Strong<LSThemeConfig> config : {LSThemeConfigFromDictionary(nullptr), parse("{}")}) {
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(text(config, "version"), "1.0");
        EXPECT_EQ(text(config, "statusBarStyle"), "auto");
        for (const char* property : {"name", "author", "tabbarSize", "badgeSize", "arrowSize"})
            EXPECT_EQ(text(config, property), "") << property;
        for (const std::string& property : allColourProperties()) EXPECT_EQ(text(config, property), "") << property;
        EXPECT_FALSE(config->hasBubbleEdge());
        EXPECT_EQ(config->bubbleEdge(), UIEdgeInsetsZero);
        EXPECT_EQ(config->bubbleCornerRadius(), 0);
        EXPECT_FALSE(config->tabbarHideTitle());
        EXPECT_FALSE(config->tabbarTopEnabled());
        EXPECT_FALSE(config->hideSourceTitle());
        EXPECT_EQ(config->tabbarTopOffset(), 0);
        // Callers can look up a colour without testing for nil first: with no entries this is an
        // empty dictionary.
        ASSERT_NE(config->weuiColors(), nullptr);
        EXPECT_EQ(config->weuiColors()->count(), 0u);
    }
}

// Each key fills exactly its own light property and its "_dark" twin the
// dark one; a key wired to a neighbour's property would show up here as a
// second non-empty colour.
TEST(ThemeConfigParse, EachColourKeyFillsItsPropertyAndDarkTwin) {
    for (const ColourRow& row : kColourRows) {
        SCOPED_TRACE(row.key);
        const std::string key = row.key;
        // The two values differ so that a light and a dark property wired the wrong way round
        // would be noticed.
        Strong<LSThemeConfig> config = parse("{\"" + key + "\": \"#102030\", \"" + key + "_dark\": \"#405060\"}");
        const std::string light = row.property, dark = light + "Dark";
        // Checks all 52 properties for each row. For badge_color, badgeColor must read "#102030",
        // badgeColorDark "#405060" and the other 50 the empty string.
        for (const std::string& property : allColourProperties()) {
            const std::string expected = property == light ? "#102030" : property == dark ? "#405060" : "";
            EXPECT_EQ(text(config, property), expected) << property;
        }
    }
}

TEST(ThemeConfigParse, FallbackKeysFillOnlyWhenThePrimaryKeyIsAbsent) {
    struct Case {
        const char* what;
        std::string primaryValue;   // JSON value text, or empty for "key absent"
        std::string fallbackValue;  // likewise
        std::string expected;
    };
    // The fallback is used when the primary key is absent or holds text that is no colour. An
    // empty string is different: it counts as a deliberate "no colour" and blocks the fallback. A
    // fallback value must pass the same hex check, so "#GG0000" ends as empty.
    const std::vector<Case> cases = {
        {"fallback alone", "", "\"#AA0011\"", "#AA0011"},
        {"both present: primary wins", "\"#00BB22\"", "\"#AA0011\"", "#00BB22"},
        {"empty primary still wins", "\"\"", "\"#AA0011\"", ""},
        {"primary that is no colour gives way", "\"dark red\"", "\"#AA0011\"", "#AA0011"},
        {"nothing usable anywhere", "\"dark red\"", "\"#GG0000\"", ""},
        {"neither present", "", "", ""},
    };
    for (const ColourRow& row : kColourRows) {
        // Three rows have a fallback key; with six cases and two suffixes each, that makes 36
        // configurations.
        if (!row.fallbackKey) continue;
        for (const Case& c : cases) {
            for (const char* suffix : {"", "_dark"}) {
                SCOPED_TRACE(std::string(row.key) + suffix + ": " + c.what);
                std::string body;
                // An empty C++ string leaves the key out of the object, while the two-character
                // text "\"\"" writes it with an empty JSON string. The comma is put in only once
                // something precedes it, so a lone fallback still gives valid JSON, such as
                // {"msg_text_color": "#AA0011"}.
                auto add = [&body](const std::string& key, const std::string& value) {
                    if (value.empty()) return;
                    body += (body.empty() ? "" : ", ") + ("\"" + key + "\": " + value);
                };
                add(std::string(row.key) + suffix, c.primaryValue);
                add(std::string(row.fallbackKey) + suffix, c.fallbackValue);
                Strong<LSThemeConfig> config = parse("{" + body + "}");
                // The first character of the suffix decides: it is the terminating zero for "",
                // which selects the light property, and an underscore for "_dark". The other twin
                // is read as well, because a fallback must not spill over from one to the other.
                const std::string property = std::string(row.property) + (*suffix ? "Dark" : "");
                const std::string other = std::string(row.property) + (*suffix ? "" : "Dark");
                EXPECT_EQ(text(config, property), c.expected);
                EXPECT_EQ(text(config, other), "");
            }
        }
    }
}

// The dark property takes its own fallback even when the light one is set
// through the primary key.
TEST(ThemeConfigParse, DarkFallbackIsIndependentOfTheLightKey) {
    // Each twin is resolved from a different key here: the light one from its primary key, the
    // dark one from its fallback.
    Strong<LSThemeConfig> config = parse(R"({"bubble_send_text_color": "#111111", "send_msg_text_color_dark": "#EEEEEE"})");
    EXPECT_EQ(text(config, "bubbleSendTextColor"), "#111111");
    EXPECT_EQ(text(config, "bubbleSendTextColorDark"), "#EEEEEE");
}

TEST(ThemeConfigParse, OnlyHexColoursAreKept) {
    struct Case {
        std::string value;  // JSON value text
        std::string expected;
    };
    // A colour is six or eight hex digits with at most one leading "#", after blanks and line ends
    // around it are trimmed. The text is otherwise kept as written: "a1b2c3" gains no "#" and
    // keeps its case. Five, seven or nine digits fail, as do full-width digits and the JSON number
    // 123456, which is not a string.
    const std::vector<Case> cases = {
        {"\"#A1B2C3\"", "#A1B2C3"},     {"\"a1b2c3\"", "a1b2c3"},   {"\"#A1B2C3D4\"", "#A1B2C3D4"},
        {"\" #A1B2C3\\n\"", "#A1B2C3"}, {"\"\"", ""},               {"\"red\"", ""},
        {"\"#12345\"", ""},             {"\"1234567\"", ""},        {"\"#123456789\"", ""},
        {"\"##123456\"", ""},           {"\"#12 456\"", ""},        {"\"0x123456\"", ""},
        {"\"１２３４５６\"", ""},       {"123456", ""},             {"null", ""},
        {"[\"#123456\"]", ""},          {"true", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Strong<LSThemeConfig> config = parse("{\"nav_title_color\": " + c.value + "}");
        EXPECT_EQ(text(config, "navTitleColor"), c.expected);
    }
}

TEST(ThemeConfigParse, TextAndScalarKeys) {
    struct Case {
        std::string json;
        std::string property;
        std::string expected;  // text properties only
    };
    // Numbers are accepted as text, so 3 becomes "3", but booleans, objects and null count as no
    // value and leave the default or let the second key in. An empty string is a value: it
    // replaces the default "1.0" or "auto", and an empty author keeps auth from being used.
    const std::vector<Case> texts = {
        {R"({"name": "海蓝"})", "name", "海蓝"},
        {R"({"author": "Ann"})", "author", "Ann"},
        {R"({"auth": "Bo"})", "author", "Bo"},
        {R"({"author": "Ann", "auth": "Bo"})", "author", "Ann"},
        {R"({"author": "", "auth": "Bo"})", "author", ""},
        {R"({"author": null, "auth": "Bo"})", "author", "Bo"},
        {R"({"version": "2.1.0"})", "version", "2.1.0"},
        {R"({"version": 3})", "version", "3"},
        {R"({"version": ""})", "version", ""},
        {R"({"version": {"major": 3}})", "version", "1.0"},
        {R"({"status_bar_style": ""})", "statusBarStyle", ""},
        {R"({"status_bar_style": "light"})", "statusBarStyle", "light"},
        {R"({"status_bar_style": false})", "statusBarStyle", "auto"},
        {R"({"tabbar_size": 49})", "tabbarSize", "49"},
        {R"({"tabbar_size": "52.5"})", "tabbarSize", "52.5"},
        {R"({"badge_size": "18"})", "badgeSize", "18"},
        {R"({"arrow_size": "24*30"})", "arrowSize", "24*30"},
        {R"({"arrow_size": 24})", "arrowSize", "24"},
    };
    for (const Case& c : texts) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(text(parse(c.json), c.property), c.expected);
    }

    struct BoolCase {
        std::string value;
        bool expected;
    };
    // Any number other than zero is true. A string is true when it starts with Y or T, or with a
    // digit other than zero once blanks, a sign and leading zeros are passed: " +0012" gets to the
    // 1, while "-0" finds nothing. Arrays, objects and null give false.
    const std::vector<BoolCase> bools = {
        {"true", true},      {"false", false},  {"1", true},        {"0", false},      {"2.5", true},
        {"\"yes\"", true},   {"\"Y\"", true},   {"\"true\"", true}, {"\"T\"", true},   {"\" +0012\"", true},
        {"\"no\"", false},   {"\"0\"", false},  {"\"false\"", false}, {"\"-0\"", false}, {"\"\"", false},
        {"null", false},     {"[true]", false}, {"{}", false},
    };
    for (const char* key : {"tabbar_hide_title", "tabbar_top_enabled", "hide_source_title"}) {
        for (const BoolCase& c : bools) {
            SCOPED_TRACE(std::string(key) + " = " + c.value);
            Strong<LSThemeConfig> config = parse("{\"" + std::string(key) + "\": " + c.value + "}");
            // Picks the getter that belongs to the key. The last branch takes whatever is left, so
            // a further key in the loop needs a branch of its own or it would be checked against
            // hideSourceTitle.
            const bool value = std::string(key) == "tabbar_hide_title"    ? config->tabbarHideTitle()
                               : std::string(key) == "tabbar_top_enabled" ? config->tabbarTopEnabled()
                                                                          : config->hideSourceTitle();
            EXPECT_EQ(value, c.expected);
        }
    }

    struct NumberCase {
        std::string value;
        NSInteger offset;
        double radius;
    };
    // The same JSON value is read once as an integer and once as a double. 3.9 is cut to 3 for the
    // offset but stays 3.9 for the radius, "7px" yields its leading number, and 1e300 is held at
    // INT64_MAX because it does not fit the integer.
    const std::vector<NumberCase> numbers = {
        {"12", 12, 12},   {"\"-8\"", -8, -8}, {"3.9", 3, 3.9},  {"\"7px\"", 7, 7},
        {"\"x\"", 0, 0},  {"null", 0, 0},     {"[4]", 0, 0},    {"1e300", INT64_MAX, 1e300},
    };
    for (const NumberCase& c : numbers) {
        SCOPED_TRACE(c.value);
        Strong<LSThemeConfig> config = parse("{\"tabbar_top\": " + c.value + ", \"bubble_corner_radius\": " + c.value + "}");
        EXPECT_EQ(config->tabbarTopOffset(), c.offset);
        EXPECT_DOUBLE_EQ(config->bubbleCornerRadius(), c.radius);
    }
}

TEST(ThemeConfigParse, BubbleEdge) {
    struct Case {
        std::string value;  // JSON value text
        UIEdgeInsets insets;
        // Tells an edge of four zeros from no edge at all, which the insets alone cannot do.
        bool has;
    };
    // What counts is exactly four parts separated by "*", in the order top, left, bottom, right.
    // Parts that are no number become 0 and the edge still counts as given, so "a*b*c*d" is a zero
    // edge; 1e999 is beyond a double and becomes 0 too. Three or five parts, or a value that is no
    // string, give no edge.
    const std::vector<Case> cases = {
        {"\"12*20*12*20\"", {12, 20, 12, 20}, true},
        {"\"10*20*10*30\"", {10, 20, 10, 30}, true},
        {"\"1.5*2*3.25*4\"", {1.5, 2, 3.25, 4}, true},
        {"\"a*b*c*d\"", {0, 0, 0, 0}, true},
        {"\"1e999*5*5*5\"", {0, 5, 5, 5}, true},
        {"\"12*20*12\"", {0, 0, 0, 0}, false},
        {"\"1*2*3*4*5\"", {0, 0, 0, 0}, false},
        {"\"12\"", {0, 0, 0, 0}, false},
        {"\"\"", {0, 0, 0, 0}, false},
        {"12", {0, 0, 0, 0}, false},
        {"[12, 20, 12, 20]", {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Strong<LSThemeConfig> config = parse("{\"bubble_edge\": " + c.value + "}");
        EXPECT_EQ(config->hasBubbleEdge(), c.has);
        EXPECT_EQ(config->bubbleEdge(), c.insets);
    }
}

TEST(ThemeConfigParse, WeuiColoursKeepOnlyHexEntries) {
    // Three of the eight entries survive, with " #07C160 " trimmed on the way. An empty value is
    // dropped here, unlike under a single colour key, where it blocks the fallback. The last entry
    // has a valid colour but an empty name, and goes as well.
    Strong<LSThemeConfig> config = parse(R"({"weui_colors": {
        "BG_2": "#F7F7F7", "FG_0": "191919CC", "Brand": " #07C160 ",
        "Red": "red", "Link": 5, "Empty": "", "Nested": {"a": "#000000"}, "": "#123456"}})");
    NSDictionary* colours = config->weuiColors();
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->count(), 3u);
    // The "-" is returned for an entry that is not there; no entry has that value, so a lost
    // colour cannot pass for a kept one.
    EXPECT_EQ(NSTyped::stringValueFor(colours, "BG_2", "-"), "#F7F7F7");
    EXPECT_EQ(NSTyped::stringValueFor(colours, "FG_0", "-"), "191919CC");
    EXPECT_EQ(NSTyped::stringValueFor(colours, "Brand", "-"), "#07C160");

    // A weui_colors value that is not an object is ignored as a whole: even the list holding a
    // valid colour contributes nothing, and the result is the empty dictionary and not nil.
    for (const char* value : {"\"#FFFFFF\"", "[\"#FFFFFF\"]", "null", "7"}) {
        SCOPED_TRACE(value);
        Strong<LSThemeConfig> other = parse(std::string("{\"weui_colors\": ") + value + "}");
        ASSERT_NE(other->weuiColors(), nullptr);
        EXPECT_EQ(other->weuiColors()->count(), 0u);
    }
}

TEST(ThemeConfigParse, ValueWithFallbackKey) {
    Strong<NSDictionary> dict = json(R"({"a": "A", "empty": "", "num": 12, "nul": null, "list": [1], "fb": "F"})");
    struct Case {
        const char* key;
        const char* fallbackKey;
        const char* expected;
    };
    // Strings and numbers under the first key are used, including the empty string, and 12 comes
    // back as "12". A key that is absent, null or a list lets the second key answer. When neither
    // gives anything, the result is an empty string and not nil.
    const std::vector<Case> cases = {
        {"a", "fb", "A"},       {"empty", "fb", ""},  {"missing", "fb", "F"}, {"missing", nullptr, ""},
        {"missing", "gone", ""}, {"num", "fb", "12"}, {"nul", "fb", "F"},     {"list", "fb", "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + (c.fallbackKey ? c.fallbackKey : "(none)"));
        Strong<NSString> value = LSConfigValueWithFallbackKey(dict, c.key, c.fallbackKey);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->str(), c.expected);
    }
    EXPECT_EQ(LSConfigValueWithFallbackKey(nullptr, "a", "fb")->str(), "");
}

// Host-facing code sets these by name; they must go through the setter
// (a copy, never nil) and refuse a value of the wrong kind loudly.
TEST(ThemeConfigKVC, ColourPropertiesAreSettableByName) {
    const std::vector<std::string> names = {
        "bubbleRecvTextColor", "bubbleSendTextColor", "chatNameColor", "hbGreetingColor",
        "hbSenderNameColor", "hongbaoTextColor", "menuTextColor", "plusMenuTextColor",
        "tabbarNorColor", "tabbarSelColor"};
    auto config = objc::make<LSThemeConfig>();
    for (const std::string& base : names) {
        for (const std::string& name : {base, base + "Dark"}) {
            SCOPED_TRACE(name);
            // A mutable string is needed to tell a copy from a shared reference: it is changed to
            // "#FFFFFF" after being set, and the configuration must still answer "#0A0B0C".
            Strong<NSMutableString> value = NSMutableString::stringWithString("#0A0B0C");
            config->setValueForKey(value, name);
            value->setString("#FFFFFF");
            EXPECT_EQ(text(config, name), "#0A0B0C");
            // Setting nil leaves the property empty, which also clears the value before the
            // wrong-kind check and the next name on this shared object.
            config->setValueForKey(nullptr, name);
            EXPECT_EQ(text(config, name), "");
            EXPECT_THROW(config->setValueForKey(NSNumber::numberWithInteger(1), name), NSException);
        }
    }
    // Neighbouring properties are untouched by all of the above.
    EXPECT_EQ(text(config, "navTitleColor"), "");
}

TEST(ThemeConfigKVC, ScalarFieldsReadAndWriteByName) {
    Strong<LSThemeConfig> config = parse(R"({"bubble_edge": "1*2*3*4", "tabbar_top": 9, "tabbar_hide_title": true})");
    UIEdgeInsets insets{};
    // A struct field comes out of key-value coding boxed in an NSValue, and get copies it into
    // insets; its result must be tested before insets is read.
    Strong<NSObject> value = config->valueForKey("bubbleEdge");
    auto* boxed = dynamic_cast<NSValue*>(value.get());
    ASSERT_NE(boxed, nullptr);
    ASSERT_TRUE(boxed->get(&insets));
    EXPECT_EQ(insets, UIEdgeInsetsMake(1, 2, 3, 4));
    EXPECT_EQ(objc::as<NSNumber>(config->valueForKey("tabbarTopOffset"))->integerValue(), 9);
    EXPECT_TRUE(objc::as<NSNumber>(config->valueForKey("tabbarHideTitle"))->boolValue());

    // Values are written by name and read back through the typed getters, which shows that both
    // routes reach the same field. A negative offset is kept as it is.
    config->setValueForKey(NSNumber::numberWithInteger(-4), "tabbarTopOffset");
    config->setValueForKey(NSNumber::numberWithBool(false), "tabbarHideTitle");
    EXPECT_EQ(config->tabbarTopOffset(), -4);
    EXPECT_FALSE(config->tabbarHideTitle());
    EXPECT_THROW(config->valueForKey("noSuchField"), NSException);
}

TEST(ThemeConfigJSON, BadBytesGiveAnErrorNeverACrash) {
    // The brackets are balanced, so depth is what sets this text apart from an ordinary array. A
    // reader that recursed once for each of the 100000 levels without a limit could run out of
    // stack.
    std::string deepArray(100000, '[');
    deepArray += std::string(100000, ']');
    // The top level is a proper object here, so the refusal has to come from the 200 levels inside
    // it and not from the check that a configuration is an object.
    std::string deepInObject = "{\"weui_colors\": " + std::string(200, '[') + std::string(200, ']') + "}";
    // Besides broken syntax, the list has valid JSON whose top level is no object: an array, a
    // string and null. In the UTF-8 case, byte C3 announces a two-byte character, but 28 is a
    // plain "(" and cannot continue it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"unclosed object", "{"},
        {"missing value", R"({"name": })"},
        {"trailing garbage", R"({"name": "x"} x)"},
        {"array", "[1, 2]"},
        {"string", "\"theme\""},
        {"null", "null"},
        {"invalid UTF-8", "{\"name\": \"\xC3\x28\"}"},
        {"deep array", deepArray},
        {"deep value", deepInObject},
        {"unterminated string", "{\"name\": \"abc"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Declared inside the loop so that an error left by one case cannot satisfy the check of
        // the next.
        Strong<NSError> error;
        Strong<LSThemeConfig> config = LSThemeConfigFromJSONData(NSData::dataWithString(bytes), &error);
        EXPECT_EQ(config, nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_GT(error->localizedDescription()->length(), 0u);
    }
    Strong<NSError> error;
    EXPECT_EQ(LSThemeConfigFromJSONData(nullptr, &error), nullptr);
    EXPECT_NE(error, nullptr);

    // Brackets inside strings are text, not nesting.
    Strong<LSThemeConfig> config = LSThemeConfigFromJSONData(
        NSData::dataWithString("{\"name\": \"" + std::string(500, '[') + "\", \"nav_title_color\": \"#010203\"}"));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->name()->length(), 500u);
    EXPECT_EQ(config->navTitleColor()->str(), "#010203");
}

TEST(ThemeConfigJSON, AConfigurationSavedAsUTF16IsReadLikeUTF8) {
    // As editors on other systems save "Unicode" text: UTF-16 with a mark,
    // little-endian most often.
    const std::u16string text = u"{\"name\": \"夜色主题\", \"nav_title_color\": \"#102030\"}";
    // Covers both byte orders with and without the mark. Without it, the order has to be told from
    // the bytes themselves: the opening brace is 7B 00 in little-endian and 00 7B in big-endian
    // text.
    for (bool little : {true, false}) {
        for (bool mark : {true, false}) {
            SCOPED_TRACE(std::string(little ? "LE" : "BE") + (mark ? " with a mark" : ""));
            std::string bytes;
            // Appends one 16-bit unit in the chosen byte order. The first character of the name,
            // U+591C, becomes 1C 59 in little-endian and 59 1C in big-endian form.
            auto put = [&](char16_t unit) {
                const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
                bytes += little ? low : high;
                bytes += little ? high : low;
            };
            if (mark) put(0xFEFF);
            for (char16_t unit : text) put(unit);
            Strong<NSError> error;
            Strong<LSThemeConfig> config = LSThemeConfigFromJSONData(NSData::dataWithString(bytes), &error);
            ASSERT_NE(config, nullptr) << (error ? error->localizedDescription()->str() : "");
            EXPECT_EQ(config->name()->str(), "夜色主题");
            EXPECT_EQ(config->navTitleColor()->str(), "#102030");
        }
    }
}

TEST(ThemeConfigJSON, NonObjectJSONReportsTheConfigurationCode) {
    // A list is refused even when its one element would be a valid configuration; it is not
    // unwrapped. Domain and code are checked here because callers can tell this case from a syntax
    // error by them.
    Strong<NSError> error;
    EXPECT_EQ(LSThemeConfigFromJSONData(NSData::dataWithString("[{\"name\": \"x\"}]"), &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isDomain(kLSErrorDomain));
    EXPECT_EQ(error->code(), kLSErrorConfigNotAnObject);
}

} // namespace
