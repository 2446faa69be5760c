#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIImageView.h"

// --- ButtonPage

void LSHookButtonPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_ButtonPage_viewDidLayoutSubviews(self, cmd);
    // The resize itself asks for an active theme: without one the host's
    // icons stay exactly as the host drew them.
    if (!LSStartupReady() || !LSSettings::shared()->pluginEnabled()) return;
    LSResizeButtonImages(self->viewIfLoaded(), 0);
}

// --- ChatPageTable

namespace {

/// A chat-side table page inside the chat or the session list lays out with
/// its host; only one pushed on its own is themed here.
bool embeddedInChat(UIViewController* controller) {
    const std::string& chatWord = LSPageBackgroundWordText(LSPageBackgroundWord::ChatPage);
    const std::string& listWord = LSPageBackgroundWordText(LSPageBackgroundWord::SessionListPage);
    for (UIResponder* r = controller->nextResponder(); r; r = r->nextResponder()) {
        if (LSClassNameContains(r, chatWord) || LSClassNameContains(r, listWord)) return true;
        if (objc::as<UIViewController>(r)) return false;
    }
    return false;
}

} // namespace

void LSHookChatPageTable_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_ChatPageTable_viewDidLayoutSubviews(self, cmd);
    if (!LSStartupReady() || !LSThemingActive() || !LSSettings::shared()->themePageBgEnabled()) return;
    if (embeddedInChat(self)) return;
    Strong<UIImage> image = LSThemeImageForAlias("bg_global");
    UIView* root = self->viewIfLoaded();
    if (!image || !root) return;
    root->setBackgroundColor(UIColor::clearColor());
    root->setOpaque(false);
    for (const Strong<UIView>& s : root->subviews()) {
        if (auto* table = objc::as<UITableView>(s.get())) {
            LSMakeTransparent(table);
            UIView* current = table->backgroundView();
            if (!current || current->tag() != kLSTableBackgroundTag) {
                Strong<UIImageView> background = LSMakeStillBackgroundView(image.get(), root->bounds());
                background->setTag(kLSTableBackgroundTag);
                table->setBackgroundView(background.get());
            }
            objc::objc_setAssociatedObject(table, &lsTableDoneKey, NSNumber::numberWithBool(true),
                                           objc::AssociationPolicy::Retain);
            continue;
        }
        LSMakeTransparent(s.get());
        LSClearSearchBarWalk(s.get(), 0);
    }
}

// --- RoundCardTable

void LSHookRoundCardTable_layoutSubviews(UIView* self, SEL cmd) {
    orig_RoundCardTable_layoutSubviews(self, cmd);
    // Round-card tables keep their section headers and tall backdrops
    // clear, so that the gaps between the cards show the page.
    if (!LSStartupReady()) return;
    LSClearSectionHeaders(objc::as<UITableView>(self));
}
