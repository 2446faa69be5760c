#include "lustrine/hooks/chat/LSBubbleHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSHooks.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/hooks/pages/LSMessageCellHooks.h"
#include "lustrine/hooks/pages/LSWeUIColors.h"
#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UITraitCollection.h"

#include <optional>
#include <string>

namespace {

/// The object in a host instance variable, or nil when the object's class
/// has no such variable.
NSObject* hostIvarValue(NSObject* object, const std::string& name) {
    if (!object) return nullptr;
    const objc::Ivar* ivar = objc::class_getInstanceVariable(objc::object_getClass(object), name.c_str());
    return ivar ? objc::object_getIvar(object, ivar) : nullptr;
}

/// The side of the message a voice view plays: the first view up the
/// superview chain that holds a message answering isSender decides. Without
/// one the message counts as received.
bool voiceViewIsSender(UIView* view) {
    static const SEL s_isSender = objc::sel_registerName("isSender");
    const std::string ivarName = LSBubbleHostNameText(LSBubbleHostName::MessageIvar);
    try {
        for (UIView* v = view->superview(); v; v = v->superview()) {
            NSObject* message = hostIvarValue(v, ivarName);
            if (!message || !objc::respondsToSelector(message, s_isSender)) continue;
            return objc::send<BOOL>(message, s_isSender);
        }
    } catch (const NSException&) {
        // A host that stores something else there reads as a received message.
    }
    return false;
}

Strong<UIImage> inOriginalRendering(Strong<UIImage> image) {
    return image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
}

UIImageView* voiceFrameView(UIView* view, const char* selector) {
    const SEL sel = objc::sel_registerName(selector);
    if (!objc::respondsToSelector(view, sel)) return nullptr;
    return dynamic_cast<UIImageView*>(objc::send<NSObject*>(view, sel));
}

/// The name of the bubble a provider draws; nil when it holds none, or when
/// reading it raises.
NSString* providerBubbleName(NSObject* provider) {
    try {
        return dynamic_cast<NSString*>(hostIvarValue(provider, LSBubbleHostNameText(LSBubbleHostName::BubbleNameIvar)));
    } catch (const NSException&) {
        return nullptr;
    }
}

/// The side a bubble provider draws, from the bubble name it holds: YES for
/// the host's sent bubble, NO for its received one, none for any other.
std::optional<bool> providerSide(NSObject* provider) {
    NSString* name = providerBubbleName(provider);
    if (!name) return std::nullopt;
    if (name->view() == LSBubbleHostNameText(LSBubbleHostName::SenderBubble)) return true;
    if (name->view() == LSBubbleHostNameText(LSBubbleHostName::ReceiverBubble)) return false;
    return std::nullopt;
}

bool providerDrawsReceiver(NSObject* provider) {
    NSString* name = providerBubbleName(provider);
    return name && name->view().find("Receiver") != std::string_view::npos;
}

/// `value` modulo `n` in 0 ..< n, also for a negative value.
NSInteger nonNegativeModulo(NSInteger value, NSInteger n) {
    const NSInteger r = value % n;
    return r < 0 ? r + n : r;
}

} // namespace

NSInteger LSBubbleVariantIndex(NSInteger mode, NSInteger index, NSInteger count, NSStringArg order) {
    if (count <= 0) return 0;
    switch (mode) {
    case 1: return nonNegativeModulo(index, count);
    case 2: {
        // Multiplicative hashing: neighbouring messages scatter over the
        // variants, and a message keeps its variant at every layout.
        const uint64_t hashed = static_cast<uint64_t>(index) * 2654435761ull;
        return static_cast<NSInteger>((hashed >> 16) % static_cast<uint64_t>(count));
    }
    case 3: {
        Strong<NSString> text = NSStr(order.view());
        Strong<NSArray> parts = text->componentsSeparatedByString(",");
        if (!parts || parts->empty()) return 0;
        const NSInteger partCount = static_cast<NSInteger>(parts->count());
        auto* part = parts->objectAtIndexAs<NSString>(static_cast<NSUInteger>(nonNegativeModulo(index, partCount)));
        return nonNegativeModulo(part ? part->integerValue() : 0, count);
    }
    default: return 0;
    }
}

// --- VoicePlayingView

void LSHookVoicePlayingView_layoutSubviews(UIView* self, SEL cmd) {
    orig_VoicePlayingView_layoutSubviews(self, cmd);
    if (!LSThemingActive() || !LSSettings::shared()->themeBubbleEnabled()) return;

    const bool sender = voiceViewIsSender(self);
    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    const std::string prefix = sender ? "voice_send_" : "voice_recv_";
    Strong<UIImage> base = inOriginalRendering(store->imageForAlias(sender ? "bubble_voice_send" : "bubble_voice_recv"));
    Strong<UIImage> f1 = inOriginalRendering(store->imageForAlias(prefix + "1"));
    if (!base && !f1) return;
    Strong<UIImage> f2 = inOriginalRendering(store->imageForAlias(prefix + "2"));
    Strong<UIImage> f3 = inOriginalRendering(store->imageForAlias(prefix + "3"));

    UIImage* first = f1 ? f1.get() : base.get();
    UIImage* second = f2 ? f2.get() : first;
    UIImage* third = f3 ? f3.get() : second;
    try {
        if (UIImageView* v = voiceFrameView(self, "imageView1")) v->setImage(first);
        if (UIImageView* v = voiceFrameView(self, "imageView2")) v->setImage(second);
        if (UIImageView* v = voiceFrameView(self, "imageView3")) v->setImage(third);
    } catch (const NSException&) {
        return;
    }
    // The theme draws each side's frames itself; the host's mirroring of
    // one side would turn them the wrong way.
    self->setTransform(CGAffineTransformIdentity);
}

// --- ColorConfig

void LSHookColorConfig_loadColorFromXML(id self, SEL cmd) {
    orig_ColorConfig_loadColorFromXML(self, cmd);
    // Reloading the file put the host's own values back over the theme's.
    LSApplyWeUIColors();
}

// --- InputToolbarStyle

Strong<NSObject> LSHookInputToolbarStyle_toolBarBackgroundColor(id self, SEL cmd) {
    Strong<NSObject> original = orig_InputToolbarStyle_toolBarBackgroundColor(self, cmd);
    if (!LSThemingActive() || !LSSettings::shared()->themeChatBgEnabled()) return original;
    return LSInputBarColor();
}

Strong<NSObject> LSHookInputToolbarStyle_toolBarBlur(id self, SEL cmd) {
    Strong<NSObject> original = orig_InputToolbarStyle_toolBarBlur(self, cmd);
    // A blur would cloud the chat background that shows through the bar.
    if (LSThemingActive() && LSSettings::shared()->themeChatBgEnabled()) return nullptr;
    return original;
}

Strong<NSObject> LSHookInputToolbarStyle_seperatorColor(id self, SEL cmd) {
    Strong<NSObject> original = orig_InputToolbarStyle_seperatorColor(self, cmd);
    if (!LSThemingActive()) return original;
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    if (!config) return original;
    if (Strong<UIColor> color = LSColorForAppearance(config->separatorColor(), config->separatorColorDark())) return color;
    return original;
}

Strong<NSObject> LSHookInputToolbarStyle_cellBackgroundColor(id self, SEL cmd) {
    Strong<NSObject> original = orig_InputToolbarStyle_cellBackgroundColor(self, cmd);
    if (!LSThemingActive()) return original;
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    if (!config) return original;
    if (Strong<UIColor> color = LSColorForAppearance(config->cellBgColor(), config->cellBgColorDark())) return color;
    return original;
}

// --- BubbleImageProvider

Strong<NSObject> LSHookBubbleImageProvider_getBubbleImage_isDarkMode_useCache(
    id self, SEL cmd, id imageName, BOOL darkMode, BOOL useCache) {
    Strong<NSObject> image =
        orig_BubbleImageProvider_getBubbleImage_isDarkMode_useCache(self, cmd, imageName, darkMode, useCache);
    if (!LSStartupReady()) return image;
    LSSettings* settings = LSSettings::shared();
    if (!settings->pluginEnabled() || !settings->bubbleRotationEnabled()) return image;

    const NSInteger index = LSBubbleRotationIndex();
    // A message that the host shows with extra rows keeps the host's bubble.
    if (LSCachedRowHeight(index)) return image;

    // The original has just taken the name it was given, so the provider's
    // name is the bubble being drawn.
    const std::optional<bool> sender = providerSide(self);
    if (!sender) return image;
    const NSInteger mode = *sender ? settings->bubbleSendRotationMode() : settings->bubbleRecvRotationMode();
    if (mode == 0) return image;
    const char* base = *sender ? "bubble_send" : "bubble_recv";
    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    const NSInteger count = store->bubbleVariantCount(base);
    if (count <= 1) return image;

    Strong<NSString> order = *sender ? settings->bubbleSendOrder() : settings->bubbleRecvOrder();
    const NSInteger variant = LSBubbleVariantIndex(mode, index, count, order);
    // The host asks for one appearance, which need not be the current one.
    Strong<UITraitCollection> traits =
        UITraitCollection::traitCollectionWithUserInterfaceStyle(darkMode ? UIUserInterfaceStyleDark : UIUserInterfaceStyleLight);
    Strong<UIImage> rotated;
    UITraitCollection::performAsCurrentTraitCollection(traits.get(), [&] { rotated = store->bubbleVariantForBase(base, variant); });
    return rotated ? Strong<NSObject>(rotated) : image;
}

UIEdgeInsets LSHookBubbleImageProvider_edgeInsets(id self, SEL cmd) {
    const UIEdgeInsets original = orig_BubbleImageProvider_edgeInsets(self, cmd);
    if (!LSStartupReady()) return original;
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    if (!config || !config->hasBubbleEdge()) return original;
    UIEdgeInsets edge = config->bubbleEdge();
    // The theme gives the sent bubble's insets; the received bubble is its mirror.
    if (providerDrawsReceiver(self)) std::swap(edge.left, edge.right);
    return edge;
}

// --- ChatBackgroundManager

Strong<NSObject> LSHookChatBackgroundManager_getChatBackgroundViewForUser(id self, SEL cmd, id userName) {
    Strong<NSObject> view = orig_ChatBackgroundManager_getChatBackgroundViewForUser(self, cmd, userName);
    if (!LSStartupReady()) return view;
    auto* imageView = dynamic_cast<UIImageView*>(view.get());
    // A wallpaper the user chose for this chat wins over the theme's.
    if (imageView && imageView->image()) return view;

    Strong<UIImage> image = LSChatBackgroundStillImage();
    if (!image || !imageView) return view;
    imageView->setImage(image.get());
    imageView->setContentMode(UIViewContentModeScaleAspectFill);
    imageView->setClipsToBounds(true);
    for (const Strong<UIView>& sub : imageView->subviews()) sub->setHidden(true);
    // Showing a picture now, the view must not pass for the user's own wallpaper.
    LSMarkThemedWallpaper(imageView);
    return view;
}

void LSHookChatBackgroundManager_addBgMaskToImageView(id self, SEL cmd, id imageView) {
    if (!LSThemingActive()) {
        orig_ChatBackgroundManager_addBgMaskToImageView(self, cmd, imageView);
        return;
    }
    // The theme has a dark picture of its own; the host's darkening mask
    // would dim it a second time.
    if (auto* view = dynamic_cast<UIView*>(imageView)) {
        for (const Strong<UIView>& sub : view->subviews()) sub->setHidden(true);
    }
}
