#pragma once
// Loads the host's colour file into WCColorMgr's table. The file lists each
// WeUI colour with its light and dark value:
//   <color name="BG_0" light="#EDEDED" dark="#111111"/>

#include "platform/objc/Runtime.h"

#include <string>
#include <string_view>

class MMColorConfig : public NSObject {
    OBJC_CLASS(MMColorConfig)
public:
    MMColorConfig() = default;
    /// "+sharedConfig".
    static MMColorConfig* sharedConfig();
    /// "loadColorFromXML": (re)loads the file into the colour table; entries
    /// of the file replace what the table holds under the same names.
    void loadColorFromXML() { objc::send<void>(this, SEL_("loadColorFromXML")); }

private:
    friend struct MMColorConfigImpl;

    /// The colour file's text (the host's built-in one unless replaced).
    std::string m_xml;
    /// Number of colours the last load read.
    NSInteger m_loadedCount = 0;
};

/// The host's built-in colour file.
std::string_view HostColorXML();
