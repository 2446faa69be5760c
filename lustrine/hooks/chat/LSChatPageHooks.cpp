#include "lustrine/hooks/chat/LSChatPageHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeConfig.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/chat/LSChatPinBar.h"
#include "lustrine/hooks/chat/LSChatRowCounts.h"
#include "lustrine/hooks/loader/LSChatPinNames.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSHooks.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSLiquidBar.h"
#include "lustrine/hooks/loader/LSMessageCellNames.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/ui/LSGIFView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/quartzcore/CATransaction.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

const char lsChatBackgroundKey = 0;
const char lsInputBarColorKey = 0;
const char lsPinTipsImageKey = 0;

namespace {

/// Tag of the navigation bar's own theme image view, which the bar clearing
/// leaves alone.
constexpr NSInteger kNavBarImageTag = 91702;

Strong<NSString> g_currentChatUserName;
bool g_currentChatIsGroup = false;

/// The host's value for a stored key; nil when the object has no such key.
Strong<NSObject> hostValue(const NSObject* object, LSChatHostName key) {
    if (!object) return nullptr;
    try {
        return object->valueForKey(LSChatHostNameText(key));
    } catch (const NSException&) {
        return nullptr;
    }
}

/// Clear colour on the view and its layer; its opacity stays as it is.
void clearFill(UIView* view) {
    view->setBackgroundColor(UIColor::clearColor());
    view->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
}

/// A resizable copy that stretches only the middle row, so the image keeps
/// its top and bottom edges at any height.
Strong<UIImage> stretchedRow(UIImage* image) {
    const CGFloat h = image->size().height;
    const CGFloat top = std::floor(h / 2);
    return image->resizableImageWithCapInsets(UIEdgeInsetsMake(top, 0, h - top - 1, 0), UIImageResizingModeStretch);
}

/// Runs the body of a change of many layers without implicit animations.
class ActionlessTransaction {
public:
    ActionlessTransaction() {
        CATransaction::begin();
        CATransaction::setDisableActions(true);
    }
    ~ActionlessTransaction() { CATransaction::commit(); }
    ActionlessTransaction(const ActionlessTransaction&) = delete;
    ActionlessTransaction& operator=(const ActionlessTransaction&) = delete;
};

void sendToController(UIViewController* controller, const char* selector) {
    objc::send<void>(controller, objc::sel_registerName(selector));
}

/// Whether a controller that was held weakly is still on screen.
bool isOnScreen(UIViewController* controller) {
    return controller && controller->isViewLoaded() && controller->view()->window();
}

// --- chat background

enum class Next { InputBar, Stop };

/// Whether the host's wallpaper view shows a picture the user chose. The
/// host's wallpaper may show the theme's own chat background instead (the
/// wallpaper hook of the chat background manager lays it there): such a view
/// is marked, or shows the very image the theme answers right now, and is
/// then marked so that a later pass, after the appearance changed, still
/// knows it.
bool showsUserWallpaper(UIImageView* view) {
    UIImage* shown = view->image();
    if (!shown || LSIsThemedWallpaper(view)) return false;
    bool theme = shown == LSChatBackgroundImage();
    if (!theme) {
        Strong<NSString> path = LSChatBackgroundGIFPath();
        theme = path && shown == LSCachedImageAtPath(path);
    }
    if (theme) LSMarkThemedWallpaper(view);
    return !theme;
}

/// Lays the theme background of `alias` behind the chat. Stop when the
/// background cannot be made: the input bar then keeps the host's look too.
Next applyChatBackground(UIViewController* self, const char* alias) {
    UIView* root = self->view();
    UIView* current = objc::as<UIView>(objc::objc_getAssociatedObject(self, &lsChatBackgroundKey));

    // The user's own wallpaper for this chat wins over the theme.
    Strong<NSObject> wallpaper = hostValue(self, LSChatHostName::WallpaperView);
    if (auto* own = objc::as<UIImageView>(wallpaper.get()); own && showsUserWallpaper(own)) {
        own->setHidden(false);
        own->setAlpha(1);
        if (current) current->setHidden(true);
        return Next::InputBar;
    }
    if (auto* hostView = objc::as<UIView>(wallpaper.get())) {
        hostView->setHidden(true);
        hostView->setAlpha(0);
    }

    Strong<UIView> background(current);
    if (LSThemeAliasIsGIF(alias)) {
        // A GIF view that still plays what the alias names is kept; after an
        // appearance or theme change it plays the other variant's frames and
        // is replaced.
        if (auto* gif = objc::as<LSGIFView>(current); gif && LSGIFViewPlaysAlias(gif, alias)) {
            gif->setFrame(root->bounds());
            if (!gif->isAnimating()) gif->startAnimating();
        } else {
            if (current) current->removeFromSuperview();
            Strong<LSGIFView> made = LSMakeGIFBackgroundView(alias, root->bounds());
            if (!made) return Next::Stop;
            background = made;
            objc::objc_setAssociatedObject(self, &lsChatBackgroundKey, made.get(), objc::AssociationPolicy::Retain);
        }
    } else {
        Strong<UIImage> image = LSChatBackgroundStillImage();
        if (!image) return Next::Stop;
        auto* still = objc::as<UIImageView>(current);
        if (!still || objc::as<LSGIFView>(current)) {
            if (current) current->removeFromSuperview();
            Strong<UIImageView> made = LSMakeStillBackgroundView(nullptr, root->bounds());
            objc::objc_setAssociatedObject(self, &lsChatBackgroundKey, made.get(), objc::AssociationPolicy::Retain);
            still = made.get();
            background = made;
        }
        still->setImage(image.get());
    }

    // A background hidden for the user's wallpaper comes back once that
    // wallpaper is gone.
    background->setHidden(false);
    background->setFrame(root->bounds());
    if (background->superview() != root) root->insertSubview(background.get(), 0);
    root->sendSubviewToBack(background.get());
    if (auto table = objc::as<UITableView>(hostValue(self, LSChatHostName::MessageTable))) {
        table->setBackgroundColor(UIColor::clearColor());
        table->setOpaque(false);
    }
    return Next::InputBar;
}

void applyInputBar(UIViewController* self) {
    if (!LSSettings::shared()->themeChatBgEnabled()) return;
    Strong<NSObject> barObject = hostValue(self, LSChatHostName::InputToolView);
    auto* bar = objc::as<UIView>(barObject.get());
    if (!bar) return;
    ActionlessTransaction transaction;
    try {
        Strong<UIImage> barImage = LSThemeImageForAlias("input_bar");
        Strong<NSObject> toolObject = hostValue(bar, LSChatHostName::ToolView);
        auto* tool = objc::as<UIView>(toolObject.get());
        if (barImage && tool) {
            Strong<UIImage> stretched = stretchedRow(barImage.get());
            const std::vector<Strong<UIView>> rows = tool->subviews();
            for (const Strong<UIView>& v : rows) {
                if (objc::as<UIVisualEffectView>(v.get())) {
                    v->setHidden(true);
                } else if (auto* iv = objc::as<UIImageView>(v.get()); iv && iv->frame().size.width > 100) {
                    iv->setImage(stretched.get());
                    iv->setContentMode(UIViewContentModeScaleToFill);
                }
            }
        }

        Strong<UIColor> colour = LSInputBarColor();
        const std::string skipWord = LSChatHostNameText(LSChatHostName::InputSkipWord);
        const std::vector<Strong<UIView>> parts = bar->subviews();
        for (const Strong<UIView>& v : parts) {
            // The send button and the big buttons keep their own look.
            if (LSClassNameContains(v.get(), "Send") || LSClassNameContains(v.get(), skipWord)) continue;
            if (objc::as<UIButton>(v.get()) && v->frame().size.height > 80) continue;
            v->layer()->setBackgroundColor(colour->CGColor());
        }

        if (tool) {
            clearFill(tool);
            tool->setClipsToBounds(true);
            auto* colourView = objc::as<UIView>(objc::objc_getAssociatedObject(tool, &lsInputBarColorKey));
            if (!colourView) {
                Strong<UIView> made = UIView::make();
                made->setUserInteractionEnabled(false);
                tool->insertSubview(made.get(), 0);
                objc::objc_setAssociatedObject(tool, &lsInputBarColorKey, made.get(), objc::AssociationPolicy::Retain);
                colourView = made.get();
            }
            // The colour starts 10 points down, under the bar image's top edge.
            const CGRect tb = tool->bounds();
            colourView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            colourView->setFrame(CGRectMake(0, 10, tb.size.width, std::max<CGFloat>(tb.size.height - 10, 0)));
            colourView->setBackgroundColor(colour.get());
            LSHideBarSeparators(tool, 0);
        }

        if (Strong<UIImage> textImage = LSThemeImageForAlias("input_text")) {
            Strong<NSObject> field = hostValue(bar, LSChatHostName::TextView);
            SEL setter = SEL_("setBackgroundImage:");
            if (field && objc::respondsToSelector(field.get(), setter))
                objc::send<void>(field.get(), setter, stretchedRow(textImage.get()));
        }
    } catch (const NSException&) {
        // A host view that does not take the skin keeps the host's look.
    }
}

// --- chat navigation bar

void clearHeaderViews(UIViewController* self) {
    const std::string headerWord = LSChatHostNameText(LSChatHostName::HeaderWord);
    const std::vector<Strong<UIView>> children = self->view()->subviews();
    for (const Strong<UIView>& v : children) {
        const CGRect f = v->frame();
        if (!LSClassNameContains(v.get(), headerWord) || f.size.height <= 50 || f.origin.y != 0) continue;
        LSMakeTransparent(v.get());
        const std::vector<Strong<UIView>> inner = v->subviews();
        for (const Strong<UIView>& s : inner) {
            LSMakeTransparent(s.get());
            if (objc::as<UIVisualEffectView>(s.get())) {
                s->setAlpha(0);
                s->setHidden(true);
            }
        }
    }
}

void clearNavigationBar(UIViewController* self) {
    UINavigationController* navigation = self->navigationController();
    UIView* nav = navigation ? navigation->navigationBar() : nullptr;
    if (!nav) return;
    LSMakeTransparent(nav);
    const std::string contentWord = LSChatHostNameText(LSChatHostName::NavContentWord);
    const std::string buttonWord = LSChatHostNameText(LSChatHostName::NavButtonWord);
    const std::string backgroundWord = LSChatHostNameText(LSChatHostName::NavBackgroundWord);
    const std::vector<Strong<UIView>> children = nav->subviews();
    for (const Strong<UIView>& v : children) {
        // The title and the buttons stay as the host draws them.
        if (LSClassNameContains(v.get(), contentWord) || LSClassNameContains(v.get(), buttonWord)) continue;
        LSMakeTransparent(v.get());
        if (LSClassNameContains(v.get(), backgroundWord)) {
            const std::vector<Strong<UIView>> layers = v->subviews();
            for (const Strong<UIView>& s : layers) {
                if (objc::as<UIVisualEffectView>(s.get())) {
                    s->setHidden(true);
                    s->setAlpha(0);
                } else if (objc::as<UIImageView>(s.get()) && s->tag() != kNavBarImageTag) {
                    LSMakeTransparent(s.get());
                }
            }
        }
        if (LSClassNameOf(v.get()) == "UIView" && v->frame().size.height > 50) v->setAlpha(0);
    }
}

// --- pinned tips

/// The card of the pinned-tips view inside one plain container, or nil.
UIView* pinnedCardIn(UIView* container) {
    for (const Strong<UIView>& v : container->subviews()) {
        if (!LSClassNameContains(v.get(), "Tips") || v->subviews().empty()) continue;
        UIView* first = v->subviews().front().get();
        if (first->frame().size.width >= 200) return first;
    }
    return nullptr;
}

void skinPinnedCard(UIView* card, UIImage* image) {
    clearFill(card);
    for (const Strong<UIView>& v : card->subviews())
        if (LSClassNameOf(v.get()) == "UIView") clearFill(v.get());
    auto* imageView = objc::as<UIImageView>(objc::objc_getAssociatedObject(card, &lsPinTipsImageKey));
    if (!imageView) {
        Strong<UIImageView> made = UIView::make<UIImageView>(card->bounds());
        made->setContentMode(UIViewContentModeScaleToFill);
        made->setClipsToBounds(true);
        made->layer()->setCornerRadius(card->layer()->cornerRadius());
        made->layer()->setMasksToBounds(true);
        made->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        made->setUserInteractionEnabled(false);
        card->insertSubview(made.get(), 0);
        objc::objc_setAssociatedObject(card, &lsPinTipsImageKey, made.get(), objc::AssociationPolicy::Retain);
        imageView = made.get();
    }
    imageView->setImage(image);
    imageView->setFrame(card->bounds());
}

} // namespace

NSString* LSCurrentChatUserName() { return g_currentChatUserName.get(); }

BOOL LSCurrentChatIsGroup() { return g_currentChatIsGroup; }

// --- ChatTopTips

void LSHookChatTopTips_layoutSubviews(UIView* self, SEL cmd) {
    orig_ChatTopTips_layoutSubviews(self, cmd);
    // The strip under the bar may be laid out before the header bar: its
    // height is not the bar's.
    LSApplyChatNavBarBackground(self, NO);
    if (!LSThemingActive()) return;
    // The strip shows the chat's background through it, not a bar image.
    const std::vector<Strong<UIView>> children = self->subviews();
    for (const Strong<UIView>& v : children) {
        if (v->tag() == kLSChatBarImageTag || objc::as<UIImageView>(v.get())) v->setHidden(true);
    }
    if (!LSSettings::shared()->themeChatBgEnabled()) return;
    Strong<UIImage> image = LSThemeImageForAlias("chat_pin_bg");
    if (!image) return;
    for (const Strong<UIView>& v : children) {
        if (LSClassNameOf(v.get()) != "UIView") continue;
        if (UIView* card = pinnedCardIn(v.get())) skinPinnedCard(card, image.get());
    }
}

// --- ChatHeaderBar

void LSHookChatHeaderBar_layoutSubviews(UIView* self, SEL cmd) {
    orig_ChatHeaderBar_layoutSubviews(self, cmd);
    LSApplyChatNavBarBackground(self);
}

// --- ChatHeaderBar2

// The second header line (a group's notice) keeps the host's look: the theme
// has no picture for it, and the chat's background shows around it as is.
void LSHookChatHeaderBar2_layoutSubviews(UIView* self, SEL cmd) { orig_ChatHeaderBar2_layoutSubviews(self, cmd); }

// --- ChatPage

Strong<NSObject>
LSHookChatPage_mmNavigationController_animationControllerForOperation_fromViewController_toViewController(
    UIViewController* self, SEL cmd, id navigationController, NSInteger operation, id fromController, id toController) {
    Strong<NSObject> animator =
        orig_ChatPage_mmNavigationController_animationControllerForOperation_fromViewController_toViewController(
            self, cmd, navigationController, operation, fromController, toController);
    if (!LSThemingActive() || !LSSettings::shared()->themeTabBarEnabled() || !LSThemeHasAlias("bar_tab")) return animator;
    // The host's own transition redraws the tab bar without the theme; only
    // a pop the user drags keeps it, everything else uses the system one.
    UINavigationController* nav = self->navigationController();
    UIGestureRecognizer* pop = nav ? nav->interactivePopGestureRecognizer() : nullptr;
    if (pop && pop->state() == UIGestureRecognizerStateBegan) return animator;
    return nullptr;
}

void LSHookChatPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ChatPage_viewWillAppear(self, cmd, animated);
    LSApplyLiquidNavigationBar(self);
    LSApplyLiquidInputBar(self);
}

void LSHookChatPage_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_ChatPage_viewDidLoad(self, cmd);
    LSResetSectionRowCounts();
    sendToController(self, "lsApplyChatBackground");
    sendToController(self, "lsBuildPinBar");

    g_currentChatUserName = nullptr;
    g_currentChatIsGroup = false;
    try {
        SEL getContact = objc::sel_registerName(LSChatHostNameText(LSChatHostName::GetContact).c_str());
        Strong<NSObject> contact = objc::respondsToSelector(self, getContact) ? objc::sendBoxed(self, getContact, {}) : nullptr;
        if (contact) {
            Strong<NSString> user = objc::as<NSString>(hostValue(contact.get(), LSChatHostName::UserName));
            g_currentChatUserName = user ? user : NSStr("");
            g_currentChatIsGroup = g_currentChatUserName->hasSuffix("@chatroom");
        }
    } catch (const NSException&) {
        g_currentChatUserName = nullptr;
        g_currentChatIsGroup = false;
    }
    // Set after the pin bar, so that it takes the title's place when both are on.
    LSApplyChatAvatarHeader(self);
}

void LSHookChatPage_reloadBackgroundView(UIViewController* self, SEL cmd) {
    orig_ChatPage_reloadBackgroundView(self, cmd);
    sendToController(self, "lsApplyChatBackground");
}

void LSHookChatPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ChatPage_viewDidAppear(self, cmd, animated);
    sendToController(self, "lsApplyChatBackground");
    sendToController(self, "lsApplyChatNavBar");
    sendToController(self, "lsApplyUnreadTipsColors");
    LSApplyLiquidNavigationBar(self);
    LSApplyLiquidInputBar(self);
    // The host lays its bars once more right after the push; run again
    // after it.
    Weak<UIViewController> weak(self);
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC / 10), dispatch_get_main_queue(), [weak] {
        Strong<UIViewController> controller = weak.lock();
        if (!isOnScreen(controller.get())) return;
        sendToController(controller.get(), "lsApplyChatNavBar");
        LSApplyLiquidNavigationBar(controller.get());
        LSApplyLiquidInputBar(controller.get());
    });
}

void LSHookChatPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_ChatPage_viewDidLayoutSubviews(self, cmd);
    LSApplyLiquidInputBar(self);
    Weak<UIViewController> weak(self);
    dispatch_async(dispatch_get_main_queue(), [weak] {
        Strong<UIViewController> controller = weak.lock();
        if (isOnScreen(controller.get())) LSApplyLiquidInputBar(controller.get());
    });
}

void LSHookChatPage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_ChatPage_traitCollectionDidChange(self, cmd, previousTraits);
    if (LSInterfaceStyleChanged(self, previousTraits)) sendToController(self, "lsApplyChatBackground");
}

void LSHookChatPage_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ChatPage_viewWillDisappear(self, cmd, animated);
    // The glass bar's avatar and backdrop belong to this chat only.
    if (UINavigationController* nav = self->navigationController()) {
        if (UIView* container = nav->viewIfLoaded()) {
            const std::vector<Strong<UIView>> children = container->subviews();
            for (const Strong<UIView>& v : children) {
                if (v->tag() == kLSLiquidAvatarContainerTag || v->tag() == kLSLiquidBackdropTag) v->removeFromSuperview();
            }
        }
    }
    if (!LSThemingActive() || !LSSettings::shared()->themeTabBarEnabled()) return;
    UITabBarController* tabs = self->tabBarController();
    UITabBar* tabBar = tabs ? tabs->tabBar() : nullptr;
    if (!tabBar) return;
    // The tab bar comes back into sight: give it the theme before it shows.
    ActionlessTransaction transaction;
    for (const char* selector : {"lsApplyTabBarBackground", "addCustomBackground"}) {
        SEL sel = objc::sel_registerName(selector);
        if (objc::respondsToSelector(tabBar, sel)) objc::send<void>(tabBar, sel);
    }
}

NSInteger
LSHookChatPage_tableView_numberOfRowsInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    const NSInteger rows = orig_ChatPage_tableView_numberOfRowsInSection(self, cmd, tableView, section);
    LSRecordSectionRows(section, rows);
    return rows;
}

namespace {

/// The message of a chat table section, through the controller's list.
NSObject* messageInSection(UIViewController* controller, NSInteger section) {
    Strong<NSArray> list = objc::as<NSArray>(controller->valueForKey(LSChatHostNameText(LSChatHostName::MessageList)));
    if (!list || section < 0 || NSUInteger(section) >= list->count()) return nullptr;
    return list->objectAtIndex(NSUInteger(section));
}

} // namespace

CGFloat LSHookChatPage_tableView_heightForRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id indexPath) {
    const CGFloat h = orig_ChatPage_tableView_heightForRowAtIndexPath(self, cmd, tableView, indexPath);
    LSSettings* settings = LSSettings::shared();
    auto* path = objc::as<NSIndexPath>(indexPath);
    if (!LSStartupReady() || !settings->pluginEnabled() || !path) return h;
    const NSInteger section = path->section(), row = path->row();
    // Room for a time label below the last bubble of a run.
    CGFloat e = 0;
    const NSInteger position = settings->msgTimePosition();
    if (settings->msgTimeEnabled() && (position == 2 || position == 5 || position == 6)) {
        try {
            const NSInteger recorded = LSRecordedRowsInSection(section);
            const NSInteger last = recorded > 0 ? recorded - 1 : 0;
            if (row == last) {
                if (Strong<NSString> key = LSMessageSideKey(messageInSection(self, section))) {
                    Strong<NSString> next = LSMessageSideKey(messageInSection(self, section + 1));
                    if (settings->msgTimeShowAll() || !next || next->view() != key->view())
                        e = std::round(CGFloat(settings->msgTimeFontSize()) * 1.3);
                }
            }
        } catch (const NSException&) {
            e = 0;
        }
    }
    if (row != 0 || !settings->bubbleFlatLayoutEnabled()) return h + e;
    try {
        NSObject* message = messageInSection(self, section);
        Class messageClass = objc::objc_getClass(LSMessageCellNameText(LSMessageCellName::MessageClass).c_str());
        if (!message || (messageClass && objc::object_getClass(message) != messageClass)) return h + e;
        Strong<NSString> key = LSMessageSideKey(message);
        if (!key) return h + e;
        const bool sender = objc::respondsToSelector(message, SEL_("isSender")) && objc::send<bool>(message, SEL_("isSender"));
        Strong<NSString> previous = section >= 1 ? LSMessageSideKey(messageInSection(self, section - 1)) : nullptr;
        const bool same = previous && previous->view() == key->view();
        bool group = key->view().ends_with("@chatroom");
        if (!group) {
            try {
                if (objc::respondsToSelector(self, SEL_("GetContact"))) {
                    if (auto* contact = objc::send<NSObject*>(self, SEL_("GetContact"))) {
                        auto user = objc::as<NSString>(contact->valueForKey(LSChatHostNameText(LSChatHostName::UserName)));
                        group = user && user->view().ends_with("@chatroom");
                    }
                }
            } catch (const NSException&) {
                group = false;
            }
        }
        const CGFloat base = !sender && group ? h - 13 : h;
        const NSInteger size = settings->flatAvatarSize();
        const CGFloat a = size >= 28 && size <= 80 ? CGFloat(size) : 40;
        const CGFloat g = settings->flatAvatarBubbleGap(), b = settings->bubbleFlatCellBonus();
        if (!LSCachedRowHeight(section)) return same ? std::max<CGFloat>(base + b - 15 + e, 30) : base + b + a + g - 9 + e;
        return same ? std::max<CGFloat>(base - 9 + e, 30) : base + a + g - 3 + e;
    } catch (const NSException&) {
        return h + e;
    }
}

void LSAddedChatPage_lsApplyChatBackground(UIViewController* self, SEL /*cmd*/) {
    if (!self || !LSThemingActive() || !LSSettings::shared()->themeChatBgEnabled()) return;
    const char* alias = nullptr;
    for (const char* candidate : {"bg_chat", "bg_global"}) {
        if (LSThemeAliasIsGIF(candidate) || LSThemeImageForAlias(candidate)) {
            alias = candidate;
            break;
        }
    }
    // Without a chat or global background the chat keeps the host's look,
    // the input bar included.
    if (!alias) return;
    try {
        if (applyChatBackground(self, alias) == Next::Stop) return;
    } catch (const NSException&) {
        // A host view that raised skips the background; the bar still follows.
    }
    applyInputBar(self);
}

void LSAddedChatPage_lsApplyChatNavBar(UIViewController* self, SEL /*cmd*/) {
    if (!self || !LSThemingActive() || !LSSettings::shared()->themeNavBarEnabled()) return;
    if (!LSThemeImageForAlias("bar_nav_chat") && !LSThemeImageForAlias("bar_nav")) return;
    clearHeaderViews(self);
    clearNavigationBar(self);
}

void LSAddedChatPage_lsBuildPinBar(UIViewController* self, SEL /*cmd*/) { LSBuildPinBar(self); }

void LSAddedChatPage_lsPinBarButtonTapped(UIViewController* self, SEL /*cmd*/, id button) { LSOpenPinnedChat(self, button); }

// --- unread tips

void LSHookChatPage_showReceiveMsgTips(UIViewController* self, SEL cmd) {
    orig_ChatPage_showReceiveMsgTips(self, cmd);
    // The host builds or shows its tip now and colours it in its own pass;
    // the theme's colours come just after that.
    Weak<UIViewController> weak(self);
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC / 20), dispatch_get_main_queue(), [weak] {
        if (Strong<UIViewController> controller = weak.lock()) sendToController(controller.get(), "lsApplyUnreadTipsColors");
    });
}

namespace {

bool isTipsView(const UIView* view) {
    if (LSClassNameContains(view, "tipsBar")) return true;
    for (LSChatPinHostName word : {LSChatPinHostName::TipsWordA, LSChatPinHostName::TipsWordB, LSChatPinHostName::TipsWordC}) {
        if (LSClassNameContains(view, LSChatPinHostNameText(word))) return true;
    }
    return false;
}

void colourTipsText(UIView* view, UIColor* text) {
    if (!text) return;
    if (auto* label = objc::as<UILabel>(view)) label->setTextColor(text);
    else if (auto* button = objc::as<UIButton>(view)) button->setTitleColor(text, UIControlStateNormal);
}

} // namespace

void LSAddedChatPage_lsApplyUnreadTipsColors(UIViewController* self, SEL /*cmd*/) {
    if (!self || !LSThemingActive() || !self->isViewLoaded()) return;
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    if (!config) return;
    Strong<UIColor> text = LSColorForAppearance(config->unreadTipTextColor(), config->unreadTipTextColorDark());
    Strong<UIColor> background = LSColorForAppearance(config->unreadTipBgColor(), config->unreadTipBgColorDark());
    if (!text && !background) return;
    const std::vector<Strong<UIView>> children = self->view()->subviews();
    for (const Strong<UIView>& tips : children) {
        if (!isTipsView(tips.get())) continue;
        if (background) tips->setBackgroundColor(background.get());
        for (const Strong<UIView>& part : tips->subviews()) {
            colourTipsText(part.get(), text.get());
            // A label inside a part (the text beside an arrow) as well.
            if (!text) continue;
            for (const Strong<UIView>& inner : part->subviews()) {
                if (auto* label = objc::as<UILabel>(inner.get())) label->setTextColor(text.get());
            }
        }
    }
}
