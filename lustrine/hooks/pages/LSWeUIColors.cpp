#include "lustrine/hooks/pages/LSWeUIColors.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSHostColourTable.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeConfig.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "platform/foundation/NSDictionary.h"

#include <iterator>

namespace {

/// A user colour that also sets a field of the theme's configuration, so
/// that the hooks which colour from the configuration follow it too.
struct UserKeyField {
    const char* key;
    void (LSThemeConfig::*set)(NSStringArg);
};

constexpr UserKeyField kUserKeyFields[] = {
    {"bubble_recv_text_color", &LSThemeConfig::setBubbleRecvTextColor},
    {"bubble_recv_text_color_dark", &LSThemeConfig::setBubbleRecvTextColorDark},
    {"bubble_send_text_color", &LSThemeConfig::setBubbleSendTextColor},
    {"bubble_send_text_color_dark", &LSThemeConfig::setBubbleSendTextColorDark},
    {"chat_name_color", &LSThemeConfig::setChatNameColor},
    {"chat_name_color_dark", &LSThemeConfig::setChatNameColorDark},
    {"hb_greeting_color", &LSThemeConfig::setHbGreetingColor},
    {"hb_greeting_color_dark", &LSThemeConfig::setHbGreetingColorDark},
    {"hb_sender_name_color", &LSThemeConfig::setHbSenderNameColor},
    {"hb_sender_name_color_dark", &LSThemeConfig::setHbSenderNameColorDark},
    {"hongbao_text_color", &LSThemeConfig::setHongbaoTextColor},
    {"hongbao_text_color_dark", &LSThemeConfig::setHongbaoTextColorDark},
    {"menu_text_color", &LSThemeConfig::setMenuTextColor},
    {"menu_text_color_dark", &LSThemeConfig::setMenuTextColorDark},
    {"plus_menu_text_color", &LSThemeConfig::setPlusMenuTextColor},
    {"plus_menu_text_color_dark", &LSThemeConfig::setPlusMenuTextColorDark},
    {"tabbar_nor_color", &LSThemeConfig::setTabbarNorColor},
    {"tabbar_nor_color_dark", &LSThemeConfig::setTabbarNorColorDark},
    {"tabbar_sel_color", &LSThemeConfig::setTabbarSelColor},
    {"tabbar_sel_color_dark", &LSThemeConfig::setTabbarSelColorDark},
};
static_assert(std::size(kUserKeyFields) == 20);

} // namespace

void LSApplyWeUIColors() {
    if (!LSThemingActive()) return;
    Strong<NSMutableDictionary> table = LSHostColourTable();
    if (!table) return;

    // The theme's colours first, then the user's over them, so that a user
    // colour wins for a name both set.
    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    store->applyWeuiColorOverrides();

    LSSettings* settings = LSSettings::shared();
    if (!settings->userWeuiEnabled()) return;
    Strong<NSDictionary> user = settings->userWeuiOverridesForThemeId(settings->activeThemeId());
    if (!user || user->empty()) return;
    // The host reads whatever the table holds as a colour, so nothing but a
    // hex colour goes in.
    for (const NSDictionary::Entry& entry : *user) {
        auto* name = dynamic_cast<NSString*>(entry.key.get());
        if (!name || name->view().empty()) continue;
        if (Strong<NSString> hex = LSHexColourOf(entry.value.get())) table->setObject(hex.get(), name);
    }
    LSThemeConfig* config = store->activeConfig();
    if (!config) return;
    for (const UserKeyField& field : kUserKeyFields) {
        if (Strong<NSString> hex = LSHexColourOf(user->objectForKey(field.key))) (config->*field.set)(hex);
    }
}

// The blocks live for the whole process, as global blocks do.
objc::Block<void()>* const LSApplyWeUIColorsBlock = objc::makeBlock<void()>([] { LSApplyWeUIColors(); }).leak();

objc::Block<void(NSNotification*)>* const LSRecordStyleOnBackgroundBlock =
    objc::makeBlock<void(NSNotification*)>([](NSNotification*) { LSRecordInterfaceStyle(); }).leak();
