#include "lustrine/hooks/loader/LSChatTimeBackground.h"

#include "lustrine/hooks/loader/LSMessageCellNames.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIText.h"

#include <algorithm>
#include <cmath>

const char LSKeyChatTimeBackgroundView = 0;

namespace {

UILabel* timeLabelOf(UIView* view) {
    const std::string& name = LSMessageCellNameText(LSMessageCellName::ChatTimeLabel);
    const objc::Ivar* ivar = objc::class_getInstanceVariable(objc::object_getClass(view), name.c_str());
    if (!ivar || !ivar->isObject) return nullptr;
    return objc::as<UILabel>(objc::object_getIvar(view, ivar));
}

} // namespace

void LSApplyChatTimeBackground(UIView* view) {
    if (!view || !LSStartupReady() || !LSThemingActive()) return;
    UILabel* label = timeLabelOf(view);
    if (!label || label->frame().size.width < 1) return;
    Strong<UIImage> image = LSThemeImageForAlias("msg_time_bg");
    auto* own = objc::as<UIImageView>(objc::objc_getAssociatedObject(view, &LSKeyChatTimeBackgroundView));
    // The host's pill goes whether or not the theme has its own: its colours
    // are made for the host's background, not the theme's.
    for (const Strong<UIView>& child : view->subviews()) {
        if (child.get() != own && objc::as<UIImageView>(child.get())) child->setHidden(true);
    }
    if (!image) return;
    const CGSize s = image->size();
    Strong<UIImage> stretched = image
                                    ->resizableImageWithCapInsets(UIEdgeInsets{0.4 * s.height, 0.4 * s.width, 0.4 * s.height, 0.4 * s.width},
                                                                  UIImageResizingModeStretch)
                                    ->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
    Strong<UIImageView> background(own);
    if (!background) {
        background = UIView::make<UIImageView>();
        background->setContentMode(UIViewContentModeScaleToFill);
        objc::objc_setAssociatedObject(view, &LSKeyChatTimeBackgroundView, background.get(), objc::AssociationPolicy::RetainNonatomic);
    }
    background->setImage(stretched.get());
    Strong<NSMutableDictionary> attributes = NSMutableDictionary::dictionary();
    if (UIFont* font = label->font()) attributes->setObject(font, NSStr(NSFontAttributeName));
    const CGSize text = NSStringSizeWithAttributes(label->text() ? label->text()->view() : std::string_view(), attributes.get());
    const CGFloat h = std::ceil(text.height) + 4;
    const CGFloat w = std::max(h * 5 / 3, std::ceil(text.width) + 12);
    const CGRect f = label->frame();
    background->setFrame(CGRectMake(f.origin.x + f.size.width / 2 - w / 2, f.origin.y + f.size.height / 2 - h / 2, w, h));
    background->setHidden(false);
    background->setAlpha(1);
    if (!background->superview()) view->insertSubviewBelow(background.get(), label);
}

void LSApplyChatTimeBackgroundLater(UIView* view) {
    if (!view) return;
    Weak<UIView> weak(view);
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC / 10), dispatch_get_main_queue(), [weak] {
        Strong<UIView> held = weak.lock();
        if (held && held->window()) LSApplyChatTimeBackground(held.get());
    });
}
