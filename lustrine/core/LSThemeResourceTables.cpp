#include "lustrine/core/LSThemeResourceTables.h"

#include "lustrine/core/LSSettings.h"
#include "platform/foundation/CommonDigest.h"
#include "platform/uikit/UITraitCollection.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct NameRow {
    std::string_view name;
    std::vector<std::string_view> names;
};

// Host image names replaced by each alias. The forms with a size suffix
// ("57x40") and without it are both listed where the host asks for both.
const std::vector<NameRow>& aliasRows() {
    static const std::vector<NameRow> s_rows{
        {"arrow_left", {"arrow_left_regular", "arrow_left_filled", "arrow_left_circle_filled", "icons_tl_medium_arrow_left"}},
        {"arrow_right", {"arrow_right_regular", "arrow_right_filled", "icons_arrow_right_v4", "TableViewArrow20x20", "TableViewArrow", "RightArrowGray16x16", "RightArrowGray"}},
        {"badge_dot", {"badge_smail"}},
        {"badge_num", {"tabbar_badge"}},
        {"bar_nav", {"topbar_bg", "Navbar1x64"}},
        {"bar_nav_chat", {"topbar_chat_bg"}},
        {"bar_tab", {"tabbar_bg"}},
        {"bg_chat", {"chat_bg"}},
        {"bg_contacts", {"contacts_bg"}},
        {"bg_discover", {"discover_bg"}},
        {"bg_global", {"default_bg"}},
        {"bg_home", {"main_bg"}},
        {"bg_launch", {"launch", "BootImage414x896"}},
        {"bg_me", {"me_bg"}},
        {"bg_moments", {"album_bg", "AlbumListViewBkg320x320"}},
        {"bubble_recv", {"ChatRoom_Bubble_Text_Receiver_White57x40", "ChatRoom_Bubble_Text_Receiver_White", "ReceiverTextNodeBkg57x40", "ReceiverTextNodeBkg", "ChatRoom_Bubble_Voice_Receiver24x24", "ChatRoom_Bubble_Voice_Receiver", "ChatRoom_Bubble_Voice_Receiver_Recording57x40", "ChatRoom_Bubble_Voice_Receiver_Recording", "ChatRoom_Bubble_Common_New_Receiver57x40", "ChatRoom_Bubble_Common_New_Receiver"}},
        {"bubble_recv_hl", {"ChatRoom_Bubble_Text_Receiver_White_HL57x40", "ChatRoom_Bubble_Text_Receiver_White_HL"}},
        {"bubble_send", {"ChatRoom_Bubble_Text_Sender_Green57x40", "ChatRoom_Bubble_Text_Sender_Green", "SenderTextNodeBkg57x40", "SenderTextNodeBkg", "ChatRoom_Bubble_Voice_Sender24x24", "ChatRoom_Bubble_Voice_Sender", "ChatRoom_Bubble_Common_New_Sender57x40", "ChatRoom_Bubble_Common_New_Sender", "ChatRoom_Bubble_App_Sender57x40", "ChatRoom_Bubble_App_Sender"}},
        {"bubble_send_hl", {"ChatRoom_Bubble_Text_Sender_Green_HL57x40", "ChatRoom_Bubble_Text_Sender_Green_HL"}},
        {"bubble_voice_recv", {"ChatRoom_Bubble_Voice_Receiver24x24", "ChatRoom_Bubble_Voice_Receiver"}},
        {"bubble_voice_send", {"ChatRoom_Bubble_Voice_Sender24x24", "ChatRoom_Bubble_Voice_Sender"}},
        {"bubble_voice_send_rec", {"ChatRoom_Bubble_Voice_Receiver_Recording57x40", "ChatRoom_Bubble_Voice_Receiver_Recording"}},
        {"chat_panel_icon_bg", {"icons_filled_emoticon_bg"}},
        {"func_frame", {"MoreFunctionFrame58x50", "MoreFunctionFrame"}},
        {"hb_close", {"LuckyMoney_Closebtn", "HongBao_Close_Image", "HongBao_Close_Image_HL", "HongBao_receive_close_btn", "HongBao_receive_close_btn_hl"}},
        {"hb_coin_1", {"2016_coin1", "coin1240x216", "coin1"}},
        {"hb_coin_2", {"2016_coin2", "coin2240x216", "coin2"}},
        {"hb_coin_3", {"2016_coin3", "coin3240x216", "coin3"}},
        {"hb_coin_4", {"2016_coin4", "coin4240x216", "coin4"}},
        {"hb_coin_5", {"2016_coin5", "coin5240x216", "coin5"}},
        {"hb_coin_6", {"2016_coin6", "coin6240x216", "coin6"}},
        {"hb_cover", {"defaultRedEnvelopeCover"}},
        {"hb_open", {"LuckyMoney_RoundBtnDisable104x104", "LuckyMoney_RoundBtnDisable", "LuckyMoney_RoundBtn106x106", "LuckyMoney_RoundBtn"}},
        {"hb_open_hl", {"LuckyMoney_RoundBtnHl106x106", "LuckyMoney_RoundBtnHl"}},
        {"hb_recv", {"ChatRoom_Bubble_HB_Receiver249x81", "ChatRoom_Bubble_HB_Receiver", "ChatRoom_Bubble_HB_Receiver_Handled249x81", "ChatRoom_Bubble_HB_Receiver_Handled", "ChatRoom_Bubble_HB_Overtime_Receiver249x81", "ChatRoom_Bubble_HB_Overtime_Receiver", "ChatRoom_Bubble_AA_Receiver249x81", "ChatRoom_Bubble_AA_Receiver", "c2creceivermsgnodebg57x40", "c2creceivermsgnodebg", "redcoverreceivermsgnodebg57x40", "redcoverreceivermsgnodebg", "ChatRoom_Bubble_Gift_Receiver57x40", "ChatRoom_Bubble_Gift_Receiver", "ChatRoom_Bubble_AA_Receiver_Handled249x81", "ChatRoom_Bubble_AA_Receiver_Handled", "ChatRoom_Bubble_AA_Overtime_Receiver249x81", "ChatRoom_Bubble_AA_Overtime_Receiver", "c2creceivermsgnodebg_handled57x40", "c2creceivermsgnodebg_handled", "ChatRoom_Bubble_Gift_Receiver_Handled57x40", "ChatRoom_Bubble_Gift_Receiver_Handled"}},
        {"hb_send", {"ChatRoom_Bubble_HB_Sender249x81", "ChatRoom_Bubble_HB_Sender", "ChatRoom_Bubble_HB_Sender_Handled249x81", "ChatRoom_Bubble_HB_Sender_Handled", "ChatRoom_Bubble_HB_Overtime_Sender249x81", "ChatRoom_Bubble_HB_Overtime_Sender", "ChatRoom_Bubble_AA_Sender249x81", "ChatRoom_Bubble_AA_Sender", "c2csendermsgnodebg57x40", "c2csendermsgnodebg", "redcoversendermsgnodebg57x40", "redcoversendermsgnodebg", "ChatRoom_Bubble_Gift_Sender57x40", "ChatRoom_Bubble_Gift_Sender", "ChatRoom_Bubble_AA_Sender_Handled249x81", "ChatRoom_Bubble_AA_Sender_Handled", "ChatRoom_Bubble_AA_Overtime_Sender249x81", "ChatRoom_Bubble_AA_Overtime_Sender", "c2csendermsgnodebg_handled57x40", "c2csendermsgnodebg_handled", "ChatRoom_Bubble_Gift_Sender_Handled57x40", "ChatRoom_Bubble_Gift_Sender_Handled"}},
        {"ico_hb", {"c2c_hongbao_icon_cn26x26", "c2c_hongbao_icon_cn", "redenvelope_handled39x39", "redenvelope_handled40x40", "redenvelope_handled"}},
        {"ico_rejected", {"c2c_rejected_icon"}},
        {"ico_transfer", {"c2c_transfer_icon34x34", "c2c_transfer_icon", "c2c_received_icon34x34", "c2c_received_icon", "c2c_overtime_icon40x40", "c2c_overtime_icon", "c2c_cancle_icon34x34", "c2c_cancle_icon"}},
        {"input_bar", {"input_bg", "buttontoolbarBkg_white23x45", "buttontoolbarBkg_dark23x45", "buttontoolbarBkg_white", "buttontoolbarBkg_dark"}},
        {"input_search", {"input_search_bg"}},
        {"input_text", {"input_text_bg"}},
        {"input_voice", {"voice_input_icon", "voice_input_icon24x24", "VoiceInputBtn124x109", "VoiceInputBtn"}},
        {"mask_recv", {"ReceiverImageNodeMask", "ChatRoom_Bubble_Common_Mask_Receiver57x40", "ChatRoom_Bubble_Common_New_Mask_Receiver57x40", "ChatRoom_Bubble_Common_Mask_Receiver", "ChatRoom_Bubble_Common_New_Mask_Receiver"}},
        {"mask_send", {"SenderImageNodeMask", "ChatRoom_Bubble_Common_Mask_Sender57x40", "ChatRoom_Bubble_Common_New_Mask_Sender57x40", "ChatRoom_Bubble_Common_Mask_Sender", "ChatRoom_Bubble_Common_New_Mask_Sender"}},
        {"moments_camera", {"AlbumAddBtn", "AlbumAddBtnHL", "AlbumAddBkg", "AlbumAddBkgHL"}},
        {"moments_comment", {"bubble_regular", "AlbumDetailsPgeSingle", "AlbumDetailsPgeSingleBig", "AlbumCommentSingleA"}},
        {"moments_like", {"heart_regular", "AlbumLike", "AlbumLikeBig", "AlbumDetailsPgeLike", "AlbumDetailsPgeLikeBig"}},
        {"moments_more", {"AlbumOperateMore", "AlbumOperateMoreHL", "AlbumOperateMoreSpring", "AlbumOperateMoreSpringHL"}},
        {"moments_more_bg", {"AlbumOperateMoreViewBkg", "AlbumOperateMoreViewBkgGolden"}},
        {"moments_notify", {"AlbumNewNotify"}},
        {"moments_tip_bg", {"AlbumTimeLineTipBkg"}},
        {"msg_send_fail", {"MessageSendFail22x22", "MessageSendFail", "MessageSendFail_HL22x22", "MessageSendFail_HL", "MessageListSendFail28x28", "MessageListSendFail"}},
        {"msg_time_bg", {"MessageContent_TimeNodeBkg30x18", "MessageContent_TimeNodeBkg", "MessageContent_TimeNodeBkg_Light30x18", "MessageContent_TimeNodeBkg_Light"}},
        {"msg_tip", {"msg_tip_bg"}},
        {"sent_snip_btn", {"SentScreenSnipBtn", "SentScreenSnipBtnHL"}},
        {"tab_contacts", {"icons_outlined_contacts", "tabbar_contactsNormal25x25", "tabbar_contactsNormal"}},
        {"tab_contacts_on", {"icons_filled_contacts", "tabbar_contactsSelectedN25x25", "tabbar_contactsSelectedN", "tabbar_contactsSelected25x25", "tabbar_contactsSelected"}},
        {"tab_discover", {"icons_outlined_discover", "tabbar_discoverNormal25x25", "tabbar_discoverNormal"}},
        {"tab_discover_on", {"icons_filled_discover", "tabbar_discoverSelectedN25x25", "tabbar_discoverSelectedN", "tabbar_discoverSelected25x25", "tabbar_discoverSelected"}},
        {"tab_me", {"icons_outlined_me", "tabbar_meNormal25x25", "tabbar_meNormal"}},
        {"tab_me_on", {"icons_filled_me", "tabbar_meSelectedN25x25", "tabbar_meSelectedN", "tabbar_meSelected25x25", "tabbar_meSelected"}},
        {"tab_wechat", {"icons_outlined_chats", "tabbar_mainNormal25x25", "tabbar_mainNormal"}},
        {"tab_wechat_on", {"icons_filled_chats", "tabbar_mainSelectedN25x25", "tabbar_mainSelectedN", "tabbar_mainSelected25x25", "tabbar_mainSelected"}},
        {"tips_bg", {"tips_7010bg_cb", "tips_background", "tips_baceground_pressed"}},
        {"toolbar_keyboard", {"keyboard_circle_regular", "keyboard_circle_filled"}},
        {"toolbar_mike", {"mike_on_filled", "mike_on_heavy", "mike_on_regular"}},
        {"toolbar_plus", {"icons_outlined_addoutline"}},
        {"toolbar_smile", {"smile_regular", "smile_filled"}},
        {"toolbar_voice", {"voice_circle_regular", "voice_circle_filled"}},
        {"voice_1", {"icon_voice_playing1", "ChatRoom_Bubble_Voice_Sender_Playing124x24", "ChatRoom_Bubble_Voice_Sender_Playing1", "talkAnimation_sender_124x24", "talkAnimation_sender_1", "ChatRoom_Bubble_Voice_Receiver_Playing124x24", "ChatRoom_Bubble_Voice_Receiver_Playing1"}},
        {"voice_2", {"icon_voice_playing2", "ChatRoom_Bubble_Voice_Sender_Playing224x24", "ChatRoom_Bubble_Voice_Sender_Playing2", "talkAnimation_sender_224x24", "talkAnimation_sender_2", "ChatRoom_Bubble_Voice_Receiver_Playing224x24", "ChatRoom_Bubble_Voice_Receiver_Playing2"}},
        {"voice_3", {"icon_voice_playing3", "ChatRoom_Bubble_Voice_Sender_Playing324x24", "ChatRoom_Bubble_Voice_Sender_Playing3", "talkAnimation_sender_324x24", "talkAnimation_sender_3", "ChatRoom_Bubble_Voice_Receiver_Playing324x24", "ChatRoom_Bubble_Voice_Receiver_Playing3"}},
    };
    return s_rows;
}

// For these icon names the listed ones are tried first, in order.
const std::vector<NameRow>& svgFallbackRows() {
    static const std::vector<NameRow> s_rows{
        {"cardholder_filled", {"icons_filled_cards&offers", "cardholder_regular"}},
        {"favorites_filled", {"icons_outlined_favorites", "icons_filled_favorites", "favorites_regular"}},
        {"folder_filled", {"icons_outlined_folder", "icons_filled_folder", "folder_regular"}},
        {"gift_filled_icon", {"icons_filled_gift", "new_gift_filled_icon", "icons_filled_default_gift"}},
        {"icon_music_filled", {"icons_outlined_music", "icons_filled_music", "icon_music_regular"}},
        {"icons_filled_cards&offers", {"cardholder_regular", "cardholder_filled"}},
        {"icons_filled_favorites", {"icons_outlined_favorites", "favorites_regular", "favorites_filled"}},
        {"icons_filled_folder", {"icons_outlined_folder", "folder_regular", "folder_filled"}},
        {"icons_filled_gift", {"gift_filled_icon", "new_gift_filled_icon", "icons_filled_default_gift"}},
        {"icons_filled_music", {"icons_outlined_music", "icon_music_regular", "icon_music_filled"}},
        {"icons_filled_red_envelope", {"icons_outlined_red_envelope"}},
        {"icons_filled_red_envelope_2", {"icons_outlined_red_envelope", "icons_filled_red_envelope"}},
    };
    return s_rows;
}

using NameIndex = std::unordered_map<std::string_view, std::span<const std::string_view>>;

NameIndex indexOf(const std::vector<NameRow>& rows) {
    NameIndex index;
    for (const NameRow& row : rows) index.emplace(row.name, std::span<const std::string_view>(row.names));
    return index;
}

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view p : prefixes)
        if (text.starts_with(p)) return true;
    return false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// Appends to a reused buffer and answers it as a view.
struct KeyBuffer {
    std::string text;
    std::string_view with(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
        text.assign(a);
        text.append(b);
        text.append(c);
        return text;
    }
};

} // namespace

std::span<const LSThemeAliasRow> LSThemeAliasTable() {
    static const std::vector<LSThemeAliasRow> s_table = [] {
        std::vector<LSThemeAliasRow> table;
        for (const NameRow& row : aliasRows()) table.push_back({row.name, row.names});
        return table;
    }();
    return s_table;
}

std::span<const std::string_view> LSHostNamesForAlias(std::string_view alias) {
    static const NameIndex s_index = indexOf(aliasRows());
    auto it = s_index.find(alias);
    return it == s_index.end() ? std::span<const std::string_view>() : it->second;
}

std::span<const std::string_view> LSSVGFallbacksForName(std::string_view name) {
    static const NameIndex s_index = indexOf(svgFallbackRows());
    auto it = s_index.find(name);
    return it == s_index.end() ? std::span<const std::string_view>() : it->second;
}

std::string_view LSResourceCategoryForName(std::string_view alias) {
    if (alias == "bg_chat") return "chatBg";
    if (alias == "bg_moments") return "momentsBg";
    if (alias == "bg_launch") return "launch";
    if (alias.starts_with("bg_")) return "pageBg";
    if (alias.starts_with("bar_nav")) return "navBar";
    if (startsWithAny(alias, {"bar_tab", "tab_"})) return "tabBar";
    if (startsWithAny(alias, {"bubble_", "mask_", "voice_"})) return "bubble";
    // The input bar is part of the chat screen's look.
    if (alias.starts_with("input_")) return "chatBg";
    if (alias.starts_with("moments_")) return "momentsBg";
    // Arrows, red-packet details, icons, badges and message marks are small
    // enough that no switch turns them off.
    if (startsWithAny(alias, {"arrow_", "hb_", "aa_", "gift_", "ico_", "badge_", "msg_", "func_"})) return {};
    return "pageBg";
}

BOOL LSResourceCategoryEnabled(std::string_view category) {
    if (category.empty()) return YES;
    LSSettings* settings = LSSettings::shared();
    if (category == "navBar") return settings->themeNavBarEnabled();
    if (category == "tabBar") return settings->themeTabBarEnabled();
    if (category == "bubble") return settings->themeBubbleEnabled();
    if (category == "pageBg") return settings->themePageBgEnabled();
    if (category == "chatBg") return settings->themeChatBgEnabled();
    if (category == "momentsBg") return settings->themeMomentsBgEnabled();
    if (category == "launch") return settings->themeLaunchEnabled();
    return YES;
}

std::optional<std::string_view> LSStripSizeSuffix(std::string_view name) {
    if (name.size() < 4) return std::nullopt;
    // Trailing digits, an "x", and the whole run of digits before it: the
    // leftmost match of "\d+x\d+$".
    size_t end = name.size();
    size_t i = end;
    while (i > 0 && isDigit(name[i - 1])) --i;
    if (i == end || i == 0 || name[i - 1] != 'x') return std::nullopt;
    size_t x = i - 1;
    size_t start = x;
    while (start > 0 && isDigit(name[start - 1])) --start;
    if (start == x || start == 0) return std::nullopt;
    return name.substr(0, start);
}

Strong<NSString> LSStripSizeSuffix(NSStringArg name) {
    std::optional<std::string_view> stripped = LSStripSizeSuffix(name.view());
    return stripped ? NSStr(*stripped) : nullptr;
}

bool LSExtensionIs(std::string_view extension, std::string_view lowerExtension) {
    if (extension.size() != lowerExtension.size()) return false;
    for (size_t i = 0; i < extension.size(); ++i) {
        char c = extension[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerExtension[i]) return false;
    }
    return true;
}

Strong<NSString> LSStripScaleSuffix(NSStringArg name) { return NSStr(LSStripScaleSuffix(name.view())); }

NSObject* LSLookupWithScaleVariants(const NSDictionary* table, std::string_view key) {
    if (key.empty() || !table || table->empty()) return nullptr;
    if (NSObject* hit = table->objectForKey(key)) return hit;
    thread_local KeyBuffer buffer;
    for (std::string_view suffix : {"@3x", "@2x", ".png", "@3x.png", "@2x.png"})
        if (NSObject* hit = table->objectForKey(buffer.with(key, suffix))) return hit;
    return nullptr;
}

void LSForEachHostNameForm(std::string_view hostName, const std::function<void(std::string_view)>& form) {
    if (hostName.empty()) return;
    std::optional<std::string_view> sizeless = LSStripSizeSuffix(hostName);
    KeyBuffer key;
    form(hostName);
    if (sizeless && *sizeless != hostName) form(*sizeless);
    for (std::string_view scale : {"@3x", "@2x"}) {
        form(key.with(hostName, scale));
        form(key.with(hostName, scale, ".png"));
        if (sizeless) {
            form(key.with(*sizeless, scale));
            form(key.with(*sizeless, scale, ".png"));
        }
    }
    form(key.with(hostName, ".png"));
    if (sizeless) form(key.with(*sizeless, ".png"));
}

void LSRegisterHostNameMapping(NSMutableDictionary* table, std::string_view hostName, Arg<NSString> reference) {
    if (!table || !reference) return;
    LSForEachHostNameForm(hostName, [&](std::string_view form) { table->setObject(reference, form); });
}

BOOL LSEntryIsInFolder(std::string_view entryName, std::string_view folder) {
    if (folder.empty()) return NO;
    if (entryName.size() > folder.size() && entryName.starts_with(folder) && entryName[folder.size()] == '/') return YES;
    std::string inner;
    inner.reserve(folder.size() + 2);
    inner.append("/").append(folder).append("/");
    return entryName.find(inner) != std::string_view::npos;
}

NSString* LSIconRefForName(const NSDictionary* table, std::string_view name, BOOL dark) {
    std::string_view n = LSStripScaleSuffix(name);
    if (n.empty() || !table || table->empty()) return nullptr;
    std::span<const std::string_view> fallbacks = LSSVGFallbacksForName(LSStripScaleSuffix(n));
    std::array<std::string_view, 8> candidates{};
    size_t count = 0;
    for (std::string_view f : fallbacks)
        if (count < candidates.size() - 1) candidates[count++] = f;
    candidates[count++] = n;
    KeyBuffer darkKey;
    for (size_t i = 0; i < count; ++i) {
        std::string_view candidate = candidates[i];
        if (candidate.empty()) continue;
        bool tried = false;
        for (size_t j = 0; j < i; ++j) tried = tried || candidates[j] == candidate;
        if (tried) continue;
        if (dark) {
            if (auto* hit = dynamic_cast<NSString*>(LSLookupWithScaleVariants(table, darkKey.with(candidate, "_dark")))) return hit;
        }
        if (auto* hit = dynamic_cast<NSString*>(LSLookupWithScaleVariants(table, candidate))) return hit;
    }
    return nullptr;
}

BOOL LSCurrentTraitIsDark() {
    return UITraitCollection::currentTraitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark;
}

Strong<NSString> LSContentKeyForData(Arg<const NSData> data) {
    if (!data) return nullptr;
    unsigned char digest[CC_SHA256_DIGEST_LENGTH];
    CC_SHA256(data->bytes(), data->length(), digest);
    return NSString::stringWithFormat("data_%lu_%s", static_cast<unsigned long>(data->length()),
                                      LSHexString(digest, sizeof digest));
}
