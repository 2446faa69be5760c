// The "主题中心" tab of the theme centre. This build shows the tab's loading
// and empty states only: a spinner while the first load runs, then the
// empty card, whose line says "无匹配结果" under a search. The server's list
// is still loaded, filtered and refreshed by the screen, and the accessory
// lists are fetched and cached, so the cards of the list have their data
// when they are drawn.

#include "lustrine/core/LSPreviewLoader.h"
#include "lustrine/themecenter/LSThemeAPIClient.h"
#include "lustrine/themecenter/LSThemeCenterTexts.h"
#include "lustrine/themecenter/LSThemeCenterVC.h"
#include "lustrine/themecenter/LSThemeCenterViews.h"
#include "lustrine/ui/LSGlassCard.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIActivityIndicatorView.h"

using namespace lscentre;

namespace {

CGFloat Server_buildThemeCenterTab(LSThemeCenterVC* self, SEL, CGFloat y, CGFloat W, CGFloat M, CGFloat cw, UIColor*,
                                   UIColor*, UIColor* t4) {
    UIScrollView* scroll = self->scroll();
    if (self->m_onlineLoading) {
        Strong<UIActivityIndicatorView> spinner = UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyleMedium);
        spinner->setTag(kLSCentreServerSpinnerTag);
        spinner->setCenter(CGPointMake(W / 2, y + 40));
        spinner->startAnimating();
        scroll->addSubview(spinner.get());
        return y + 80;
    }
    Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
    card->setTag(kLSCentreServerEmptyTag);
    card->setFrame(CGRectMake(M, y, cw, 100));
    card->layer()->setCornerRadius(16);
    card->addSubview(label(CGRectMake(0, 20, cw, 30),
                           self->m_onlineSearchText.empty() ? kLSCentreServerEmpty : kLSCentreNoMatch, font(14), t4,
                           NSTextAlignmentCenter));
    scroll->addSubview(card.get());
    return y + 110;
}

void Server_loadAccessoriesForThemeId(LSThemeCenterVC* self, SEL, NSString* themeId) {
    const std::string id = themeId ? themeId->str() : std::string();
    if (id.empty() || self->m_accessoriesLoading.count(id)) return;
    self->m_accessoriesLoading.insert(id);
    Weak<LSThemeCenterVC> weak(self);
    LSThemeAPIClient::shared()->fetchAccessoriesForThemeId(id, [weak, id](NSArray* items, NSError*) {
        // The previews are warmed from the client's queue; the state waits
        // for the main queue.
        Strong<NSArray> list(items);
        for (NSUInteger i = 0; list && i < list->count(); ++i) {
            const std::string url = NSTyped::stringValueFor(NSTyped::dictAt(list.get(), i), "preview_url", "");
            if (!url.empty()) LSLoadPreviewImage(url, [](UIImage*) {});
        }
        dispatch_async(dispatch_get_main_queue(), [weak, id, list] {
            Strong<LSThemeCenterVC> screen = weak.lock();
            if (!screen) return;
            screen->m_accessoriesLoading.erase(id);
            // A failed load is remembered as none, and not tried again while the screen lives.
            Strong<NSArray> kept = list ? list : NSArray::array();
            screen->m_accessoriesCache->setObject(kept.get(), id);
            screen->scheduleCoalescedRebuild();
        });
    });
}

} // namespace

void LSThemeCenterRegisterServerTab(Class cls) {
    objc::class_addMethod(cls, SEL_("buildThemeCenterTab:W:M:cW:t1:t2:t4:"), &Server_buildThemeCenterTab);
    objc::class_addMethod(cls, SEL_("loadAccessoriesForThemeId:"), &Server_loadAccessoriesForThemeId);
}
