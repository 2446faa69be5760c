#include "host/services/WCColorMgr.h"

#include "host/HostSupport.h"

#include <cctype>

Strong<UIColor> HostColorFromHex(std::string_view hex) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return nullptr;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned byte = 0;
        for (size_t j = i; j < i + 2; ++j) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(hex[j])));
            if (c >= '0' && c <= '9') byte = byte * 16 + unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') byte = byte * 16 + unsigned(c - 'a' + 10);
            else return nullptr;
        }
        v[i / 2] = byte;
    }
    return UIColor::colorWithRed(v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0);
}

Strong<UIColor> HostLightDark(std::string_view lightHex, std::string_view darkHex) {
    Strong<UIColor> light = HostColorFromHex(lightHex);
    Strong<UIColor> dark = HostColorFromHex(darkHex);
    return UIColor::colorWithLightDark(light.get(), dark ? dark.get() : light.get());
}

static Strong<UIColor> colorOfEntry(NSObject* value) {
    if (auto* color = dynamic_cast<UIColor*>(value)) return Strong<UIColor>(color);
    if (auto* hex = dynamic_cast<NSString*>(value)) return HostColorFromHex(hex->view());
    return nullptr;
}

Strong<UIColor> HostColor(std::string_view name, UIColor* fallback) {
    std::string key(name);
    Strong<UIColor> keep(fallback);
    return UIColor::colorWithDynamicProvider([key, keep](UITraitCollection* traits) -> Strong<UIColor> {
        WCColorMgr* mgr = WCColorMgr::sharedInstance();
        NSMutableDictionary* table = mgr ? mgr->colorDic() : nullptr;
        Strong<UIColor> color = table ? colorOfEntry(table->objectForKey(key)) : nullptr;
        if (!color) color = keep;
        return color ? color->resolvedColorWithTraitCollection(traits) : nullptr;
    });
}

struct WCColorMgrImpl {
    static void WCColorMgr_setupClass(Class cls);

static WCColorMgr* WCColorMgr_sharedInstance(NSObject*, SEL) { return WCColorMgr::sharedInstance(); }
static NSMutableDictionary* WCColorMgr_colorDic(WCColorMgr* self, SEL) { return self->m_colorDic.get(); }
static Strong<UIColor> WCColorMgr_colorForKey(WCColorMgr* self, SEL, NSString* name) {
    if (!name || !self->m_colorDic) return nullptr;
    return colorOfEntry(self->m_colorDic->objectForKey(name->view()));
}

};

OBJC_CLASS_IMPL_WITH(WCColorMgr, NSObject, WCColorMgrImpl) {
    HostAddClassMethod(cls, "sharedInstance", &WCColorMgr_sharedInstance);
    HostAddMethod(cls, "colorDic", &WCColorMgr_colorDic);
    HostAddMethod(cls, "colorForKey:", &WCColorMgr_colorForKey);
    objc::class_addIvar(cls, "_colorDic", &WCColorMgr::m_colorDic);
}

WCColorMgr* WCColorMgr::sharedInstance() {
    static WCColorMgr* s_mgr = objc::make<WCColorMgr>().leak();
    return s_mgr;
}

Strong<UIColor> WCColorMgr::colorForKey(std::string_view name) const {
    return objc::send<Strong<UIColor>>(this, SEL_("colorForKey:"), HostStr(name));
}
