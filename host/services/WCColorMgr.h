#pragma once
// The host's WeUI colour table. `colorDic` maps a colour name to its value as
// the host keeps it: a UIColor (the dynamic light/dark colours that
// MMColorConfig loads from the colour file) or a hex string ("#RRGGBB" or
// "#RRGGBBAA") written over it later. Views ask for colours through
// HostColor, which reads the table at every resolution, so a changed entry
// shows at the next redraw.

#include "platform/foundation/NSDictionary.h"
#include "platform/uikit/UIColor.h"

#include <string_view>

class WCColorMgr : public NSObject {
    OBJC_CLASS(WCColorMgr)
public:
    WCColorMgr() = default;
    /// "+sharedInstance".
    static WCColorMgr* sharedInstance();
    /// "colorDic" (also the instance variable "_colorDic").
    NSMutableDictionary* colorDic() const { return objc::send<NSMutableDictionary*>(this, SEL_("colorDic")); }
    /// "colorForKey:": the entry as a colour (hex strings parsed), nil when missing.
    Strong<UIColor> colorForKey(std::string_view name) const;

private:
    friend struct WCColorMgrImpl;

    Strong<NSMutableDictionary> m_colorDic = NSMutableDictionary::dictionary();
};

/// "#RRGGBB" or "#RRGGBBAA" (the "#" optional); nil when malformed.
Strong<UIColor> HostColorFromHex(std::string_view hex);
/// A dynamic colour that resolves the table entry `name` for the traits it
/// is resolved with; `fallback` when the entry is missing.
Strong<UIColor> HostColor(std::string_view name, UIColor* fallback = nullptr);
/// A dynamic light/dark colour of two hex strings.
Strong<UIColor> HostLightDark(std::string_view lightHex, std::string_view darkHex);
