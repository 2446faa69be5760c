/*
 * Holds the colour table as XML text and loads it into the dictionary of WCColorMgr. The shared
 * config takes a copy of the text when it is made, but the colours reach the dictionary only when
 * loadColorFromXML is sent.
 */
#include "host/services/MMColorConfig.h"

#include "host/HostSupport.h"
#include "host/services/WCColorMgr.h"

#include <regex>

// The view points at a string literal, so it stays valid for the whole run. Values have six hex
// digits, or eight with the alpha last: Brand_Alpha_0_2 is Brand's 07C160 followed by 33, which is
// 51 of 255, or 0.2.
std::string_view HostColorXML() {
    static const char* const s_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<colors>
  <color name="BG_0" light="#EDEDED" dark="#111111"/>
  <color name="BG_1" light="#F7F7F7" dark="#1F1F1F"/>
  <color name="BG_2" light="#FFFFFF" dark="#191919"/>
  <color name="BG_3" light="#F7F7F7" dark="#202020"/>
  <color name="BG_4" light="#4C4C4C" dark="#282828"/>
  <color name="BG_5" light="#F7F7F7" dark="#1E1E1E"/>
  <color name="BG_6" light="#E6E6E6" dark="#2C2C2C"/>
  <color name="BG_7" light="#FFFFFF" dark="#2C2C2C"/>
  <color name="FG_0" light="#191919" dark="#D5D5D5"/>
  <color name="FG_1" light="#7F7F7F" dark="#8C8C8C"/>
  <color name="FG_2" light="#B2B2B2" dark="#5C5C5C"/>
  <color name="FG_3" light="#F5F5F5" dark="#363636"/>
  <color name="FG_HALF" light="#808080" dark="#A3A3A3"/>
  <color name="Brand" light="#07C160" dark="#07C160"/>
  <color name="Brand_100" light="#06AE56" dark="#06AE56"/>
  <color name="Brand_Alpha_0_2" light="#07C16033" dark="#07C16033"/>
  <color name="Red" light="#FA5151" dark="#FA5151"/>
  <color name="Orange" light="#FA9D3B" dark="#C87D2F"/>
  <color name="Yellow" light="#FFC300" dark="#CC9C00"/>
  <color name="Blue" light="#10AEFF" dark="#0C8BCC"/>
  <color name="Indigo" light="#1485EE" dark="#1196FF"/>
  <color name="Purple" light="#6467F0" dark="#8183FF"/>
  <color name="Link" light="#576B95" dark="#7D90A9"/>
  <color name="Separator_0" light="#0000001A" dark="#FFFFFF1A"/>
  <color name="Separator_1" light="#00000026" dark="#FFFFFF26"/>
  <color name="Nav_BG" light="#EDEDED" dark="#111111"/>
  <color name="TabBar_BG" light="#F7F7F7" dark="#191919"/>
  <color name="Chat_BG" light="#EDEDED" dark="#111111"/>
  <color name="Chat_Bubble_Send" light="#95EC69" dark="#3EB575"/>
  <color name="Chat_Bubble_Recv" light="#FFFFFF" dark="#2C2C2C"/>
  <color name="Chat_Text_Send" light="#191919" dark="#1F1F1F"/>
  <color name="Chat_Text_Recv" light="#191919" dark="#D5D5D5"/>
  <color name="Chat_Time" light="#B2B2B2" dark="#5C5C5C"/>
  <color name="HongBao" light="#FA9D3B" dark="#C87D2F"/>
  <color name="HongBao_Text" light="#FFFFFF" dark="#F0F0F0"/>
  <color name="Badge" light="#FA5151" dark="#FA5151"/>
</colors>
)";
    return s_xml;
}

struct MMColorConfigImpl {
    static void MMColorConfig_setupClass(Class cls);

static MMColorConfig* MMColorConfig_sharedConfig(NSObject*, SEL) { return MMColorConfig::sharedConfig(); }

// Adds to the table and replaces entries of the same name; other entries stay. Without a table it
// returns early and leaves the loaded count as it was.
static void MMColorConfig_loadColorFromXML(MMColorConfig* self, SEL) {
    NSMutableDictionary* table = WCColorMgr::sharedInstance()->colorDic();
    if (!table) return;
    // Matches text and does not parse XML: an entry must have name, light and dark in this order
    // and close itself, or it is passed over silently. Being static, the pattern is compiled once.
    static const std::regex s_entry(R"re(<color\s+name="([^"]+)"\s+light="([^"]+)"\s+dark="([^"]+)"\s*/>)re");
    NSInteger count = 0;
    // A reference, not a copy, because the matches point into this string; it must not change
    // while the loop runs.
    const std::string& xml = self->m_xml;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), s_entry); it != std::sregex_iterator(); ++it) {
        Strong<UIColor> color = HostLightDark((*it)[2].str(), (*it)[3].str());
        // An entry whose colours yield no object is left out of both the table and the count.
        if (!color) continue;
        table->setObject(color.get(), (*it)[1].str());
        ++count;
    }
    // Replaced by each load and not added up, so loading twice gives the same number.
    self->m_loadedCount = count;
}

};

OBJC_CLASS_IMPL_WITH(MMColorConfig, NSObject, MMColorConfigImpl) {
    HostAddClassMethod(cls, "sharedConfig", &MMColorConfig_sharedConfig);
    HostAddMethod(cls, "loadColorFromXML", &MMColorConfig_loadColorFromXML);
    objc::class_addIvar(cls, "m_loadedCount", &MMColorConfig::m_loadedCount);
}

MMColorConfig* MMColorConfig::sharedConfig() {
    // Built once, on the first call, and never released. The text has to be set here, since
    // loadColorFromXML finds no entries in an empty string.
    static MMColorConfig* s_config = [] {
        MMColorConfig* c = objc::make<MMColorConfig>().leak();
        c->m_xml = std::string(HostColorXML());
        return c;
    }();
    return s_config;
}
