#include "lustrine/hooks/pages/LSNameplates.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSNameplateDefault.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeInfo.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/ui/LSGIFView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

const char LSNameplateRefKey = 0;
const char LSNameplateAltRefKey = 0;

Strong<UIView> LSNameplateViewForContactRef(NSString* ref, double size);

namespace {

bool isEmpty(const NSString* s) { return !s || s->length() == 0; }

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

Strong<NSString> themeDefaultRef() {
    return LSDefaultNameplateRef([]() -> Strong<NSString> {
        Strong<LSThemeInfo> theme = LSThemeRegistry::shared()->activeTheme();
        if (!theme || !theme->rootPath()) return nullptr;
        const std::string folder = theme->rootPath()->str() + "/accessories";
        Strong<NSArray> names = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(folder);
        if (!names) return nullptr;
        std::vector<std::string> sorted;
        for (NSObject* o : *names) {
            if (auto* name = objc::as<NSString>(o)) sorted.push_back(name->str());
        }
        // The folder lists in no fixed order; the first name wins.
        std::sort(sorted.begin(), sorted.end());
        for (const std::string& name : sorted) {
            if (!lowered(name).starts_with("nameplate")) continue;
            return NSStr("lsa:" + NSStr(name)->stringByDeletingPathExtension()->str());
        }
        return nullptr;
    });
}

/// References whose picture could not be had, for the theme generation
/// they were seen under.
struct Misses {
    unsigned long long generation = 0;
    std::set<std::string> refs;
};
Misses& misses() {
    static Misses s_misses;
    const unsigned long long now = LSDefaultNameplateResetCount();
    if (s_misses.generation != now) {
        s_misses.generation = now;
        s_misses.refs.clear();
    }
    return s_misses;
}

Strong<NSString> storedRef(UIView* holder, const char& key) { return Strong<NSString>(objc::as<NSString>(objc::objc_getAssociatedObject(holder, &key))); }

UIView* taggedChild(UIView* holder, NSInteger tag) {
    for (const Strong<UIView>& v : holder->subviews()) {
        if (v->tag() == tag) return v.get();
    }
    return nullptr;
}

CGFloat textWidth(UILabel* label) {
    CGFloat t = 0;
    if (Strong<NSAttributedString> attributed = label->attributedText(); attributed && attributed->length() > 0) {
        t = attributed->boundingRectWithSize(CGSizeMake(1e6, 1e6), NSStringDrawingUsesLineFragmentOrigin).size.width;
    } else if (NSString* text = label->text()) {
        Strong<NSMutableDictionary> attributes = NSMutableDictionary::dictionary();
        if (UIFont* font = label->font()) attributes->setObject(font, NSStr(NSFontAttributeName));
        t = NSStringSizeWithAttributes(text, attributes.get()).width;
    }
    t = std::ceil(t);
    const CGFloat bw = label->bounds().size.width;
    if (t > bw && bw != 0) t = bw;
    return t;
}

/// Steps shared by the label and bubble variants: replaces a plate whose
/// reference changed, makes a missing one. Answers the plate to place, or
/// null when there is none.
UIView* ensurePlate(UIView* holder, NSInteger tag, const char& key, NSString* ref, double size) {
    UIView* existing = taggedChild(holder, tag);
    Strong<NSString> stored = storedRef(holder, key);
    const bool same = stored ? (ref && stored->view() == ref->view()) : isEmpty(ref);
    if (existing && !same) {
        existing->removeFromSuperview();
        existing = nullptr;
    }
    if (!existing && isEmpty(ref) && same) return nullptr;
    if (!existing || !same) {
        objc::objc_setAssociatedObject(holder, &key, ref ? Strong<NSString>(ref) : NSStr(""), objc::AssociationPolicy::CopyNonatomic);
        if (isEmpty(ref)) return nullptr;
        // A reference without a readable picture shows nothing; the miss is
        // remembered, so the next layout asks no file again.
        Strong<UIView> plate = LSNameplateViewForContactRef(ref, size);
        if (!plate) return nullptr;
        plate->setTag(tag);
        holder->addSubview(plate.get());
        existing = plate.get();
    }
    return existing;
}

} // namespace

Strong<NSString> LSNameplateRefForContact(NSStringArg userName) {
    LSSettings* settings = LSSettings::shared();
    if (!userName.isNil() && !userName.view().empty()) {
        if (Strong<NSDictionary> map = settings->nameplateContactMap()) {
            auto* value = objc::as<NSString>(map->objectForKey(userName.view()));
            if (!isEmpty(value)) return Strong<NSString>(value);
        }
    }
    Strong<NSString> fallback = settings->nameplateDefaultAsset();
    if (!isEmpty(fallback.get())) return fallback;
    return themeDefaultRef();
}

Strong<UIView> LSNameplateViewForContactRef(NSString* ref, double size) {
    if (isEmpty(ref)) return nullptr;
    Misses& known = misses();
    const std::string key = ref->str();
    if (known.refs.count(key)) return nullptr;
    const CGRect frame = CGRectMake(0, 0, size, size);
    Strong<UIImage> image;
    if (ref->view().starts_with("lsa:")) {
        image = LSThemeResourceStore::shared()->accessoryImageForRef(ref->view().substr(4));
    } else {
        const std::string path = LSNameplatesPath()->str() + "/" + key;
        if (NSFileManager::defaultManager()->fileExistsAtPath(path)) {
            if (lowered(key).ends_with(".gif")) {
                if (Strong<LSGIFView> gif = LSGIFView::viewWithGIFPath(path, frame)) {
                    gif->layer()->setContentsGravity(kCAGravityResizeAspect);
                    return gif;
                }
            } else {
                image = LSCachedImageAtPath(path);
            }
        }
    }
    if (!image) {
        known.refs.insert(key);
        return nullptr;
    }
    Strong<UIImageView> view = UIView::make<UIImageView>(frame);
    view->setImage(image.get());
    view->setContentMode(UIViewContentModeScaleAspectFit);
    view->setClipsToBounds(true);
    return view;
}

Strong<UIView> LSNameplateViewForContact(NSStringArg userName, double size) {
    Strong<NSString> ref = LSNameplateRefForContact(userName);
    return LSNameplateViewForContactRef(ref.get(), size);
}

void LSForgetNameplateMisses() { misses().refs.clear(); }

Strong<NSString> LSContactIdForCellLabel(UILabel* label) {
    UIView* cell = label;
    while (cell && !objc::as<UITableViewCell>(cell)) cell = cell->superview();
    if (!cell) return nullptr;
    try {
        const std::string& ivarName = LSBubbleHostNameText(LSBubbleHostName::MessageIvar);
        const objc::Ivar* ivar = objc::class_getInstanceVariable(objc::object_getClass(cell), ivarName.c_str());
        objc::Object* message = ivar && ivar->isObject ? objc::object_getIvar(cell, ivar) : nullptr;
        if (!message) return nullptr;
        const std::string& senderName = LSChatHostNameText(LSChatHostName::SenderContact);
        const objc::Ivar* senderIvar = objc::class_getInstanceVariable(objc::object_getClass(message), senderName.c_str());
        objc::Object* sender = senderIvar && senderIvar->isObject ? objc::object_getIvar(message, senderIvar) : nullptr;
        if (!sender) return nullptr;
        auto name = objc::as<NSString>(sender->valueForKey(LSChatHostNameText(LSChatHostName::UserName)));
        return isEmpty(name) ? nullptr : Strong<NSString>(name);
    } catch (const NSException&) {
        return nullptr;
    }
}

namespace {

void applyBesideLabel(UILabel* label, NSStringArg userName, bool session) {
    if (!label) return;
    UIView* holder = label->superview();
    if (!holder) return;
    Strong<NSString> name = userName.isNil() || userName.view().empty() ? LSContactIdForCellLabel(label) : NSStr(userName.view());
    Strong<NSString> ref = LSNameplateRefForContact(name.get());
    if (!ref) ref = NSStr("");
    LSSettings* settings = LSSettings::shared();
    const double size = session ? settings->nameplateSessionSize() : settings->nameplateSize();
    UIView* existingBefore = taggedChild(holder, kLSNameplateLabelTag);
    UIView* plate = ensurePlate(holder, kLSNameplateLabelTag, LSNameplateRefKey, ref.get(), size);
    if (!plate) return;
    if (plate != existingBefore) {
        label->setClipsToBounds(false);
        holder->setClipsToBounds(false);
    }
    const CGRect f = label->frame();
    const CGFloat s = plate->frame().size.width;
    const CGFloat ox = session ? settings->nameplateSessionOffsetX() : settings->nameplateOffsetX();
    const CGFloat oy = session ? settings->nameplateSessionOffsetY() : settings->nameplateOffsetY();
    const NSInteger position = session ? settings->nameplateSessionPosition() : settings->nameplatePosition();
    CGPoint origin;
    switch (position) {
    case 1: origin = CGPointMake(f.origin.x - s - ox, f.origin.y + (f.size.height - s) / 2 + oy); break;
    case 2:
        if (!session) {
            origin = CGPointMake(ox + f.origin.x, f.origin.y - s + oy);
            break;
        }
        [[fallthrough]];
    case 3:
        if (!session) {
            origin = CGPointMake(ox + f.origin.x, f.origin.y + f.size.height + oy);
            break;
        }
        [[fallthrough]];
    default: origin = CGPointMake(ox + f.origin.x + textWidth(label), f.origin.y + (f.size.height - s) / 2 + oy); break;
    }
    plate->setFrame(CGRectMake(origin.x, origin.y, s, s));
}

} // namespace

void LSApplyChatNameplate(UILabel* label, NSStringArg userName) { applyBesideLabel(label, userName, false); }
void LSApplySessionNameplate(UILabel* label, NSStringArg userName) { applyBesideLabel(label, userName, true); }

void LSApplyChatNameplateAlt(UIView* bubbleHolder, NSStringArg userName, BOOL onRight) {
    if (!bubbleHolder) return;
    UIView* holder = bubbleHolder->superview();
    if (!holder) return;
    Strong<NSString> ref = LSNameplateRefForContact(userName);
    if (!ref) ref = NSStr("");
    const double size = LSSettings::shared()->nameplateSize();
    UIView* plate = ensurePlate(holder, kLSNameplateBubbleTag, LSNameplateAltRefKey, ref.get(), size);
    if (!plate) return;
    bubbleHolder->setClipsToBounds(false);
    holder->setClipsToBounds(false);
    // A table keeps its edge: rows drawn past it would cover the bars
    // around it.
    if (UIView* up = holder->superview(); up && !objc::as<UIScrollView>(up)) up->setClipsToBounds(false);
    const CGRect f = bubbleHolder->frame();
    const CGFloat s = CGFloat(size);
    const CGFloat x = (onRight ? f.origin.x + f.size.width : f.origin.x) - s / 2;
    plate->setFrame(CGRectMake(x, f.origin.y - s / 3 + LSSettings::shared()->nameplateOffsetY(), s, s));
}

void LSRemoveNameplates(UIView* view) {
    if (!view) return;
    UIView* holder = view->superview();
    if (!holder) return;
    const std::vector<Strong<UIView>> children = holder->subviews();
    for (const Strong<UIView>& v : children) {
        if (v->tag() == kLSNameplateLabelTag || v->tag() == kLSNameplateBubbleTag) v->removeFromSuperview();
    }
    objc::objc_setAssociatedObject(holder, &LSNameplateRefKey, nullptr, objc::AssociationPolicy::CopyNonatomic);
    objc::objc_setAssociatedObject(holder, &LSNameplateAltRefKey, nullptr, objc::AssociationPolicy::CopyNonatomic);
}
