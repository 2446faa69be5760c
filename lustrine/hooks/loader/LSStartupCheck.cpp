#include "lustrine/hooks/loader/LSStartupCheck.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeInfo.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/hooks/loader/LSBanNotice.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "lustrine/themecenter/LSThemeAPIClient.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSUUID.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

namespace {

template <class Step>
void guarded(Step step) {
    try {
        step();
    } catch (const NSException&) {
        // One step of the check failing must not keep the others from running.
    }
}

/// Brings the active downloaded theme's configuration up to the server's;
/// nothing waits for the answer.
void recheckInstalledTheme() {
    Strong<LSThemeInfo> theme = LSThemeRegistry::shared()->activeTheme();
    if (!theme || theme->builtIn()) return;
    Strong<NSString> themeId = theme->themeId();
    if (!themeId || themeId->view().empty()) return;
    LSThemeAPIClient::shared()->fetchThemeConfigForId(themeId, {});
}

/// The tab bar of the first window of each scene that a tab bar controller
/// roots gets the theme's bar background again; the host may have laid its
/// own over it while the theme was still loading. The host's own call is
/// sent, so that a bar hidden by a push, invisible or hidden keeps waiting.
void reskinTabBars() {
    static const SEL kSetBackground = SEL_("setTabBarBackgroundColor:useBlur:");
    static const SEL kAddBackground = SEL_("addCustomBackground");
    for (const Strong<NSObject>& scene : UIApplication::sharedApplication()->connectedScenes()) {
        auto* windowScene = objc::as<UIWindowScene>(scene.get());
        if (!windowScene) continue;
        for (const Strong<UIWindow>& window : windowScene->windows()) {
            auto* tabs = objc::as<UITabBarController>(window->rootViewController());
            if (!tabs) continue;
            UITabBar* bar = tabs->tabBar();
            if (objc::respondsToSelector(bar, kSetBackground))
                objc::msg<void(UIColor*, BOOL)>(bar, kSetBackground, UIColor::clearColor(), NO);
            if (objc::respondsToSelector(bar, kAddBackground)) objc::send<void>(bar, kAddBackground);
            break;
        }
    }
}

Strong<NSString> deviceId() {
    NSUUID* vendor = UIDevice::currentDevice()->identifierForVendor();
    return vendor ? vendor->UUIDString() : NSString::make("");
}

/// The account and device ids go to the ban query and nowhere else.
void sendBanQuery() {
    Strong<NSString> wxid = LSCurrentAccountWxid();
    Strong<NSString> device;
    guarded([&] { device = deviceId(); });
    if (!device) device = NSString::make("");
    LSThemeAPIClient::shared()->checkBlacklistForWxid(
        wxid, device, [](BOOL blocked, NSString* reason, NSError*) { LSHandleBanCheckResult(blocked, reason); });
}

} // namespace

void LSHandleBanCheckResult(BOOL banned, Arg<NSString> reason) {
    if (!banned) return;
    Strong<NSString> text = reason ? NSString::make(reason->view()) : NSString::make("");
    dispatch_async(dispatch_get_main_queue(), [text] { LSShowBanNotice(text); });
}

extern "C" void LSDelayedStartupCheck() {
    if (LSStartupReady()) {
        guarded([] {
            LSRecordInterfaceStyle();
            LSSyncLaunchImage();
        });
        if (LSThemingActive()) {
            guarded(recheckInstalledTheme);
            if (LSSettings::shared()->themeTabBarEnabled() && LSThemeHasAlias("bar_tab")) guarded(reskinTabBars);
        }
    }
    guarded(sendBanQuery);
}
