#include "lustrine/hooks/loader/LSLiquidBar.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSChatPageHooks.h"
#include "lustrine/hooks/chat/LSFloatingTabBarView.h"
#include "lustrine/hooks/chat/LSNavAvatarHeaderView.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/uikit/UIBarAppearance.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationBarAppearance.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIPageControl.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

const char lsMoreButtonBlurKey = 0;
const char lsInputSymbolNameKey = 0;
const char lsInputButtonStyledKey = 0;
const char lsPageIndicatorKey = 0;

namespace {

/// The screen width the input bar's places were drawn for; wider and
/// narrower bars move them in proportion.
constexpr CGFloat kDesignWidth = 393;
constexpr int kInputBarDepthLimit = 6;
constexpr size_t kMoreButtonWalkLimit = 500;
constexpr size_t kInnerButtonSearchLimit = 50;
constexpr size_t kPanelWalkLimit = 100;
constexpr int kTopControllerSteps = 20;

CGColorRef white(CGFloat alpha) { return CGColorCreateSRGB(1, 1, 1, alpha); }

/// Runs a pass over host views; an exception from the host ends it quietly.
template <class Pass>
void guarded(Pass pass) {
    try {
        pass();
    } catch (const NSException&) {
    }
}

const std::string& word(LSGlassHostName name) { return LSGlassHostNameText(name); }

/// A blur view of the glass material that fills its parent, resizes with it
/// and takes no touches.
Strong<UIVisualEffectView> makeBlur(UIBlurEffectStyle style, const CGRect& frame) {
    Strong<UIVisualEffectView> blur = UIVisualEffectView::makeWithEffect(UIBlurEffect::effectWithStyle(style), frame);
    blur->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    blur->setUserInteractionEnabled(false);
    return blur;
}

void glassBorder(CALayer* layer, CGFloat width, CGFloat alpha) {
    layer->setBorderWidth(width);
    layer->setBorderColor(white(alpha));
}

void clearFill(UIView* view) {
    view->setBackgroundColor(UIColor::clearColor());
    view->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
}

bool insideGlassButton(const UIView* view) {
    for (const UIView* v = view; v; v = v->superview()) {
        if (v->tag() == kLSLiquidButtonTag) return true;
    }
    return false;
}

Strong<UIImage> symbol(const char* name, CGFloat size, UIImageSymbolWeight weight) {
    if (!name || !*name) return nullptr;
    Strong<UIImageSymbolConfiguration> config = UIImageSymbolConfiguration::configurationWithPointSize(size, weight);
    return UIImage::systemImageNamed(name, config.get());
}

bool isChatPage(const UIViewController* controller) {
    Class chat = LSHostClass(LSHostRole::ChatPage);
    return chat && objc::object_isKindOfClass(controller, chat);
}

bool systemFrom15() {
    Strong<NSString> version = UIDevice::currentDevice()->systemVersion();
    return version && std::atoi(std::string(version->view()).c_str()) >= 15;
}

// --- navigation bar

void makeBarTransparent(UINavigationBar* bar) {
    Strong<UIImage> empty = objc::make<UIImage>();
    if (systemFrom15()) {
        Strong<UINavigationBarAppearance> look = objc::make<UINavigationBarAppearance>();
        look->configureWithTransparentBackground();
        look->setBackgroundColor(UIColor::clearColor());
        look->setBackgroundEffect(nullptr);
        look->setShadowColor(UIColor::clearColor());
        look->setShadowImage(empty.get());
        bar->setStandardAppearance(look.get());
        bar->setScrollEdgeAppearance(look.get());
        bar->setCompactAppearance(look.get());
        bar->setCompactScrollEdgeAppearance(look.get());
    } else {
        bar->setTranslucent(true);
        bar->setBackgroundImage(empty.get(), UIBarMetricsDefault);
        bar->setShadowImage(empty.get());
    }
    bar->setBackgroundColor(UIColor::clearColor());
    LSHideInputBarEffects(bar);
}

bool isHostBarView(const UIView* v) {
    return LSClassNameContains(v, "MsgContentNavBar") || LSClassNameContains(v, word(LSGlassHostName::NavBarView)) ||
           v->tag() == kLSLiquidThemedBarImageTag;
}

void clearHostBarViews(UIViewController* controller) {
    const std::vector<Strong<UIView>> children = controller->view()->subviews();
    for (const Strong<UIView>& v : children) {
        if (!isHostBarView(v.get())) continue;
        clearFill(v.get());
        for (const Strong<UIView>& s : v->subviews()) {
            if (LSClassNameOf(s.get()) == "UIView") clearFill(s.get());
        }
        LSHideInputBarEffects(v.get());
    }
}

CGFloat avatarSide() { return CGFloat(std::clamp<NSInteger>(LSSettings::shared()->liquidTitleAvatarSize(), 24, 80)); }

void layBackdrop(UIViewController* controller, UINavigationController* nav, UINavigationBar* bar) {
    UIView* container = nav->view();
    const std::vector<Strong<UIView>> children = container->subviews();
    for (const Strong<UIView>& v : children) {
        if (v->tag() == kLSLiquidBackdropTag) v->removeFromSuperview();
    }
    LSSettings* settings = LSSettings::shared();
    CGFloat top = container->safeAreaInsets().top;
    if (top < 1) top = 47;
    CGFloat barHeight = bar->frame().size.height;
    if (barHeight == 0) barHeight = 44;
    const CGFloat h = settings->liquidTitleAvatar() && isChatPage(controller) ? avatarSide() + top + 2 : barHeight + top;
    const CGRect frame = CGRectMake(0, 0, container->bounds().size.width, h / 0.85);

    Strong<UIView> backdrop = UIView::make(frame);
    backdrop->setTag(kLSLiquidBackdropTag);
    backdrop->setBackgroundColor(UIColor::clearColor());
    backdrop->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    backdrop->setUserInteractionEnabled(false);
    backdrop->setClipsToBounds(false);
    Strong<UIVisualEffectView> blur = makeBlur(LSLiquidBlurEffectStyle(), backdrop->bounds());
    // The blur fades out downwards, so that the bar has no hard lower edge.
    Strong<CAGradientLayer> fade = CAGradientLayer::layer();
    fade->setFrame(backdrop->bounds());
    fade->setColors({white(1.0), white(0.9), white(0.1), white(0.0)});
    fade->setLocations({0, 0.5, 0.85, 1.0});
    fade->setStartPoint(CGPointMake(0.5, 0));
    fade->setEndPoint(CGPointMake(0.5, 1));
    blur->layer()->setMask(fade.get());
    backdrop->addSubview(blur.get());
    if (bar->superview() == container) {
        container->insertSubviewBelow(backdrop.get(), bar);
    } else {
        container->addSubview(backdrop.get());
        container->sendSubviewToBack(backdrop.get());
    }
}

void layRoundBackButton(UIViewController* controller, UINavigationController* nav) {
    Strong<NSArray> stack = nav->viewControllers();
    if (!stack || stack->count() <= 1) return;
    UINavigationItem* item = controller->navigationItem();
    UIBarButtonItem* left = item->leftBarButtonItem();
    if (left && left->customView() && left->customView()->tag() == kLSLiquidButtonTag) return;
    // The bar's own back action: it pops animated, as the system back button
    // does, and takes the button as its sender.
    Strong<UIButton> button = LSMakeLiquidBarButton(nullptr, "chevron.left", nav->navigationBar(), SEL_("_backButtonAction:"));
    item->setLeftBarButtonItem(UIBarButtonItem::initWithCustomView(button.get()));
    item->setHidesBackButton(true);
}

void scheduleMoreButtons(UINavigationBar* bar) {
    LSApplyLiquidMoreButton(bar);
    Weak<UINavigationBar> weak(bar);
    for (double delay : {0.3, 1.0}) {
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, int64_t(delay * double(NSEC_PER_SEC))), dispatch_get_main_queue(),
                       [weak] {
                           if (Strong<UINavigationBar> b = weak.lock()) LSApplyLiquidMoreButton(b.get());
                       });
    }
}

/// The first button under `root` worth taking over: visible with targets,
/// else just visible.
UIButton* innerButton(UIView* root) {
    UIButton* visible = nullptr;
    std::vector<Strong<UIView>> work{Strong<UIView>(root)};
    for (size_t seen = 0; !work.empty() && seen < kInnerButtonSearchLimit; ++seen) {
        Strong<UIView> v = work.back();
        work.pop_back();
        if (auto* b = objc::as<UIButton>(v.get()); b && b->alpha() > 0.01) {
            Strong<NSArray> targets = b->allTargets();
            if (targets && targets->count() > 0) return b;
            if (!visible) visible = b;
        }
        for (const Strong<UIView>& s : v->subviews()) work.push_back(s);
    }
    return visible;
}

void layRightButtons(UIViewController* controller) {
    UINavigationItem* item = controller->navigationItem();
    std::vector<Strong<NSObject>> items;
    if (Strong<NSArray> list = item->rightBarButtonItems(); list && list->count() > 0) {
        for (NSUInteger i = 0; i < list->count(); ++i) items.emplace_back(list->objectAtIndex(i));
    } else if (UIBarButtonItem* single = item->rightBarButtonItem()) {
        items.emplace_back(single);
    }
    bool rebuilt = false;
    std::vector<Strong<NSObject>> next;
    for (const Strong<NSObject>& o : items) {
        auto* old = objc::as<UIBarButtonItem>(o.get());
        if (!old || (old->customView() && old->customView()->tag() == kLSLiquidButtonTag)) {
            next.push_back(o);
            continue;
        }
        Strong<UIImage> image(old->image());
        Strong<NSObject> target(old->target());
        SEL action = old->action();
        if (UIView* custom = old->customView()) {
            if (UIButton* b = innerButton(custom)) {
                if (!image) image = b->imageForState(UIControlStateNormal);
                if (!image) image = b->imageForState(UIControlStateHighlighted);
                if (!image) image = b->backgroundImageForState(UIControlStateNormal);
                Strong<NSArray> targets = b->allTargets();
                if (targets && targets->count() > 0) {
                    NSObject* t = targets->objectAtIndex(0);
                    Strong<NSArray> actions = b->actionsForTarget(t, UIControlEventTouchUpInside);
                    if (actions && actions->count() > 0) {
                        if (auto name = objc::as<NSString>(actions->objectAtIndex(0))) {
                            target = t;
                            action = objc::sel_registerName(std::string(name->view()).c_str());
                        }
                    }
                }
            }
        }
        Strong<UIButton> glass = LSMakeLiquidBarButton(image.get(), "ellipsis", target.get(), action);
        next.emplace_back(UIBarButtonItem::initWithCustomView(glass.get()));
        rebuilt = true;
    }
    if (rebuilt) item->setRightBarButtonItems(NSArray::arrayWithVector(std::move(next)));
}

/// The chat partner's name and avatar address, through the host's contacts.
struct Partner {
    std::string name;
    std::string avatarURL;
};

std::string stringValue(const NSObject* object, LSGlassHostName key) {
    if (!object) return {};
    auto value = objc::as<NSString>(object->valueForKey(word(key)));
    return value ? std::string(value->view()) : std::string();
}

Partner chatPartner(UIViewController* controller) {
    Partner p;
    std::string user = LSCurrentChatUserName() ? std::string(LSCurrentChatUserName()->view()) : std::string();
    if (user.empty()) {
        guarded([&] {
            SEL getContact = SEL_("GetContact");
            if (!objc::respondsToSelector(controller, getContact)) return;
            Strong<NSObject> contact = objc::sendBoxed(controller, getContact, {});
            user = stringValue(contact.get(), LSGlassHostName::UserNameKey);
        });
    }
    p.name = user;
    guarded([&] {
        Strong<NSObject> centre = LSHostContext();
        Class manager = objc::objc_getClass(word(LSGlassHostName::ContactManager).c_str());
        if (!centre || !manager || user.empty()) return;
        NSObject* const managerArg[] = {reinterpret_cast<NSObject*>(manager)};
        Strong<NSObject> contacts = objc::sendBoxed(centre.get(), SEL_("getService:"), managerArg);
        SEL lookup = objc::sel_registerName(word(LSGlassHostName::ContactLookup).c_str());
        if (!contacts || !objc::respondsToSelector(contacts.get(), lookup)) return;
        Strong<NSString> name = NSString::make(user);
        NSObject* const nameArg[] = {name.get()};
        Strong<NSObject> contact = objc::sendBoxed(contacts.get(), lookup, nameArg);
        if (!contact) return;
        std::string display = stringValue(contact.get(), LSGlassHostName::DisplayNameKey);
        if (display.empty()) display = stringValue(contact.get(), LSGlassHostName::SecondNameKey);
        if (!display.empty()) p.name = display;
        p.avatarURL = stringValue(contact.get(), LSGlassHostName::HeadImageKey);
        if (p.avatarURL.empty()) p.avatarURL = stringValue(contact.get(), LSGlassHostName::HeadImageKey2);
    });
    return p;
}

void loadAvatar(UIImageView* view, const std::string& url) {
    if (url.empty()) return;
    Strong<NSString> key = NSString::make(url);
    if (auto cached = objc::as<UIImage>(LSLiquidAvatarCache()->objectForKey(key.get()))) {
        view->setImage(cached.get());
        return;
    }
    Weak<UIImageView> weak(view);
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), [weak, key] {
        Strong<NSURL> address = NSURL::URLWithString(key->view());
        if (!address) return;
        // A reply after the wait is dropped: the completion may still run
        // when this block has given up.
        struct Reply {
            std::mutex lock;
            Strong<NSData> data;
        };
        Strong<OS_dispatch_semaphore> done = dispatch_semaphore_create(0);
        auto reply = std::make_shared<Reply>();
        Strong<NSURLSessionDataTask> task = NSURLSession::sharedSession()->dataTaskWithURL(
            address, [reply, done](NSData* data, NSURLResponse*, NSError*) {
                std::lock_guard<std::mutex> hold(reply->lock);
                reply->data = data;
                dispatch_semaphore_signal(done.get());
            });
        task->resume();
        if (dispatch_semaphore_wait(done.get(), dispatch_time(DISPATCH_TIME_NOW, 10 * int64_t(NSEC_PER_SEC))) != 0) return;
        Strong<NSData> data;
        {
            std::lock_guard<std::mutex> hold(reply->lock);
            data = reply->data;
        }
        Strong<UIImage> image = data && data->length() > 0 ? UIImage::imageWithData(data) : nullptr;
        if (!image) return;
        LSLiquidAvatarCache()->setObject(image.get(), key.get());
        dispatch_async(dispatch_get_main_queue(), [weak, image] {
            if (Strong<UIImageView> v = weak.lock()) v->setImage(image.get());
        });
    });
}

void layTitleAvatar(UIViewController* controller, UINavigationController* nav, UINavigationBar* bar) {
    UINavigationItem* item = controller->navigationItem();
    UIView* placeholder = item->titleView();
    if (!placeholder || placeholder->tag() != kLSLiquidTitlePlaceholderTag) {
        Strong<UIView> made = UIView::make(CGRectMake(0, 0, 120, 44));
        made->setBackgroundColor(UIColor::clearColor());
        made->setTag(kLSLiquidTitlePlaceholderTag);
        item->setTitleView(made.get());
    }
    const Partner partner = chatPartner(controller);

    UIView* container = nav->view();
    const std::vector<Strong<UIView>> children = container->subviews();
    for (const Strong<UIView>& v : children) {
        if (v->tag() == kLSLiquidAvatarContainerTag) v->removeFromSuperview();
    }
    LSSettings* settings = LSSettings::shared();
    const CGFloat s = avatarSide();
    const bool halo = settings->liquidTitleAvatarHalo();
    const CGFloat w = std::max<CGFloat>(s + 100, 180);
    const CGFloat nameY = halo ? s + 12 : s + 2;
    const CGFloat y = bar ? bar->frame().origin.y + 2 : 2;
    Strong<UIView> box = UIView::make(CGRectMake((container->bounds().size.width - w) / 2, y, w, nameY + 14));
    box->setTag(kLSLiquidAvatarContainerTag);
    box->setBackgroundColor(UIColor::clearColor());
    box->setClipsToBounds(false);
    box->setUserInteractionEnabled(false);

    if (halo) {
        const CGFloat ring = s + 16;
        Strong<UIView> circle = UIView::make(CGRectMake((w - ring) / 2, -8, ring, ring));
        circle->setBackgroundColor(UIColor::clearColor());
        circle->setClipsToBounds(true);
        circle->layer()->setCornerRadius(ring / 2);
        glassBorder(circle->layer(), 0.5, 0.25);
        Strong<UIVisualEffectView> blur = makeBlur(LSLiquidBlurEffectStyle(), circle->bounds());
        circle->insertSubview(blur.get(), 0);
        box->addSubview(circle.get());
    }
    Strong<UIImageView> avatar = UIView::make<UIImageView>(CGRectMake((w - s) / 2, 0, s, s));
    avatar->setContentMode(UIViewContentModeScaleAspectFill);
    avatar->setClipsToBounds(true);
    avatar->layer()->setCornerRadius(s / 2);
    glassBorder(avatar->layer(), 0.5, 0.6);
    avatar->setBackgroundColor(UIColor::colorWithWhite(0.85, 0.3));
    box->addSubview(avatar.get());
    loadAvatar(avatar.get(), partner.avatarURL);

    Strong<UILabel> name = UIView::make<UILabel>(CGRectMake(0, nameY, w, 14));
    name->setText(partner.name);
    name->setTextAlignment(NSTextAlignmentCenter);
    name->setFont(UIFont::systemFontOfSize(12, UIFontWeightSemibold));
    name->setLineBreakMode(NSLineBreakByTruncatingTail);
    name->setTextColor(UIColor::labelColor());
    box->addSubview(name.get());

    container->addSubview(box.get());
    container->bringSubviewToFront(box.get());
}

// --- input bar

CGFloat scaleFor(CGFloat barWidth) { return barWidth > 0 ? barWidth / kDesignWidth : 1; }

bool isTextLike(UIView* v) {
    return objc::as<UITextView>(v) || LSClassNameContains(v, word(LSGlassHostName::TextLikeA)) ||
           LSClassNameContains(v, word(LSGlassHostName::TextLikeB));
}

void removeTagged(UIView* parent, NSInteger tag) {
    const std::vector<Strong<UIView>> children = parent->subviews();
    for (const Strong<UIView>& v : children) {
        if (v->tag() == tag) v->removeFromSuperview();
    }
}

void dropThinBackgrounds(UIButton* b) {
    UIImage* background = b->backgroundImageForState(UIControlStateNormal);
    if (!background || background->size().width > 2) return;
    b->setBackgroundImage(nullptr, UIControlStateNormal);
    b->setBackgroundImage(nullptr, UIControlStateHighlighted);
}

void styleIconButton(UIButton* b, CGFloat barWidth) {
    if (b->alpha() < 0.99) b->setAlpha(1);
    CGRect f = b->frame();
    const char* name = LSInputBarSymbolForButton(f, barWidth);
    const CGFloat w = f.size.width, h = f.size.height;
    if (w >= 30 && w <= 45 && h >= 30 && h <= 45 && std::fabs(w - h) < 4) {
        const CGFloat cx = CGRectGetMidX(f), cy = CGRectGetMidY(f);
        f = CGRectMake(cx - 22, std::max<CGFloat>(cy - 22, 0), 44, 44);
        b->setFrame(f);
    }
    removeTagged(b, kLSInputButtonBlurTag);
    if (systemFrom15()) b->setConfiguration(nullptr);
    dropThinBackgrounds(b);
    b->setClipsToBounds(true);
    b->layer()->setCornerRadius(std::min(f.size.width, f.size.height) / 2);
    glassBorder(b->layer(), 1.0, 0.6);
    b->setBackgroundColor(UIColor::clearColor());
    Strong<UIVisualEffectView> blur = makeBlur(LSLiquidBlurEffectStyle(), b->bounds());
    blur->setTag(kLSInputButtonBlurTag);
    b->addSubview(blur.get());
    b->sendSubviewToBack(blur.get());

    Strong<NSString> symbolName = NSString::make(name);
    objc::objc_setAssociatedObject(b, &lsInputSymbolNameKey, symbolName.get(), objc::AssociationPolicy::Copy);
    if (objc::objc_getAssociatedObject(b, &lsInputButtonStyledKey)) return;
    Strong<UIImage> icon = symbol(name, 18, UIImageSymbolWeightSemibold);
    if (!icon) icon = b->imageForState(UIControlStateNormal);
    if (icon) {
        Strong<UIImage> templ = icon->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
        for (UIControlState state : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected})
            b->setImage(templ.get(), state);
    }
    b->setTintColor(UIColor::labelColor());
    b->setImageEdgeInsets(UIEdgeInsets{});
    b->setContentEdgeInsets(UIEdgeInsets{});
    Strong<NSNumber> yes = NSNumber::numberWithBool(true);
    objc::objc_setAssociatedObject(b, &lsInputButtonStyledKey, yes.get(), objc::AssociationPolicy::Retain);
}

/// x and width of the field and the talk button: between the voice button
/// and the emoji button, in proportion to the bar.
void placeCapsule(UIView* v, CGFloat barWidth) {
    const CGFloat k = scaleFor(barWidth);
    const CGRect f = v->frame();
    if (f.size.width < 250 * k) return;
    v->setFrame(CGRectMake(56 * k, f.origin.y, 225 * k, f.size.height));
}

void styleTextField(UIView* v, CGFloat barWidth) {
    placeCapsule(v, barWidth);
    const std::string& background = word(LSGlassHostName::TextFieldBackground);
    for (const Strong<UIView>& s : v->subviews()) {
        const CGRect f = s->frame();
        if ((objc::as<UIImageView>(s.get()) && f.size.width >= 60 && f.size.height >= 20) ||
            LSClassNameContains(s.get(), background))
            s->setHidden(true);
    }
    removeTagged(v, kLSInputFieldBlurTag);
    const CGFloat h = v->frame().size.height;
    v->setClipsToBounds(true);
    v->layer()->setCornerRadius(std::min<CGFloat>(h / 2, 22));
    glassBorder(v->layer(), 1.0, 0.6);
    clearFill(v);
    Strong<UIVisualEffectView> blur = makeBlur(LSLiquidBlurEffectStyle(), v->bounds());
    blur->setTag(kLSInputFieldBlurTag);
    v->insertSubview(blur.get(), 0);
    v->sendSubviewToBack(blur.get());
}

void styleTalkButton(UIButton* b, CGFloat barWidth) {
    placeCapsule(b, barWidth);
    const CGFloat h = b->frame().size.height;
    b->setClipsToBounds(true);
    b->layer()->setCornerRadius(std::min<CGFloat>(h / 2, 22));
    glassBorder(b->layer(), 1.0, 0.6);
    b->setBackgroundColor(UIColor::clearColor());
    dropThinBackgrounds(b);
    UIView* blur = nullptr;
    for (const Strong<UIView>& s : b->subviews()) {
        if (s->tag() == kLSTalkButtonBlurTag) blur = s.get();
    }
    if (!blur) {
        Strong<UIVisualEffectView> made = makeBlur(LSLiquidBlurEffectStyle(), b->bounds());
        made->setTag(kLSTalkButtonBlurTag);
        b->insertSubview(made.get(), 0);
        blur = made.get();
    }
    blur->setFrame(b->bounds());
}

void styleInputBar(UIView* view, int depth, CGFloat barWidth) {
    if (!view || depth > kInputBarDepthLimit) return;
    const CGFloat k = scaleFor(barWidth);
    const std::vector<Strong<UIView>> children = view->subviews();
    for (const Strong<UIView>& child : children) {
        UIView* v = child.get();
        const CGFloat w = v->frame().size.width, h = v->frame().size.height;
        const bool textLike = isTextLike(v);
        auto* button = objc::as<UIButton>(v);
        if (button && w >= 200 * k && h >= 30 && h <= 50) {
            styleTalkButton(button, barWidth);
            continue;
        }
        if (button && w >= 24 && w <= 80 && h >= 24 && h <= 80) {
            if (button->imageForState(UIControlStateNormal)) styleIconButton(button, barWidth);
            continue;
        }
        if (!textLike || w < 60 || h < 20) {
            styleInputBar(v, depth + 1, barWidth);
            continue;
        }
        styleTextField(v, barWidth);
    }
}

} // namespace

// The header over the session list shows the same avatars: one cache.
NSCache* LSLiquidAvatarCache() { return LSRemoteAvatarCache(); }

Strong<UIButton> LSMakeLiquidBarButton(UIImage* image, const char* symbolName, NSObject* target, SEL action) {
    Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
    b->setFrame(CGRectMake(0, 0, 44, 44));
    b->setTag(kLSLiquidButtonTag);
    b->setClipsToBounds(true);
    b->layer()->setCornerRadius(22);
    glassBorder(b->layer(), 0.5, 0.25);
    Strong<UIVisualEffectView> blur = makeBlur(LSLiquidBlurEffectStyle(), b->bounds());
    b->insertSubview(blur.get(), 0);

    Strong<UIImage> icon(image);
    if (!icon) icon = symbol(symbolName, 18, UIImageSymbolWeightSemibold);
    if (!icon) icon = symbol(symbolName, 15, UIImageSymbolWeightSemibold);
    if (icon) {
        Strong<UIImage> templ = icon->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
        b->setImage(templ.get(), UIControlStateNormal);
        b->setImage(templ.get(), UIControlStateHighlighted);
    }
    b->setTintColor(UIColor::labelColor());
    b->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentCenter);
    b->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    if (target && action) b->addTarget(target, action, UIControlEventTouchUpInside);
    if (UIImageView* iv = b->imageView()) b->bringSubviewToFront(iv);
    return b;
}

void LSApplyLiquidMoreButton(UINavigationBar* bar) {
    if (!bar) return;
    LSSettings* settings = LSSettings::shared();
    if (!settings->liquidChatEnabled() || !settings->liquidNavBarTransparent() || !settings->liquidRoundMoreButton())
        return;
    guarded([&] {
        auto restyle = [](UIButton* b) {
            if (b->tag() == kLSLiquidButtonTag) return;
            const CGFloat side = std::min(b->frame().size.width, b->frame().size.height);
            if (side < 20) return;
            b->layer()->setCornerRadius(side / 2);
            b->layer()->setMasksToBounds(true);
            glassBorder(b->layer(), 0.5, 0.25);
            auto* blur = objc::as<UIVisualEffectView>(objc::objc_getAssociatedObject(b, &lsMoreButtonBlurKey));
            if (!blur) {
                Strong<UIVisualEffectView> made = makeBlur(LSLiquidBlurEffectStyle(), b->bounds());
                b->insertSubview(made.get(), 0);
                objc::objc_setAssociatedObject(b, &lsMoreButtonBlurKey, made.get(), objc::AssociationPolicy::Assign);
                blur = made.get();
            }
            blur->setEffect(UIBlurEffect::effectWithStyle(LSLiquidBlurEffectStyle()));
            Strong<UIImage> plus = symbol("plus", 22, UIImageSymbolWeightBold);
            if (plus) {
                Strong<UIImage> templ = plus->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
                b->setImage(templ.get(), UIControlStateNormal);
                b->setImage(templ.get(), UIControlStateHighlighted);
                if (UIImageView* iv = b->imageView()) iv->setImage(templ.get());
            }
            b->setTintColor(UIColor::labelColor());
        };
        std::vector<Strong<UIView>> work{Strong<UIView>(bar)};
        for (size_t seen = 0; !work.empty() && seen < kMoreButtonWalkLimit; ++seen) {
            Strong<UIView> v = work.back();
            work.pop_back();
            if (!LSClassNameContains(v.get(), "_UIButtonBarStackView")) {
                for (const Strong<UIView>& s : v->subviews()) work.push_back(s);
                continue;
            }
            std::vector<Strong<UIView>> stack{v};
            while (!stack.empty()) {
                Strong<UIView> s = stack.back();
                stack.pop_back();
                if (auto* b = objc::as<UIButton>(s.get())) restyle(b);
                for (const Strong<UIView>& c : s->subviews()) stack.push_back(c);
            }
        }
    });
}

void LSHideInputBarEffects(UIView* view) {
    if (!view || insideGlassButton(view)) return;
    const std::string_view name = LSClassNameOf(view);
    const CGRect f = view->frame();
    const std::string& suffix = word(LSGlassHostName::BackdropSuffix);
    const bool backdrop = objc::as<UIVisualEffectView>(view) || LSClassNameContains(view, word(LSGlassHostName::BackdropA)) ||
                          LSClassNameContains(view, word(LSGlassHostName::BackdropB)) || name.ends_with(suffix) ||
                          (name == "UIView" && f.size.width > 50 && f.size.height > 0 && f.size.height <= 1);
    if (backdrop) {
        view->setHidden(true);
        view->setAlpha(0);
        clearFill(view);
    }
    const std::vector<Strong<UIView>> children = view->subviews();
    for (const Strong<UIView>& s : children) LSHideInputBarEffects(s.get());
}

void LSApplyLiquidNavigationBar(UIViewController* controller) {
    if (!controller || !LSSettings::shared()->liquidChatEnabled()) return;
    guarded([&] {
        LSSettings* settings = LSSettings::shared();
        UINavigationController* nav = controller->navigationController();
        UINavigationBar* bar = nav ? nav->navigationBar() : nullptr;
        if (bar && settings->liquidNavBarTransparent()) {
            makeBarTransparent(bar);
            clearHostBarViews(controller);
            layBackdrop(controller, nav, bar);
        }
        if (nav && settings->liquidRoundBackButton()) layRoundBackButton(controller, nav);
        if (bar && settings->liquidRoundMoreButton() && LSClassNameContains(controller, word(LSGlassHostName::PlusPage)))
            scheduleMoreButtons(bar);
        if (settings->liquidRoundMoreButton()) layRightButtons(controller);
        if (settings->liquidTitleAvatar() && isChatPage(controller) && nav && nav->viewIfLoaded())
            layTitleAvatar(controller, nav, bar);
    });
}

extern "C" void LSRefreshLiquidBarForTopController() {
    if (!LSSettings::shared()->liquidChatEnabled()) return;
    for (const Strong<NSObject>& scene : UIApplication::sharedApplication()->connectedScenes()) {
        auto* windowScene = objc::as<UIWindowScene>(scene.get());
        if (!windowScene) continue;
        for (const Strong<UIWindow>& window : windowScene->windows()) {
            auto* top = objc::as<UIViewController>(window->rootViewController());
            for (int step = 0; top && step < kTopControllerSteps; ++step) {
                UIViewController* next = nullptr;
                if (UIViewController* shown = top->presentedViewController(); shown && !shown->isBeingDismissed())
                    next = shown;
                else if (auto* nav = objc::as<UINavigationController>(top))
                    next = nav->topViewController();
                else if (auto* tabs = objc::as<UITabBarController>(top))
                    next = tabs->selectedViewController();
                if (!next || next == top) break;
                top = next;
            }
            if (!top) continue;
            LSApplyLiquidNavigationBar(top);
            if (UINavigationController* nav = top->navigationController()) {
                UIViewController* navTop = nav->topViewController();
                if (navTop && navTop != top) LSApplyLiquidNavigationBar(navTop);
            }
        }
    }
}

const char* LSInputBarSymbolForButton(const CGRect& frame, CGFloat barWidth) {
    const CGFloat k = scaleFor(barWidth);
    const CGFloat w = frame.size.width, x = frame.origin.x;
    if (w >= 45 && w <= 60) return "arrow.up";
    if (x < 30 * k) return "waveform";
    if (x >= 340 * k) return "plus";
    if (x >= 290 * k) return "face.smiling";
    return "circle.grid.2x2";
}

void LSStyleInputBarButtons(UIView* view, int depth) {
    if (!view) return;
    guarded([&] { styleInputBar(view, depth, view->bounds().size.width); });
}

void LSApplyLiquidInputBar(UIViewController* controller) {
    LSSettings* settings = LSSettings::shared();
    if (!controller || !settings->liquidChatEnabled() || !settings->liquidInputBarFloat()) return;
    guarded([&] {
        UIView* container = nullptr;
        for (const Strong<UIView>& v : controller->view()->subviews()) {
            if (LSClassNameContains(v.get(), word(LSGlassHostName::InputContainer))) {
                container = v.get();
                break;
            }
        }
        if (!container) return;
        UIView* bar = nullptr;
        for (const Strong<UIView>& v : container->subviews()) {
            if (!LSClassNameContains(v.get(), "InputToolViewBar") && !LSClassNameContains(v.get(), word(LSGlassHostName::InputToolBar)))
                continue;
            if (!bar || v->frame().size.height > bar->frame().size.height) bar = v.get();
        }
        if (!bar || bar->frame().size.height < 20) return;
        clearFill(bar);
        LSHideInputBarEffects(bar);
        removeTagged(container, kLSInputContainerStaleTag);
        LSStyleInputBarButtons(bar, 0);
    });
}

void LSApplyLiquidPageIndicator(UIView* panel) {
    if (!panel || !LSSettings::shared()->liquidPanelPageIndicator()) return;
    guarded([&] {
        auto walk = [&](auto&& visit) {
            std::vector<Strong<UIView>> work = panel->subviews();
            for (size_t seen = 0; !work.empty() && seen < kPanelWalkLimit; ++seen) {
                Strong<UIView> v = work.back();
                work.pop_back();
                if (!visit(v.get())) return;
                for (const Strong<UIView>& s : v->subviews()) work.push_back(s);
            }
        };
        UIScrollView* scroll = nullptr;
        walk([&](UIView* v) {
            scroll = objc::as<UIScrollView>(v);
            return scroll == nullptr;
        });
        if (!scroll) return;
        const CGFloat width = scroll->bounds().size.width;
        if (width < 50) return;
        auto* indicator = objc::as<UIView>(objc::objc_getAssociatedObject(panel, &lsPageIndicatorKey));
        const NSInteger pages = NSInteger(std::ceil(scroll->contentSize().width / width));
        if (pages <= 1) {
            if (indicator) indicator->setHidden(true);
            return;
        }
        const NSInteger current =
            std::max<NSInteger>(0, std::min<NSInteger>(pages - 1, NSInteger(std::round(scroll->contentOffset().x / width))));
        walk([&](UIView* v) {
            if (objc::as<UIPageControl>(v)) v->setHidden(true);
            return true;
        });
        if (!indicator) {
            Strong<UIView> made = UIView::make();
            made->setBackgroundColor(UIColor::clearColor());
            made->setUserInteractionEnabled(false);
            panel->addSubview(made.get());
            objc::objc_setAssociatedObject(panel, &lsPageIndicatorKey, made.get(), objc::AssociationPolicy::Assign);
            indicator = made.get();
        }
        indicator->setHidden(false);
        panel->bringSubviewToFront(indicator);
        const std::vector<Strong<UIView>> old = indicator->subviews();
        for (const Strong<UIView>& d : old) d->removeFromSuperview();
        const CGFloat column = CGFloat(pages) * 6 + CGFloat(pages - 1) * 6;
        indicator->setFrame(CGRectMake(8, (panel->bounds().size.height - column) / 2, 6, column));
        const bool dark = panel->traitCollection() && panel->traitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark;
        for (NSInteger i = 0; i < pages; ++i) {
            Strong<UIView> dot = UIView::make(CGRectMake(0, 12 * CGFloat(i), 6, 6));
            dot->layer()->setCornerRadius(3);
            Strong<UIColor> colour = i == current ? Strong<UIColor>(UIColor::labelColor())
                                     : dark       ? UIColor::colorWithWhite(1, 0.25)
                                                  : UIColor::colorWithWhite(0, 0.2);
            dot->setBackgroundColor(colour.get());
            indicator->addSubview(dot.get());
        }
    });
}
