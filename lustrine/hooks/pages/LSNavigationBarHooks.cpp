#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIWindow.h"

#include <initializer_list>

// --- BaseController

void LSHookBaseController_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_BaseController_traitCollectionDidChange(self, cmd, previousTraits);
    if (!LSInterfaceStyleChanged(self, previousTraits)) return;
    // The launch image follows the style; the file cache holds the other
    // appearance's pictures; the page background takes the new variant.
    LSRecordInterfaceStyle();
    LSClearImageCache();
    LSRefreshPageBackground(self);
}

// --- UIViewController: page backgrounds on the host's other pages

namespace {

constexpr CGFloat kBarContentHeight = 44;
/// The top inset of a page without a window: the status bar and the bar of
/// the phone the host is laid out for.
constexpr CGFloat kTopInsetWithoutWindow = 97;

bool nameHasChromeWord(const NSObject* object, std::initializer_list<LSPageChromeWord> words) {
    for (LSPageChromeWord w : words) {
        if (LSClassNameContains(object, LSPageChromeWordText(w))) return true;
    }
    return false;
}

/// The Moments family: the timeline pages, but for the one timeline page
/// that is a plain list.
bool isMomentsFamily(const UIViewController* controller) {
    return LSClassNameContains(controller, "TimeLine") && !nameHasChromeWord(controller, {LSPageChromeWord::MomentsException});
}

/// Pages the generic path leaves alone: containers, the list pages that lay
/// their own background, the chat and pages with backgrounds of their own.
bool eligible(UIViewController* controller) {
    if (objc::as<UINavigationController>(controller) || objc::as<UITabBarController>(controller)) return false;
    if (LSPageClassMatches(controller)) return false;
    if (Class chat = LSHostClass(LSHostRole::ChatPage); chat && objc::object_isKindOfClass(controller, chat)) return false;
    if (!controller->navigationController()) return false;
    UIView* root = controller->viewIfLoaded();
    if (!root || objc::objc_getAssociatedObject(root, &lsPageAliasKey)) return false;
    return !nameHasChromeWord(controller, {LSPageChromeWord::ExcludedA, LSPageChromeWord::ExcludedB, LSPageChromeWord::ExcludedC});
}

void markClear(UIView* view) {
    LSMakeTransparent(view);
    LSClearViewBackground(view);
}

/// A timeline page's image view: the root view's background view, else a new
/// page image view (tag 91880).
Strong<UIImageView> pageImageView(UIView* root, UIImage* image) {
    Strong<UIImageView> view = LSMakeStillBackgroundView(image, root->bounds());
    view->setTag(kLSPageImageTag);
    return view;
}

/// The top inset that keeps the first post clear of the bar: the page's own
/// safe area, else the window's with the bar's content, else the phone's.
CGFloat timelineTopInset(UIViewController* controller) {
    UIView* root = controller->view();
    CGFloat top = root->safeAreaInsets().top;
    if (top >= kBarContentHeight) return top;
    UIWindow* window = root->window();
    return window ? window->safeAreaInsets().top + kBarContentHeight : kTopInsetWithoutWindow;
}

void applyMomentsBackground(UIViewController* controller) {
    if (!LSSettings::shared()->themeMomentsBgEnabled()) return;
    Strong<UIImage> image = LSThemeImageForAlias("bg_moments");
    if (!image) image = LSThemeImageForAlias("bg_global");
    if (!image) return;
    UIView* root = controller->view();
    // Marked first: whatever follows, the appear hook is done with the page.
    objc::objc_setAssociatedObject(root, &lsPageAliasKey, NSStr("bg_moments"), objc::AssociationPolicy::Retain);

    UITableView* table = LSFindTableView(controller);
    if (!table) table = LSFindFirstTableWalk(root, 0);
    controller->setEdgesForExtendedLayout(UIRectEdgeAll);
    controller->setExtendedLayoutIncludesOpaqueBars(true);

    if (!table) {
        for (const Strong<UIView>& s : root->subviews()) {
            if (!objc::as<UIScrollView>(s.get())) continue;
            s->setBackgroundColor(UIColor::clearColor());
            s->setOpaque(false);
            root->insertSubview(pageImageView(root, image.get()), 0);
            break;
        }
        LSClearPageChromeLater(controller);
        return;
    }

    table->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentAutomatic);
    const CGFloat top = timelineTopInset(controller);
    const UIEdgeInsets inset = table->contentInset();
    if (inset.top < top) {
        const UIEdgeInsets raised = UIEdgeInsetsMake(top, inset.left, inset.bottom, inset.right);
        table->setContentInset(raised);
        table->setScrollIndicatorInsets(raised);
    }

    auto* tableBackground = objc::as<UIImageView>(table->backgroundView());
    if (tableBackground && tableBackground->tag() == kLSPageImageTag) tableBackground->setImage(image.get());
    else table->setBackgroundView(pageImageView(root, image.get()));
    LSMakeTransparent(table);
    table->setSeparatorColor(UIColor::colorWithWhite(0.5, 0.2));
    objc::objc_setAssociatedObject(table, &lsTableDoneKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
    objc::objc_setAssociatedObject(table, &lsTimelineTableKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);

    UIView* footer = table->tableFooterView();
    if (!footer || footer->tag() != kLSEmptyFooterTag) {
        Strong<UIView> empty = UIView::make(CGRectZero);
        empty->setTag(kLSEmptyFooterTag);
        empty->setBackgroundColor(UIColor::clearColor());
        table->setTableFooterView(empty.get());
    }

    LSClearTableSubviews(root, table, 0);
    markClear(root);
    auto* rootBackground = objc::as<UIImageView>(objc::objc_getAssociatedObject(root, &lsBackgroundViewKey));
    if (!rootBackground) {
        Strong<UIImageView> made = pageImageView(root, image.get());
        root->insertSubview(made.get(), 0);
        objc::objc_setAssociatedObject(root, &lsBackgroundViewKey, made.get(), objc::AssociationPolicy::Retain);
        rootBackground = made.get();
    }
    rootBackground->setImage(image.get());

    for (const Strong<UIView>& s : root->subviews()) {
        if (s->tag() == kLSPageImageTag || objc::as<UITableView>(s.get())) continue;
        markClear(s.get());
    }
    for (const Strong<UIView>& s : table->subviews()) {
        if (objc::as<UITableViewCell>(s.get()) || LSClassNameOf(s.get()) == "_UIScrollViewScrollIndicator") continue;
        markClear(s.get());
        for (const Strong<UIView>& child : s->subviews()) markClear(child.get());
    }
    LSClearPageChromeLater(controller);
}

} // namespace

void LSHookUIViewController_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_UIViewController_viewWillAppear(self, cmd, animated);
    if (!LSThemingActive()) return;
    LSSettings* settings = LSSettings::shared();
    if (settings->themePageBgEnabled() && nameHasChromeWord(self, {LSPageChromeWord::TablePageA, LSPageChromeWord::TablePageB}))
        LSApplyTablePageBackground(self);
    if (!eligible(self)) return;
    if (isMomentsFamily(self)) {
        applyMomentsBackground(self);
        return;
    }
    if (settings->themePageBgEnabled() && LSFindTableView(self)) LSApplyPageBackground(self, "bg_global");
}

void LSHookUIViewController_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_UIViewController_traitCollectionDidChange(self, cmd, previousTraits);
    if (!LSStartupReady() || !LSInterfaceStyleChanged(self, previousTraits)) return;
    UIView* root = self->viewIfLoaded();
    auto* alias = root ? objc::as<NSString>(objc::objc_getAssociatedObject(root, &lsPageAliasKey)) : nullptr;
    if (!alias || alias->view() != "bg_moments") return;
    LSClearImageCache();
    Strong<UIImage> image = LSThemeImageForAlias("bg_moments");
    if (!image) image = LSThemeImageForAlias("bg_global");
    if (!image) return;
    if (UITableView* table = LSFindTableView(self)) {
        auto* background = objc::as<UIImageView>(table->backgroundView());
        if (background && background->tag() == kLSPageImageTag) background->setImage(image.get());
    }
    LSSetTaggedBackgroundImageWalk(root, image.get(), 0);
}
