#include "lustrine/hooks/loader/LSBubbleEffectCells.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSMessageTime.h"
#include "lustrine/ui/LSBubbleEffects.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIView.h"

#include <string>

namespace {

constexpr NSInteger kWalkDepth = 8;

/// What a decorated view was built with, so that changed settings build its
/// effects again while unchanged ones leave them running.
const char kAppliedKey = 0;

struct EffectSettings {
    NSInteger body = 0, border = 0, fill = 0, scope = 0;
    Strong<UIColor> primary, secondary;
    std::string signature;
};

std::string colourText(UIColor* c) {
    if (!c) return "-";
    const UIColor::RGBA v = c->resolvedRGBA(nullptr);
    return std::to_string(v.r) + "," + std::to_string(v.g) + "," + std::to_string(v.b) + "," + std::to_string(v.a);
}

EffectSettings currentSettings() {
    LSSettings* s = LSSettings::shared();
    EffectSettings e;
    e.body = s->bubbleBodyEffect();
    e.border = s->bubbleBorderEffect();
    e.fill = s->bubbleFillEffect();
    e.scope = s->bubbleEffectScope();
    e.primary = s->bubblePrimaryColor();
    e.secondary = s->bubbleSecondaryColor();
    e.signature = std::to_string(e.body) + "/" + std::to_string(e.border) + "/" + std::to_string(e.fill) + "/" +
                  colourText(e.primary.get()) + "/" + colourText(e.secondary.get());
    return e;
}

bool inScope(NSInteger scope, UIView* target) {
    if (scope == 0) return true;
    const bool right = LSViewIsOnRightHalf(target);
    return scope == 1 ? right : !right;
}

void clear(UIView* view) {
    LSClearBubbleEffects(view);
    objc::objc_setAssociatedObject(view, &kAppliedKey, nullptr, objc::AssociationPolicy::RetainNonatomic);
}

void walk(UIView* view, const EffectSettings* settings, NSInteger depth) {
    if (!view || depth > kWalkDepth) return;
    const std::vector<Strong<UIView>> children = view->subviews();
    for (const Strong<UIView>& child : children) {
        UIView* subview = child.get();
        if (!LSViewClassNameMatches(subview)) {
            walk(subview, settings, depth + 1);
            continue;
        }
        UIView* target = subview->superview() ? subview->superview() : subview;
        const bool decorated = LSHasGlowLayer(target);
        if (!settings || !inScope(settings->scope, target)) {
            if (decorated) clear(target);
            continue;
        }
        auto* applied = objc::as<NSString>(objc::objc_getAssociatedObject(target, &kAppliedKey));
        if (decorated && applied && applied->str() == settings->signature) {
            // Built once: only the bubble's size may have moved on.
            LSRefitBubbleEffects(target);
            continue;
        }
        if (target != subview) LSSetBubbleEffectSource(target, subview);
        // A bubble not laid out yet has nothing to decorate; the pass after
        // layout builds its effects.
        const CGRect area = LSBubbleEffectArea(target);
        if (area.size.width < 1 || area.size.height < 1) continue;
        LSApplyBubbleEffects(target, settings->body, settings->border, settings->fill, settings->primary.get(), settings->secondary.get());
        objc::objc_setAssociatedObject(target, &kAppliedKey, NSStr(settings->signature), objc::AssociationPolicy::CopyNonatomic);
    }
}

} // namespace

BOOL LSBubbleEffectsEnabled() {
    LSSettings* s = LSSettings::shared();
    return s->bubbleBodyEffect() >= 1 || s->bubbleBorderEffect() >= 1 || s->bubbleFillEffect() >= 1;
}

BOOL LSHasGlowLayer(UIView* view) { return LSHasBubbleEffects(view); }

void LSApplyBubbleEffectsToCell(UIView* cell) {
    if (!cell) return;
    if (LSSettings::shared()->pluginEnabled() && LSBubbleEffectsEnabled()) {
        const EffectSettings settings = currentSettings();
        return walk(cell, &settings, 0);
    }
    // Off: bubbles decorated earlier in this process stop animating.
    if (LSBubbleEffectsAppliedInProcess()) walk(cell, nullptr, 0);
}

void LSApplyBubbleEffectsToCellLater(UIView* cell) {
    if (!cell) return;
    Weak<UIView> weak(cell);
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (Strong<UIView> held = weak.lock()) LSApplyBubbleEffectsToCell(held.get());
    });
}

void LSRemoveBubbleEffects(UIView* view, NSInteger depth) {
    if (!view || depth > kWalkDepth) return;
    const std::vector<Strong<UIView>> children = view->subviews();
    for (const Strong<UIView>& child : children) {
        if (LSHasGlowLayer(child.get())) clear(child.get());
        LSRemoveBubbleEffects(child.get(), depth + 1);
    }
}
