// The host's search box over the session list and the other host lists:
// with a theme's page backgrounds on, the box shows the theme's
// "input_search" picture and everything behind it is cleared, down to one
// placeholder; with round-card search bars on, the box is rounded and the
// system bar around it is inset to the cards' margin.

#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSSearchBarHooks.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSSessionListNames.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UISearchBar.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITraitCollection.h"

const char lsSearchBarFrameFixedKey = 0;
const char lsSearchIconsHiddenKey = 0;

namespace {

using Name = LSSessionListHostName;

/// Up while the round-card pass moves a bar: the layout that the move
/// causes does nothing more.
bool s_movingFrame = false;

bool contains(const NSObject* object, Name word) { return LSClassNameContains(object, LSSessionListHostNameText(word)); }

UIView* containerOf(UIView* bar) { return objc::send<UIView*>(bar, SEL_("searchBoxContainer")); }
UIView* bottomLineOf(UIView* bar) { return objc::send<UIView*>(bar, SEL_("bottomLineView")); }

bool marked(const NSObject* object, const char& key) {
    auto* n = objc::as<NSNumber>(objc::objc_getAssociatedObject(object, &key));
    return n && n->boolValue();
}
void mark(NSObject* object, const char& key) {
    objc::objc_setAssociatedObject(object, &key, NSNumber::numberWithBool(true), objc::AssociationPolicy::RetainNonatomic);
}

void clearColours(UIView* view) {
    view->setBackgroundColor(UIColor::clearColor());
    view->layer()->setBackgroundColor(nullptr);
}

/// The theme's picture of the box while the theme condition holds; nil otherwise.
Strong<UIImage> themedBox() {
    if (!LSStartupReady() || !LSThemingActive() || !LSSettings::shared()->themePageBgEnabled()) return nullptr;
    return LSThemeImageForAlias("input_search");
}

UISearchBar* enclosingSearchBar(UIView* view) {
    for (UIView* v = view ? view->superview() : nullptr; v; v = v->superview())
        if (auto* bar = objc::as<UISearchBar>(v)) return bar;
    return nullptr;
}

/// A: the box shows the picture in its own image view and nothing else.
void applyThemedBox(UIView* bar, UIImage* image) {
    if (UIView* container = containerOf(bar)) {
        clearColours(container);
        auto* box = objc::as<UIImageView>(container->viewWithTag(kLSSearchBoxImageTag));
        if (!box) {
            Strong<UIImageView> made = UIView::make<UIImageView>(container->bounds());
            made->setTag(kLSSearchBoxImageTag);
            made->setUserInteractionEnabled(false);
            made->setContentMode(UIViewContentModeScaleToFill);
            made->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            made->setClipsToBounds(true);
            made->layer()->setCornerRadius(container->layer()->cornerRadius());
            container->insertSubview(made.get(), 0);
            box = made.get();
        }
        box->setFrame(container->bounds());
        box->setImage(image);
        box->setAlpha(1.0);
        for (const Strong<UIView>& s : std::vector<Strong<UIView>>(container->subviews())) {
            if (s.get() != box && objc::as<UIImageView>(s.get())) s->setHidden(true);
        }
    }
    objc::send<void>(bar, SEL_("setSearchBoxContainerColor:"), UIColor::clearColor());
    clearColours(bar);
    if (UIView* line = bottomLineOf(bar)) line->setHidden(true);
    for (UIView* v = bar->superview(); v; v = v->superview()) {
        clearColours(v);
        if (objc::as<UISearchBar>(v)) break;
    }
}

/// B: the box rounded, the system bar inset to the cards' margin once.
void roundCardAdjust(UIView* bar) {
    LSSettings* settings = LSSettings::shared();
    const CGFloat radius = CGFloat(settings->roundCardRadius());
    const CGFloat margin = CGFloat(settings->roundCardMargin());
    if (UIView* container = containerOf(bar)) {
        container->layer()->setCornerRadius(radius);
        container->layer()->setMasksToBounds(true);
        if (UIView* box = container->viewWithTag(kLSSearchBoxImageTag)) box->layer()->setCornerRadius(radius);
    }
    UISearchBar* system = enclosingSearchBar(bar);
    if (!system || s_movingFrame || marked(system, lsSearchBarFrameFixedKey)) return;
    s_movingFrame = true;
    const CGFloat inset = std::max<CGFloat>(margin - 8, 0);
    const CGRect frame = system->frame();
    UIView* parent = system->superview();
    const CGFloat width = parent ? parent->bounds().size.width - 2 * inset : frame.size.width;
    if (std::abs(frame.origin.x - inset) > 1 || std::abs(frame.size.width - width) > 1) {
        mark(system, lsSearchBarFrameFixedKey);
        system->setFrame(CGRectMake(inset, frame.origin.y, width, frame.size.height));
    }
    system->layer()->setCornerRadius(radius);
    system->setClipsToBounds(true);
    s_movingFrame = false;
}

/// C: the small icons beside the field hidden once, and every backdrop and
/// picture of the system bar behind the box cleared, so that the box's
/// placeholder is the only one.
void clearingPass(UIView* bar) {
    if (!marked(bar, lsSearchIconsHiddenKey) && bar->superview()) {
        for (const Strong<UIView>& outer : bar->superview()->subviews()) {
            if (!contains(outer.get(), Name::SearchFieldContainerWord)) continue;
            for (const Strong<UIView>& inner : outer->subviews()) {
                if (!contains(inner.get(), Name::SearchTextFieldWord)) continue;
                for (const Strong<UIView>& icon : inner->subviews()) {
                    const CGFloat w = icon->frame().size.width;
                    if (!objc::as<UIImageView>(icon.get()) || w <= 5 || w >= 20) continue;
                    icon->setHidden(true);
                    mark(bar, lsSearchIconsHiddenKey);
                }
            }
        }
    }
    bar->layer()->setBackgroundColor(nullptr);
    if (UIView* line = bottomLineOf(bar)) line->setHidden(true);
    for (UIView* v = bar->superview(); v; v = v->superview()) {
        clearColours(v);
        for (const Strong<UIView>& s : v->subviews()) {
            if (contains(s.get(), Name::SearchBackgroundWord) && objc::as<UIImageView>(s.get())) {
                auto* picture = objc::as<UIImageView>(s.get());
                picture->setImage(nullptr);
                picture->setAlpha(0);
                for (const Strong<UIView>& inner : s->subviews())
                    if (auto* iv = objc::as<UIImageView>(inner.get())) iv->setImage(nullptr);
            } else if (contains(s.get(), Name::SearchFieldContainerWord)) {
                clearColours(s.get());
                for (const Strong<UIView>& field : s->subviews()) {
                    if (LSClassNameOf(field.get()) != "UISearchBarTextField") continue;
                    if (auto* text = objc::as<UITextField>(field.get())) {
                        if (UIView* left = text->leftView()) left->setAlpha(0);
                    }
                    for (const Strong<UIView>& part : field->subviews())
                        if (contains(part.get(), Name::SearchFieldBackgroundWord)) part->setAlpha(0);
                }
            }
        }
        if (objc::as<UISearchBar>(v)) break;
    }
}

} // namespace

void LSHookSearchBar_setUnactiveStyle(UIView* self, SEL cmd) {
    orig_SearchBar_setUnactiveStyle(self, cmd);
    if (Strong<UIImage> image = themedBox()) applyThemedBox(self, image.get());
}

void LSHookSearchBar_setUnactiveStyleWithEnableRestore(UIView* self, SEL cmd) {
    orig_SearchBar_setUnactiveStyleWithEnableRestore(self, cmd);
    if (themedBox()) objc::send<void>(self, SEL_("setUnactiveStyle"));
}

void LSHookSearchBar_restore(UIView* self, SEL cmd) {
    orig_SearchBar_restore(self, cmd);
    if (themedBox()) objc::send<void>(self, SEL_("setUnactiveStyle"));
}

void LSHookSearchBar_initContanerView(UIView* self, SEL cmd) {
    orig_SearchBar_initContanerView(self, cmd);
    if (themedBox()) objc::send<void>(self, SEL_("setUnactiveStyle"));
}

void LSHookSearchBar_layoutSubviews(UIView* self, SEL cmd) {
    orig_SearchBar_layoutSubviews(self, cmd);
    if (!LSStartupReady()) return;
    if (LSSettings::shared()->roundCardSearchBarEnabled()) roundCardAdjust(self);
    if (themedBox()) clearingPass(self);
}

void LSHookSearchBar_didMoveToWindow(UIView* self, SEL cmd) {
    orig_SearchBar_didMoveToWindow(self, cmd);
    if (!self->window() || !themedBox()) return;
    if (UIView* container = containerOf(self)) clearColours(container);
}

void LSHookSearchBar_traitCollectionDidChange(UIView* self, SEL cmd, id previous) {
    orig_SearchBar_traitCollectionDidChange(self, cmd, previous);
    auto* before = objc::as<UITraitCollection>(static_cast<objc::Object*>(previous));
    if (!before || before->userInterfaceStyle() == self->traitCollection()->userInterfaceStyle()) return;
    if (!LSStartupReady() || !LSThemingActive() || !LSSettings::shared()->themePageBgEnabled()) return;
    // The picture of the other appearance: read again past the image cache.
    LSClearImageCache();
    UIView* container = containerOf(self);
    auto* box = container ? objc::as<UIImageView>(container->viewWithTag(kLSSearchBoxImageTag)) : nullptr;
    if (!box) return;
    Strong<UIImage> image = LSThemeImageForAlias("input_search");
    box->setImage(image.get());
}
