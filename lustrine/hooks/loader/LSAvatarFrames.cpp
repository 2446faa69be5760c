#include "lustrine/hooks/loader/LSAvatarFrames.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSMessageCellNames.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIViewController.h"

#include <algorithm>
#include <string_view>

const char lsAvatarFrameKey = 0;

namespace {

using Word = LSMessageCellName;

std::string_view classNameOf(const objc::Object* object) {
    return object ? std::string_view(objc::class_getName(objc::object_getClass(object))) : std::string_view();
}
bool nameHas(std::string_view name, Word word) {
    const std::string& w = LSMessageCellNameText(word);
    return !w.empty() && name.find(w) != std::string_view::npos;
}

CGFloat fractionOf(NSInteger percent) {
    if (percent < 1) return 0;
    if (percent > 99) return 1;
    return CGFloat(percent) / 100;
}

std::string_view ownerName(UIView* view) { return classNameOf(LSOwningViewController(view)); }

Strong<UIImage> frameImage(NSString* name) {
    const std::string_view text = name ? name->view() : std::string_view();
    if (text.starts_with("lsa:")) return LSThemeResourceStore::shared()->accessoryImageForRef(text.substr(4));
    Strong<NSString> path = LSPathInFolder(LSAvatarAssetsPath(), text);
    return path ? LSCachedImageAtPath(path) : nullptr;
}

Strong<NSString> trimmed(const Strong<NSString>& s) { return s ? LSTrimmedString(s) : nullptr; }
bool isEmpty(const NSString* s) { return !s || s->length() == 0; }

} // namespace

CGFloat LSAvatarCornerRadius(UIView* view) {
    LSSettings* settings = LSSettings::shared();
    if (!settings->avatarRoundEnabled()) return -1;
    UIView* parent = view ? view->superview() : nullptr;
    const std::string_view parentName = classNameOf(parent);
    if (parent && nameHas(parentName, Word::MessageCellWord)) {
        bool sender = false;
        if (nameHas(parentName, Word::MessageCellHolder)) {
            const std::string& ivarName = LSBubbleHostNameText(LSBubbleHostName::MessageIvar);
            const objc::Ivar* ivar = objc::class_getInstanceVariable(objc::object_getClass(parent), ivarName.c_str());
            objc::Object* message = ivar && ivar->isObject ? objc::object_getIvar(parent, ivar) : nullptr;
            if (message && objc::respondsToSelector(message, SEL_("isSender"))) {
                sender = objc::send<bool>(message, SEL_("isSender"));
            } else {
                const CGFloat w = parent->bounds().size.width;
                const CGRect f = view->frame();
                sender = w > 50 && f.origin.x + f.size.width / 2 > w / 2;
            }
        }
        if (sender) return settings->avatarRoundSenderEnabled() ? fractionOf(settings->avatarSenderCornerPercent()) : 0;
        return settings->avatarRoundReceiverEnabled() ? fractionOf(settings->avatarReceiverCornerPercent()) : 0;
    }
    return fractionOf(settings->avatarCornerPercent());
}

void LSApplyAvatarCorner(CALayer* layer, UIView* view, CGFloat width, CGFloat height) {
    if (!layer || width <= 0 || height <= 0) return;
    const CGFloat f = LSAvatarCornerRadius(view);
    if (f < 0) return;
    layer->setCornerRadius(std::min(width, height) * 0.5 * f);
    layer->setMasksToBounds(!(view && layer == view->layer() && LSAvatarFrameEnabledHere(view)));
}

BOOL LSAvatarOnMePage(UIView* view) {
    if (!view || view->bounds().size.width < 50) return NO;
    const std::string_view owner = ownerName(view);
    return nameHas(owner, Word::MePageA) || nameHas(owner, Word::MePageB) || nameHas(owner, Word::MePageC) ||
           nameHas(owner, Word::MePageD);
}

BOOL LSAvatarInSessionList(UIView* view) {
    const std::string_view owner = ownerName(view);
    return nameHas(owner, Word::SessionListA) || nameHas(owner, Word::SessionListB);
}

BOOL LSAvatarFrameEnabledHere(UIView* view) {
    LSSettings* settings = LSSettings::shared();
    if (!view || !settings->avatarFrameEnabled()) return NO;
    if (settings->avatarFrameInChatEnabled() && nameHas(ownerName(view), Word::ChatPageWord)) return YES;
    if (settings->avatarFrameInMeEnabled() && LSAvatarOnMePage(view)) return YES;
    return settings->avatarFrameInSessionEnabled() && LSAvatarInSessionList(view);
}

void LSRemoveAvatarFrame(UIView* container) {
    if (!container) return;
    if (auto* current = objc::as<UIView>(objc::objc_getAssociatedObject(container, &lsAvatarFrameKey))) current->removeFromSuperview();
    objc::objc_setAssociatedObject(container, &lsAvatarFrameKey, nullptr, objc::AssociationPolicy::RetainNonatomic);
}

void LSApplyAvatarFrame(UIView* container, UIView* avatar, BOOL sideKnown, BOOL isSender) {
    if (!container || !avatar) return;
    LSSettings* settings = LSSettings::shared();
    const bool enabled = LSAvatarFrameEnabledHere(container);
    Strong<NSString> name;
    if (sideKnown) name = trimmed(isSender ? settings->avatarFrameSenderAsset() : settings->avatarFrameReceiverAsset());
    if (isEmpty(name.get())) name = trimmed(settings->avatarFrameAssetName());
    Strong<UIImage> image = enabled && !isEmpty(name.get()) ? frameImage(name.get()) : nullptr;
    if (!image) {
        LSRemoveAvatarFrame(container);
        avatar->layer()->setBorderWidth(0);
        return;
    }
    CGSize size = avatar->bounds().size;
    if (size.width <= 0 || size.height <= 0) size = container->bounds().size;
    if (size.width <= 0 || size.height <= 0) return;
    NSInteger padding = 0, dx = 0, dy = 0;
    if (LSAvatarOnMePage(container)) {
        padding = settings->avatarMePadding(), dx = settings->avatarMeOffsetX(), dy = settings->avatarMeOffsetY();
    } else if (LSAvatarInSessionList(container)) {
        padding = settings->avatarSessionPadding(), dx = settings->avatarSessionOffsetX(), dy = settings->avatarSessionOffsetY();
    } else {
        padding = settings->avatarChatPadding(), dx = settings->avatarChatOffsetX(), dy = settings->avatarChatOffsetY();
    }
    const CGFloat p = CGFloat(std::max<NSInteger>(padding, 0));
    const CGSize is = image->size();
    if (is.width <= 0 || is.height <= 0) return;
    Strong<UIImageView> frameView(objc::as<UIImageView>(objc::objc_getAssociatedObject(container, &lsAvatarFrameKey)));
    if (!frameView) {
        frameView = UIView::make<UIImageView>();
        frameView->setUserInteractionEnabled(false);
        objc::objc_setAssociatedObject(container, &lsAvatarFrameKey, frameView.get(), objc::AssociationPolicy::RetainNonatomic);
    }
    if (frameView->superview() != container) container->addSubview(frameView.get());
    const CGFloat scale = std::min((size.width + 2 * p) / is.width, (size.height + 2 * p) / is.height);
    const CGFloat fw = is.width * scale, fh = is.height * scale;
    const CGRect a = avatar->frame();
    // The avatar's frame is in its superview's coordinates; the frame view
    // lives in the container's.
    const CGRect inContainer = avatar == container ? container->bounds()
                               : avatar->superview() ? avatar->superview()->convertRectToView(a, container)
                                                      : a;
    frameView->setFrame(CGRectMake(inContainer.origin.x + inContainer.size.width / 2 - fw / 2 + CGFloat(dx),
                                   inContainer.origin.y + inContainer.size.height / 2 - fh / 2 + CGFloat(dy), fw, fh));
    frameView->setImage(image.get());
    frameView->setContentMode(UIViewContentModeScaleAspectFit);
    frameView->setClipsToBounds(false);
    frameView->layer()->setMasksToBounds(false);
    frameView->layer()->setBorderWidth(0);
    frameView->setBackgroundColor(UIColor::clearColor());
    container->bringSubviewToFront(frameView.get());
    container->setClipsToBounds(false);
    container->layer()->setMasksToBounds(false);
    // Up to three levels up, short of a table or other scrolling view,
    // which keeps its edge: its rows would otherwise be drawn over the bars
    // around it.
    UIView* up = container->superview();
    for (int level = 0; up && level < 3 && !objc::as<UIScrollView>(up); ++level, up = up->superview()) up->setClipsToBounds(false);
    avatar->layer()->setBorderWidth(0);
}

void LSApplyAvatarCornerLater(UIView* view) {
    if (!view) return;
    Weak<UIView> weak(view);
    dispatch_async(dispatch_get_main_queue(), [weak] {
        Strong<UIView> held = weak.lock();
        if (!held || !held->superview()) return;
        const CGSize s = held->bounds().size;
        if (s.width <= 0 || s.height <= 0) return;
        LSApplyAvatarCorner(held->layer(), held.get(), s.width, s.height);
        if (objc::respondsToSelector(held.get(), SEL_("headImageView"))) {
            if (auto* inner = objc::send<UIView*>(held.get(), SEL_("headImageView"))) {
                const CGSize is = inner->bounds().size;
                LSApplyAvatarCorner(inner->layer(), held.get(), is.width, is.height);
            }
        }
        if (LSAvatarFrameEnabledHere(held.get())) {
            held->setClipsToBounds(false);
            if (UIView* up = held->superview()) up->setClipsToBounds(false);
        }
    });
}
