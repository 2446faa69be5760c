// Hooks of the red packets: the cover that opens over the chat takes the
// theme's cover picture and label colours, the message in the chat and the
// packet's layout view the theme's red-packet text colour.

#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSThemeConfig.h"
#include "lustrine/hooks/loader/LSRedPacketSkin.h"
#include "lustrine/hooks/loader/LSSmallViewNames.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWindow.h"

void LSHookHongbaoCover_didMoveToWindow(UIView* self, SEL cmd) {
    orig_HongbaoCover_didMoveToWindow(self, cmd);
    if (!self->window() || !LSStartupReady() || !LSThemingActive()) return;
    Strong<UIImage> cover = LSThemeImageForAlias("hb_cover");
    if (cover) LSScheduleRedPacketCoverSkin(self, cover.get());
}

// --- the red-packet message and its layout view: their labels in the
// theme's red-packet text colour

namespace {

/// The theme's red-packet text colour while theming; nil leaves the host's.
Strong<UIColor> hongbaoTextColour() {
    if (!LSStartupReady() || !LSThemingActive()) return nullptr;
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    return config ? LSColorForAppearance(config->hongbaoTextColor(), config->hongbaoTextColorDark()) : nullptr;
}

/// The label that the message view keeps in the instance variable `name`.
/// Hosts that declare it on the message view's companion class are read
/// there, but only from a view of that class: another class's variable says
/// nothing about this view's memory.
UILabel* messageLabel(UIView* view, LSSmallViewName name) {
    const std::string& ivarName = LSSmallViewNameText(name);
    const objc::Ivar* ivar = objc::class_getInstanceVariable(objc::object_getClass(view), ivarName.c_str());
    if (!ivar) {
        Class companion = objc::objc_getClass(LSSmallViewNameText(LSSmallViewName::HongbaoFallbackClass).c_str());
        if (!companion || !objc::object_isKindOfClass(view, companion)) return nullptr;
        ivar = objc::class_getInstanceVariable(companion, ivarName.c_str());
    }
    if (!ivar || !ivar->isObject) return nullptr;
    try {
        return objc::as<UILabel>(objc::object_getIvar(view, ivar));
    } catch (const NSException&) {
        return nullptr;
    }
}

void colourMessageLabel(UIView* view, LSSmallViewName name) {
    Strong<UIColor> colour = hongbaoTextColour();
    if (!colour) return;
    if (UILabel* label = messageLabel(view, name)) label->setTextColor(colour.get());
}

} // namespace

void LSHookHongbaoMessage_updateTitleLabel(UIView* self, SEL cmd) {
    orig_HongbaoMessage_updateTitleLabel(self, cmd);
    colourMessageLabel(self, LSSmallViewName::HongbaoTitleIvar);
}

void LSHookHongbaoMessage_updateDescLabel(UIView* self, SEL cmd) {
    orig_HongbaoMessage_updateDescLabel(self, cmd);
    colourMessageLabel(self, LSSmallViewName::HongbaoDescIvar);
}

void LSHookHongbaoLayout_layoutSubviews(UIView* self, SEL cmd) {
    orig_HongbaoLayout_layoutSubviews(self, cmd);
    Strong<UIColor> colour = hongbaoTextColour();
    if (!colour) return;
    // The layout view keeps its labels in the sections it is made of.
    for (const Strong<UIView>& section : self->subviews()) {
        for (const Strong<UIView>& child : section->subviews()) {
            if (auto* label = objc::as<UILabel>(child.get())) label->setTextColor(colour.get());
        }
    }
}
