#pragma once
// The theme centre opened as a person opens it: the host started in-process
// with the extension, WeChat's settings, the "Lus" row, the main screen's
// theme card. Themes are laid out in the installed folder as downloads
// leave them (a package, "info.json", optionally a preview), so that parent
// and sub-themes can be written; a theme server on 127.0.0.1 answers the
// client.

#include "lustrine/settings/SettingsHostSupport.h"
#include "support/ThemeServer.h"
#include "support/ThemedHost.h"

#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/themecenter/LSAPIConfig.h"
#include "lustrine/themecenter/LSThemeCenterTexts.h"
#include "lustrine/themecenter/LSThemeCenterVC.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UILabel.h"

#include <functional>
#include <string>
#include <vector>

namespace centretest {

inline void collectLabels(UIView* root, std::vector<UILabel*>& out) {
    if (auto* l = objc::as<UILabel>(root)) out.push_back(l);
    for (const Strong<UIView>& s : root->subviews()) collectLabels(s.get(), out);
}

inline UILabel* labelWithText(UIView* root, std::string_view text) {
    std::vector<UILabel*> labels;
    collectLabels(root, labels);
    for (UILabel* l : labels) {
        if (l->text() && l->text()->view() == text) return l;
    }
    return nullptr;
}

inline std::vector<std::string> texts(UIView* root) {
    std::vector<UILabel*> labels;
    collectLabels(root, labels);
    std::vector<std::string> out;
    for (UILabel* l : labels) out.push_back(l->text() ? l->text()->str() : "");
    return out;
}

/// The first recognizer of class T on the view.
template <class T>
T* recognizer(UIView* view) {
    if (!view) return nullptr;
    for (const auto& g : view->gestureRecognizers()) {
        if (auto* r = objc::as<T>(g.get())) return r;
    }
    return nullptr;
}

inline bool tap(UIView* view) {
    auto* t = recognizer<UITapGestureRecognizer>(view);
    if (!t) return false;
    t->simulateTap(CGPointMake(4, 4));
    HostRunUntilIdle();
    return true;
}

/// Every view of the tree, depth first.
inline void walk(UIView* root, const std::function<void(UIView*)>& visit) {
    visit(root);
    for (const Strong<UIView>& s : root->subviews()) walk(s.get(), visit);
}

} // namespace centretest

class ThemeCentreTest : public SettingsHostTest {
protected:
    void SetUp() override {
        SettingsHostTest::SetUp();
        server.writeClientConfig(LSAPIConfig::configFilePath()->str());
        LSAPIConfig::reloadForTesting();
    }
    void TearDown() override {
        server.release();
        SettingsHostTest::TearDown();
    }

    /// A downloaded theme in the installed folder, named as the theme so that
    /// the registry leaves the folder where it is.
    std::string writeTheme(const std::string& themeId, const std::string& name, const std::string& parent = "",
                           const std::string& version = "1.0.0", const std::string& author = "", bool preview = false) {
        const std::filesystem::path dir = std::filesystem::path(LSInstalledThemesPath()->str()) / name;
        themedhost::writeBytes(dir / "theme.lsx", themedhost::bytesOf("PK"));
        std::string info = R"({"theme_id":")" + themeId + R"(","name":")" + name + R"(","author":")" + author +
                           R"(","version":")" + version + R"(")";
        if (!parent.empty()) info += R"(,"parent_theme_id":")" + parent + R"(")";
        themedhost::writeBytes(dir / "info.json", themedhost::bytesOf(info + "}"));
        if (preview) themedhost::writeBytes(dir / "preview.png", themedhost::png({200, 40, 40, 255}, 8, 8));
        LSThemeRegistry::shared()->reload();
        return dir.string();
    }

    /// Starts the host and opens the theme centre through the host's screens.
    LSThemeCenterVC* open(HostAppearance appearance = HostAppearance::Light) {
        start(false, appearance);
        show("themes");
        return objc::as<LSThemeCenterVC>(visiblePage());
    }

    static UIView* tagged(LSThemeCenterVC* screen, NSInteger tag) { return screen->scroll()->viewWithTag(tag); }

    /// The theme card (list) or grid card of the i-th shown theme.
    static UIView* card(LSThemeCenterVC* screen, NSInteger i) { return tagged(screen, kLSCentreThemeCardTag + i); }

    /// Index of the shown theme with this id, or -1.
    static NSInteger indexOf(LSThemeCenterVC* screen, const std::string& themeId) {
        NSArray* shown = screen->filteredThemes();
        for (NSUInteger i = 0; shown && i < shown->count(); ++i) {
            if (objc::as<LSThemeInfo>(shown->objectAtIndex(i))->themeId()->str() == themeId) return NSInteger(i);
        }
        return -1;
    }

    static bool waitFor(const std::function<bool()>& condition) { return LSPlatformRunMainLoopUntil(condition, 10.0); }

    lstest::ThemeServer server;
};
