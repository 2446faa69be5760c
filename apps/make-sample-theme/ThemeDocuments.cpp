#include "apps/make-sample-theme/ThemeDocuments.h"

#include "apps/make-sample-theme/AuroraArt.h"
#include "apps/make-sample-theme/AuroraPalette.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

using Json = nlohmann::ordered_json;

std::string hex(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
    return text;
}

/// "#RRGGBBAA", the form the theme's colour strings take when they carry an alpha.
std::string hex(uint32_t rgb, double alpha) {
    char text[10];
    std::snprintf(text, sizeof text, "#%06X%02X", rgb & 0xFFFFFFu, unsigned(alpha * 255 + 0.5));
    return text;
}

/// A light colour key and its "_dark" twin.
void pair(Json& j, const std::string& key, const std::string& light, const std::string& dark) {
    j[key] = light;
    j[key + "_dark"] = dark;
}

/// WeUI colours the theme writes into the host's colour table. One value
/// serves both appearances, so these are mid-tone colours that read on
/// light and dark pages alike.
Json weuiColors() {
    Json w = Json::object();
    w["Brand"] = hex(0x2DB3A3);
    w["Brand_100"] = hex(0x27A193);
    w["Link"] = hex(0x7B70E0);
    w["Badge"] = hex(0xF0648C);
    return w;
}

std::string dump(const Json& j) { return j.dump(2, ' ', false) + "\n"; }

std::string insetsText() {
    const UIEdgeInsets e = kAuroraBubbleInsets;
    char text[64];
    std::snprintf(text, sizeof text, "%g*%g*%g*%g", e.top, e.left, e.bottom, e.right);
    return text;
}

} // namespace

std::string SampleThemeManifest() {
    Json j;
    j["themeId"] = kSampleThemeId;
    j["name"] = kSampleThemeName;
    j["author"] = kSampleThemeAuthor;
    j["version"] = kSampleThemeVersion;
    j["description"] = kSampleThemeDescription;
    return dump(j);
}

std::string SampleThemeInfo() {
    Json j;
    j["theme_id"] = kSampleThemeId;
    j["name"] = kSampleThemeName;
    j["author"] = kSampleThemeAuthor;
    j["version"] = kSampleThemeVersion;
    j["description"] = kSampleThemeDescription;
    j["weui_colors"] = weuiColors();
    return dump(j);
}

std::string SampleThemeConfig() {
    const AuroraPalette& l = AuroraDusk();
    const AuroraPalette& d = AuroraNight();
    Json j;
    j["name"] = kSampleThemeName;
    j["author"] = kSampleThemeAuthor;
    j["version"] = kSampleThemeVersion;

    j["bubble_edge"] = insetsText();
    j["bubble_corner_radius"] = int(kAuroraBubbleCornerRadius);
    pair(j, "bubble_send_text_color", hex(l.sendText), hex(d.sendText));
    pair(j, "bubble_recv_text_color", hex(l.recvText), hex(d.recvText));
    pair(j, "chat_name_color", hex(l.chatName), hex(d.chatName));
    pair(j, "chat_time_color", hex(l.chatTime), hex(d.chatTime));
    // The red packet's cover: the sender's name in gold, the greeting in cream.
    pair(j, "hb_sender_name_color", hex(0xFFE2A0), hex(0xFFD883));
    pair(j, "hb_greeting_color", hex(0xFFF5E6), hex(0xF4E8FF));
    // The red packet in the chat and its opened page: cream on the orange.
    pair(j, "hongbao_text_color", hex(0xFFF5E6), hex(0xF4E8FF));

    pair(j, "nav_title_color", hex(l.navTitle), hex(d.navTitle));
    pair(j, "nav_tint_color", hex(l.navTint), hex(d.navTint));

    pair(j, "tabbar_nor_color", hex(l.iconNormal), hex(d.iconNormal));
    pair(j, "tabbar_sel_color", hex(l.accentB), hex(d.accentB));
    j["tabbar_size"] = std::to_string(int(kAuroraTabIcon.width));
    j["tabbar_hide_title"] = false;
    // The icons sit two points lower, nearer their titles.
    j["tabbar_top_enabled"] = true;
    j["tabbar_top"] = 2;

    pair(j, "badge_color", hex(0xF0648C), hex(0xF27AA0));
    pair(j, "badge_text_color", hex(0xFFFFFF), hex(0xFFFFFF));
    pair(j, "badge_dot_color", hex(0xF0648C), hex(0xF27AA0));

    // The long-press menu is a dark strip in both appearances.
    pair(j, "menu_text_color", hex(0xEDE9FF), hex(d.recvText));
    pair(j, "plus_menu_text_color", hex(l.navTitle), hex(d.recvText));

    pair(j, "toolbar_bg_color", hex(l.barTint, 0.85), hex(d.barTint, 0.88));
    pair(j, "input_text_color", hex(l.recvText), hex(d.recvText));
    pair(j, "search_placeholder_color", hex(l.chatTime), hex(d.chatTime));
    pair(j, "separator_color", hex(l.accentB, 0.2), hex(d.accentB, 0.2));
    pair(j, "cell_bg_color", hex(l.recvFill), hex(d.recvFill));

    pair(j, "unread_tip_text_color", hex(l.accentB), hex(d.accentB));
    pair(j, "unread_tip_bg_color", hex(l.recvFill, 0.9), hex(d.recvFill, 0.9));
    pair(j, "finder_tab_color", hex(l.iconNormal), hex(d.iconNormal));
    pair(j, "finder_tab_sel_color", hex(l.navTitle), hex(d.navTitle));
    pair(j, "pay_entry_color", hex(l.accentA), hex(d.accentA));

    j["status_bar_style"] = "auto";
    j["hide_source_title"] = false;
    // The arrow image is 16 points; rows show it at 14 (42 pixels at 3x).
    j["arrow_size"] = "42";
    j["weui_colors"] = weuiColors();
    return dump(j);
}
