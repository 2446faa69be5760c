/*
 * Reshapes the host's chat cells after the host has laid them out, and answers some of its
 * questions about avatars, colours and highlights. The cell's layout hook collects the message,
 * avatar, name label and bubble once in a CellParts and hands it through the passes in a fixed
 * order: avatar frame, merging and flat layout, failed-send icon, time label, nameplate. Later
 * passes rely on the positions and hidden states left by earlier ones. State that must outlast a
 * layout sits on the views as associated objects, and prepareForReuse clears what the passes added
 * before the cell takes another message.
 */
#include "lustrine/hooks/pages/LSMessageCellHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeConfig.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/chat/LSChatPageHooks.h"
#include "lustrine/hooks/loader/LSAvatarFrames.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSChatTimeBackground.h"
#include "lustrine/hooks/loader/LSHooks.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSMessageCellNames.h"
#include "lustrine/hooks/loader/LSMessageTime.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/hooks/pages/LSNameplates.h"
#include "lustrine/ui/LSBubbleEffects.h"

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <cmath>
#include <string_view>

namespace {

using Word = LSMessageCellName;

// Holds the section of the cell laid out last while bubble rotation is on. Relaxed access is
// enough, since the number guards no other data.
std::atomic<NSInteger> gBubbleRotationIndex{0};
// Starts at 40 and then follows the avatars seen in layout: the host's height if it lies between
// 30 and 80, or the flat layout's own size once that is applied.
double gLastChatAvatarSize = 40.0;

// The text belongs to the Objective-C runtime, so returning a view of it copies nothing. A null
// object gives an empty name, which matches no word.
std::string_view classNameOf(const objc::Object* object) {
    return object ? std::string_view(objc::class_getName(objc::object_getClass(object))) : std::string_view();
}
// An empty word must not match: find would report it at position 0 of any name, and every view
// would pass the test.
bool nameHas(std::string_view name, std::string_view word) { return !word.empty() && name.find(word) != std::string_view::npos; }
bool nameHas(std::string_view name, Word word) { return nameHas(name, LSMessageCellNameText(word)); }

// Startup is tested first, so neither the theming gate nor the settings are asked before it has
// finished.
bool themed() { return LSStartupReady() && LSThemingActive(); }
bool pluginOn() { return LSStartupReady() && LSSettings::shared()->pluginEnabled(); }

/// The message the cell holds (the host's message instance variable).
objc::Object* messageOf(UIView* cell) {
    if (!cell) return nullptr;
    const std::string& name = LSBubbleHostNameText(LSBubbleHostName::MessageIvar);
    // The lookup also covers superclasses, so a subclass of the cell that declares the variable
    // works too. The isObject test keeps a number or struct of that name from being read as a
    // pointer.
    const objc::Ivar* ivar = objc::class_getInstanceVariable(objc::object_getClass(cell), name.c_str());
    return ivar && ivar->isObject ? objc::object_getIvar(cell, ivar) : nullptr;
}
// Tells a message that knows its side from one that doesn't. isSenderMessage is false both for a
// received message and for an unknown one, so code that must separate the two asks here first.
bool answersSender(objc::Object* message) { return message && objc::respondsToSelector(message, SEL_("isSender")); }
bool isSenderMessage(objc::Object* message) { return answersSender(message) && objc::send<bool>(message, SEL_("isSender")); }

// Takes the first match among the direct subviews. The pointer is not retained; the cell keeps the
// view alive as long as it stays a subview.
UIView* avatarContainerOf(UIView* cell) {
    for (const Strong<UIView>& v : cell->subviews()) {
        if (nameHas(classNameOf(v.get()), "HeadImage")) return v.get();
    }
    return nullptr;
}

Strong<UILabel> nameLabelOf(UIView* cell) {
    if (!objc::respondsToSelector(cell, SEL_("getNameLabel"))) return nullptr;
    return Strong<UILabel>(objc::send<UILabel*>(cell, SEL_("getNameLabel")));
}

/// The first direct subview, else grandchild, that is a bubble; with the
/// view holding it.
struct BubbleFind {
    UIView* bubble = nullptr;
    UIView* holder = nullptr;
};
BubbleFind findBubble(UIView* cell) {
    // All direct subviews are tried before any grandchild, so a bubble placed directly in the cell
    // wins even over one nested in an earlier sibling.
    for (const Strong<UIView>& v : cell->subviews()) {
        if (LSViewClassNameMatches(v.get())) return {v.get(), cell};
    }
    for (const Strong<UIView>& v : cell->subviews()) {
        for (const Strong<UIView>& g : v->subviews()) {
            if (LSViewClassNameMatches(g.get())) return {g.get(), v.get()};
        }
    }
    return {};
}

/// What the passes of one layout share: the message, the avatar container,
/// the name label and the bubble are found once. The passes move frames and
/// add labels but make or take away none of these views, and the bubble test
/// reads the class names and sizes, which the moves keep.
struct CellParts {
    // Borrowed from the cell, like the avatar and bubble pointers, so a CellParts must not outlive
    // the layout call that made it.
    objc::Object* message = nullptr;
    UIView* avatar = nullptr;
    Strong<UILabel> name;
    BubbleFind bubble;
    /// Whether the message continues its sender's run, once a pass asked.
    std::optional<bool> continues;
};

bool continuesRun(UIView* cell, CellParts& parts) {
    // The empty optional means not yet asked, so a false answer is kept as well. The merge and
    // nameplate passes thereby act on the same answer, even though the first one hides views in
    // between.
    if (!parts.continues) parts.continues = LSMessageCellIsSender(cell);
    return *parts.continues;
}

CellParts partsOf(UIView* cell) {
    CellParts parts;
    parts.message = messageOf(cell);
    parts.avatar = avatarContainerOf(cell);
    parts.name = nameLabelOf(cell);
    parts.bubble = findBubble(cell);
    return parts;
}

/// YES on a view that a merged run hid: the run shows again only what it
/// hid itself, never a label or avatar the host keeps hidden (the name
/// label of a one-to-one chat, the avatar of a system line).
const char kHiddenByRunKey = 0;

void setHiddenByRun(UIView* view, bool hide) {
    if (!view) return;
    // Only the presence of the mark counts. A view shown by the host gets it on the first hide and
    // loses it when shown again; a view the host had already hidden never gets it, so the later
    // call with hide false returns early and leaves it hidden.
    const bool marked = objc::objc_getAssociatedObject(view, &kHiddenByRunKey) != nullptr;
    if (hide) {
        if (!view->isHidden() && !marked)
            objc::objc_setAssociatedObject(view, &kHiddenByRunKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::RetainNonatomic);
        view->setHidden(true);
        return;
    }
    if (!marked) return;
    objc::objc_setAssociatedObject(view, &kHiddenByRunKey, nullptr, objc::AssociationPolicy::RetainNonatomic);
    view->setHidden(false);
}

/// The name label a message shows: the host's own while it is shown, else
/// the receiver-name label of a one-to-one chat.
Strong<UILabel> shownNameLabel(UIView* cell, const Strong<UILabel>& name) {
    // The result can still be hidden, or null, when there is no receiver label to fall back on, so
    // callers have to check both.
    if (name && !name->isHidden()) return name;
    Strong<UILabel> receiver = LSFindTaggedLabel(cell);
    return receiver ? receiver : name;
}

// Views with these tags are left where they are when moveSubviews shifts the rest of the cell.
bool isOwnTag(NSInteger tag) { return tag == 0xABCD0E01 || tag == 0xABCD0E02 || tag == 0xABCD0E04; }

// --- pass 1: avatar frame

void applyAvatarFramePass(const CellParts& parts) {
    LSSettings* settings = LSSettings::shared();
    if (!settings->pluginEnabled() || !settings->avatarFrameEnabled() || !settings->avatarFrameInChatEnabled()) return;
    objc::Object* message = parts.message;
    UIView* container = parts.avatar;
    if (!container) return;
    // A message that cannot tell its side gets no frame, and one left on the container from before
    // is taken off.
    if (!answersSender(message)) return LSRemoveAvatarFrame(container);
    Strong<UIView> image;
    // The class is compared exactly, so a subclass takes the other branch. There valueForKey
    // raises on an unknown key, which is caught, and the container itself then serves as the
    // image.
    if (Class avatarClass = LSHostClass(LSHostRole::AvatarView); avatarClass && objc::object_getClass(container) == avatarClass) {
        image = objc::send<UIView*>(container, SEL_("headImageView"));
    } else {
        try {
            image = objc::as<UIView>(container->valueForKey(LSMessageCellNameText(Word::AvatarImageKey)));
        } catch (const NSException&) {
        }
    }
    if (!image) image = container;
    LSApplyAvatarFrame(container, image, YES, isSenderMessage(message));
}

// --- pass 2: merged runs and the flat layout

void styleFlatName(UILabel* label, LSSettings* settings) {
    // The three tables share the index w. Weights 2 and 3 use the same PingFang face; 3 looks
    // heavier through its stroke, and the negative width fills the letters as well as outlining
    // them, where a positive one would leave them hollow.
    static const char* const kFonts[] = {"PingFangSC-Regular", "PingFangSC-Medium", "PingFangSC-Semibold", "PingFangSC-Semibold"};
    static constexpr UIFontWeight kWeights[] = {UIFontWeightRegular, UIFontWeightMedium, UIFontWeightSemibold, UIFontWeightBold};
    static constexpr double kStrokes[] = {0, 0, 0, -1.5};
    const NSInteger w = std::clamp<NSInteger>(settings->flatNameFontWeight(), 0, 3);
    double base;
    // The size change is always counted from the first size seen on this label. With 14 and a
    // delta of 2 each layout gives 16; counted from the current font it would grow to 18, then 20.
    if (auto* kept = objc::as<NSNumber>(objc::objc_getAssociatedObject(label, "lsFlatOrig"))) {
        base = kept->doubleValue();
    } else {
        base = label->font() ? label->font()->pointSize() : 13;
        // A size outside 8 to 30 is not taken as a sensible start, so 13 stands in for it.
        if (base > 30 || base < 8) base = 13;
        objc::objc_setAssociatedObject(label, "lsFlatOrig", NSNumber::numberWithDouble(base), objc::AssociationPolicy::RetainNonatomic);
    }
    const NSInteger delta = settings->flatNameFontSizeDelta();
    // The floor keeps small names legible: base 13 with delta -6 gives 7, which becomes 8.
    const CGFloat size = std::max<CGFloat>(base + delta, 8);
    Strong<UIFont> font = UIFont::fontWithName(kFonts[w], size);
    if (!font) font = UIFont::systemFontOfSize(size, kWeights[w]);
    Strong<UIColor> colour(label->textColor() ? label->textColor() : UIColor::labelColor());
    Strong<NSString> hex = settings->flatNameColorHex();
    const bool hasHex = hex && hex->length() > 0;
    if (hasHex) {
        // A hex text that gives no colour leaves the label's present colour in place.
        if (Strong<UIColor> c = LSColorFromHex(hex)) colour = c;
    }
    std::string text;
    if (NSString* t = label->text()) text = t->str();
    else if (Strong<NSAttributedString> a = label->attributedText()) text = a->string()->str();
    const std::string hexText = hasHex ? hex->str() : std::string();
    // These four values record what the label was last styled with. If weight, delta, hex text and
    // name are all unchanged, the attributed text is not rebuilt.
    auto* w0 = objc::as<NSNumber>(objc::objc_getAssociatedObject(label, "lsFlatW"));
    auto* d0 = objc::as<NSNumber>(objc::objc_getAssociatedObject(label, "lsFlatD"));
    auto* c0 = objc::as<NSString>(objc::objc_getAssociatedObject(label, "lsFlatC"));
    auto* t0 = objc::as<NSString>(objc::objc_getAssociatedObject(label, "lsFlatT"));
    if (w0 && d0 && c0 && t0 && w0->integerValue() == w && d0->integerValue() == delta && c0->str() == hexText && t0->str() == text) {
        // The colour is set even when nothing else changed, because the host's colour setter can
        // have replaced it since the last layout.
        if (hasHex) label->setTextColor(colour.get());
        return;
    }
    // Leaving before the four values are stored means an empty label is styled as soon as it has
    // text.
    if (!font || text.empty()) return;
    Strong<NSMutableDictionary> attributes = NSMutableDictionary::dictionary();
    attributes->setObject(font.get(), NSStr(NSFontAttributeName));
    attributes->setObject(colour.get(), NSStr(NSForegroundColorAttributeName));
    // Values above 3 were clamped to index 3, so this test and the table agree on them: a setting
    // of 5 gets the -1.5 stroke.
    if (settings->flatNameFontWeight() > 2) {
        attributes->setObject(NSNumber::numberWithDouble(kStrokes[w]), NSStr(NSStrokeWidthAttributeName));
        attributes->setObject(colour.get(), NSStr(NSStrokeColorAttributeName));
    }
    label->setAttributedText(NSAttributedString::make(text, attributes.get()));
    // Changes the label's width and height, so it has to happen before applyMergeAndFlat reads the
    // frame to place the name beside the avatar.
    label->sizeToFit();
    objc::objc_setAssociatedObject(label, "lsFlatW", NSNumber::numberWithInteger(w), objc::AssociationPolicy::RetainNonatomic);
    objc::objc_setAssociatedObject(label, "lsFlatD", NSNumber::numberWithInteger(delta), objc::AssociationPolicy::RetainNonatomic);
    objc::objc_setAssociatedObject(label, "lsFlatC", NSStr(hexText), objc::AssociationPolicy::CopyNonatomic);
    objc::objc_setAssociatedObject(label, "lsFlatT", NSStr(text), objc::AssociationPolicy::CopyNonatomic);
}

struct Candidate {
    UIView* view = nullptr;
    CGFloat area = 0;
};

UIView* largestCandidate(UIView* cell, UIView* avatar, UIView* name) {
    const CGFloat cellW = cell->bounds().size.width;
    // A visible view wins whatever its area; a hidden or nearly transparent one is used only if no
    // visible one qualifies.
    Candidate visible, other;
    for (const Strong<UIView>& s : cell->subviews()) {
        UIView* v = s.get();
        if (v == avatar || v == name || v->tag() == 0xABCD0E01 || v->tag() == 0xABCD0E02) continue;
        if (objc::as<UILabel>(v) || objc::as<UIButton>(v)) continue;
        // Frame and bounds differ while a view is scaled, so the larger of the two is measured.
        const CGFloat w = std::max(v->frame().size.width, v->bounds().size.width);
        const CGFloat h = std::max(v->frame().size.height, v->bounds().size.height);
        // Drops small ornaments and full-width backgrounds. In a cell 320 wide, a view of 30 by 20
        // just passes with an area of 600, while one 305 wide fails because it exceeds 300.
        if (h < 20 || w * h < 600 || w > cellW - 20) continue;
        Candidate& pick = !v->isHidden() && v->alpha() >= 0.05 ? visible : other;
        // With equal areas the earlier subview stays, since only a larger one replaces it.
        if (w * h > pick.area) pick = {v, w * h};
    }
    return visible.view ? visible.view : other.view;
}

/// The resend button of a failed message, a small button the host puts
/// beside the bubble at its height: it goes where the bubble goes, or it
/// would be left behind pointing at nothing.
bool isBesideBubble(UIView* view, const CGRect& frame, const CGRect& bubble) {
    if (!objc::as<UIButton>(view) || view->isHidden()) return false;
    const CGSize b = view->bounds().size;
    // Both sides must lie between 15 and 50 points, which leaves out larger buttons as well as
    // tiny ones.
    if (b.width < 15 || b.width > 50 || b.height < 15 || b.height > 50) return false;
    const CGFloat midY = frame.origin.y + frame.size.height / 2;
    // For a bubble at y 10 with height 40, a button counts when its middle lies from 10 to 50.
    return midY >= bubble.origin.y && midY <= bubble.origin.y + bubble.size.height;
}

/// Moves every direct subview that passes the filter by (dx, dy). The
/// views go to their saved frames, which already hold any time growth of a
/// bubble among them, so the bubble's frame hook must not add it again.
void moveSubviews(UIView* cell, UIView* avatar, UIView* name, UIView* bubble, UIView* container, bool sender, CGFloat dx, CGFloat dy,
                  bool vertical) {
    const CGFloat cellW = cell->bounds().size.width;
    // Taken before the loop, so the test for buttons uses the bubble's place from before the move
    // whatever the order of the subviews.
    const CGRect bubbleRef = LSOriginalFrame(container);
    const std::vector<Strong<UIView>> children = cell->subviews();
    for (const Strong<UIView>& s : children) {
        UIView* v = s.get();
        // The avatar and the name are placed by the caller, so moving them here would shift them
        // twice.
        if (v == avatar || v == name || isOwnTag(v->tag())) continue;
        const CGRect r = LSOriginalFrame(v);
        const bool big = v == bubble || v == container || r.size.width * r.size.height >= 600;
        if (!big && !isBesideBubble(v, r, bubbleRef)) continue;
        // Leaves views that hug the message's own edge, where the avatar sits. In a cell 375 wide,
        // a sent message's view whose right edge is at 350 stays, being past 345; for a received
        // one the limit is a left edge below 30.
        if (sender ? r.origin.x + r.size.width > cellW - 30 : r.origin.x < 30) continue;
        // Views may reach 10 points past either edge but no further. The right limit is applied
        // last and wins: width 100 at x 250 in a cell 320 wide would end at 350, so x becomes 230.
        CGFloat x = std::max<CGFloat>(r.origin.x + dx, -10);
        if (x + r.size.width > cellW + 10) x = cellW + 10 - r.size.width;
        // In a horizontal move the view keeps its present y rather than the saved one, so a
        // vertical change made since then survives.
        const CGFloat y = vertical ? r.origin.y + dy : v->frame().origin.y;
        LSSetOwnFrame(v, CGRectMake(x, y, r.size.width, r.size.height));
    }
}

void applyMergeAndFlat(UIView* cell, CellParts& parts) {
    LSSettings* settings = LSSettings::shared();
    if (!settings->pluginEnabled()) return;
    const bool flat = settings->bubbleFlatLayoutEnabled();
    if (!flat && !settings->bubbleMergeEnabled()) return;
    Strong<NSIndexPath> path = LSIndexPathForCell(cell);
    // A cell with no index path counts as a first row and gets the full vertical arrangement.
    const bool rowAfterFirst = path && path->row() > 0;
    UIView* avatar = parts.avatar;
    const Strong<UILabel>& name = parts.name;
    CGRect avatarFrame = avatar ? avatar->frame() : CGRectZero;
    if (avatar) {
        const CGFloat h = avatarFrame.size.height;
        if (h >= 30 && h <= 80) gLastChatAvatarSize = h;
    }
    const bool sender = isSenderMessage(parts.message);
    // Saved right after the host's own layout and before anything below moves. The moves are
    // measured from these frames, so repeated layouts do not add up their offsets.
    if (flat) {
        for (const Strong<UIView>& v : cell->subviews())
            objc::objc_setAssociatedObject(v.get(), &LSSavedFrameKey, NSValue::valueWith(v->frame()), objc::AssociationPolicy::RetainNonatomic);
    }
    const bool continues = continuesRun(cell, parts);
    const bool hideAvatar = flat && (sender ? settings->flatHideSenderAvatar() : settings->flatHideReceiverAvatar());
    // Called with false as well, since that is what brings back an avatar or name hidden while the
    // cell stood inside a run.
    setHiddenByRun(avatar, continues || hideAvatar);
    setHiddenByRun(name.get(), continues);
    // Merging alone ends here: it hides the repeated avatar and name but moves nothing.
    if (!flat) return;

    const CGFloat cellW = cell->bounds().size.width;
    // Half of the width left over by the content goes to each side, plus 12 points. A cell 400
    // wide at 90 percent gives 400 * 10 / 200 + 12 = 32.
    const CGFloat margin = cellW * CGFloat(100 - settings->flatContentWidthPct()) / 200 + 12;
    const CGFloat gap = settings->flatAvatarBubbleGap();
    if (avatar) {
        CGRect f = avatarFrame;
        const NSInteger s = settings->flatAvatarSize();
        // A setting outside 28 to 80 keeps the host's size, and a difference of up to half a point
        // is ignored.
        if (s >= 28 && s <= 80 && std::abs(CGFloat(s) - f.size.width) > 0.5) {
            f.size = CGSizeMake(s, s);
            gLastChatAvatarSize = s;
        }
        // Uses the size after resizing, so a sent avatar keeps its right edge on the margin: 400 -
        // 32 - 40 puts it at 328, ending at 368, before the offset setting.
        f.origin.x = sender ? cellW - margin - f.size.width + settings->flatHeadOffsetSendX() : margin + settings->flatHeadOffsetRecvX();
        const bool resized = !CGSizeEqualToSize(f.size, avatarFrame.size);
        if (!CGRectEqualToRect(f, avatarFrame)) avatar->setFrame(f);
        // The name and bubble below are placed from this copy, so it has to hold the avatar's new
        // place.
        avatarFrame = f;
        // The frame image was fitted to the host's size: an avatar that is
        // its own image view has its new size now, and the frame follows it.
        if (resized) applyAvatarFramePass(parts);
    }
    if (name && !name->isHidden()) styleFlatName(name.get(), settings);

    // The bubble: by class, else the largest plausible view.
    UIView* bubble = parts.bubble.bubble;
    UIView* container = parts.bubble.holder;
    // Here the holder is the cell itself, because the fallback searches only direct subviews.
    if (!bubble) {
        bubble = largestCandidate(cell, avatar, name.get());
        container = cell;
    }
    if (!bubble) return;
    const CGRect bf = bubble->frame();
    // A bubble of such a size is not laid out yet or is not a bubble; the avatar is already
    // placed, but nothing else moves.
    if (bf.size.width < 15 || bf.size.height < 20 || bf.size.width > cellW - 20) return;
    // A frame is given in its superview's coordinates, so one inside a nested holder must be
    // converted before it is compared with cell positions.
    auto inCell = [&](const CGRect& r) { return container == cell ? r : container->convertRectToView(r, cell); };
    // The container is what moves when the bubble lies inside it.
    UIView* moving = container == cell ? bubble : container;

    // Later rows of a section only shift sideways, with dy 0. With cell width 400, margin 32 and
    // no offset, a received bubble saved at x 60 moves by -28.
    if (rowAfterFirst) {
        const CGRect ref = inCell(LSOriginalFrame(bubble));
        const CGFloat target = sender ? cellW - margin - ref.size.width + settings->flatBubbleOffsetSendX() : margin + settings->flatBubbleOffsetRecvX();
        if (std::abs(target - ref.origin.x) > 0.5) moveSubviews(cell, avatar, name.get(), bubble, moving, sender, target - ref.origin.x, 0, false);
    } else {
        UIView* shownName = name.get();
        Strong<UILabel> receiverName = LSFindTaggedLabel(cell);
        // The receiver label is shown only for a received one-to-one message that starts a run and
        // has no visible host name. In the other cases a label left from an earlier layout is
        // hidden, as a reused cell may still hold one.
        if (!settings->privateShowReceiverName()) {
            if (receiverName) receiverName->setHidden(true);
        } else if (LSCurrentChatIsGroup() || sender || (name && !name->isHidden()) || continues) {
            if (receiverName) receiverName->setHidden(true);
        } else {
            // Without a chat name or display name, shownName remains the host's label, and the
            // hidden test below then skips placing it.
            NSString* chat = LSCurrentChatUserName();
            Strong<NSString> display = chat && chat->length() > 0 ? LSContactDisplayName(chat) : nullptr;
            if (display && display->length() > 0) {
                receiverName = LSMakeReceiverNameLabel(cell, display);
                receiverName->setHidden(false);
                shownName = receiverName.get();
            }
        }
        if (avatar && shownName && !shownName->isHidden()) {
            const CGRect a = avatarFrame;
            CGRect n = shownName->frame();
            // The name sits 8 points from the avatar, on the side facing the middle. A received
            // avatar at x 32, 40 wide, puts it at 80; a sent one at 328 puts a name 50 wide at
            // 270. The offset setting is added after that.
            n.origin.x = (sender ? a.origin.x - n.size.width - 8 : a.origin.x + a.size.width + 8) + settings->flatNameOffsetX();
            n.origin.y = a.origin.y + (a.size.height - n.size.height) / 2 + settings->flatNameOffsetY();
            shownName->setFrame(n);
        }
        const CGRect current = inCell(bubble->frame());
        CGFloat tx = sender ? cellW - margin - current.size.width : margin;
        tx += sender ? settings->flatBubbleOffsetSendX() : settings->flatBubbleOffsetRecvX();
        // A continuing message moves up to -4, closer to the one above. Without an avatar the
        // bubble starts at 52, otherwise below it: avatar y 10, height 40 and gap 4 give 54.
        const CGFloat ty = continues ? -4 : !avatar ? 52 : avatarFrame.origin.y + avatarFrame.size.height + gap;
        // The target comes from the current width, but the distance is measured from the saved
        // frame, because moveSubviews adds it to saved frames.
        const CGRect ref = inCell(LSOriginalFrame(bubble));
        if (std::abs(tx - ref.origin.x) > 0.5 || std::abs(ty - ref.origin.y) > 0.5)
            moveSubviews(cell, avatar, shownName, bubble, moving, sender, tx - ref.origin.x, ty - ref.origin.y, true);
    }
    // Moved views can lie outside the cell, at y -4 or up to 10 points past its sides, and
    // clipping would cut them off.
    cell->setClipsToBounds(false);
    // The row's own holder may clip no more; the table itself keeps its
    // edge, or the moved rows would be drawn over the bars around it.
    if (UIView* up = cell->superview(); up && !objc::as<UIScrollView>(up)) up->setClipsToBounds(false);
}

// --- pass 3: the failed-send icon

void applyFailIcon(UIView* cell) {
    if (!LSThemingActive() || !LSSettings::shared()->themeBubbleEnabled()) return;
    Strong<UIImage> icon = LSThemeImageForAlias("msg_send_fail");
    if (!icon) return;
    // Without this mode a button may draw the picture as a template in its tint colour.
    Strong<UIImage> original = icon->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
    for (const Strong<UIView>& v : cell->subviews()) {
        auto* button = objc::as<UIButton>(v.get());
        if (!button) continue;
        const CGSize b = button->bounds().size;
        // The button is recognised by its shape: 15 to 50 points on each side, a nearly square
        // picture and no solid background.
        if (b.width < 15 || b.width > 50 || b.height < 15 || b.height > 50) continue;
        Strong<UIImage> shown = button->imageForState(UIControlStateNormal);
        if (!shown) shown = button->backgroundImageForState(UIControlStateNormal);
        // The height test also guards the division that follows.
        if (!shown || shown->size().height <= 0) continue;
        const CGFloat ratio = shown->size().width / shown->size().height;
        if (ratio < 0.8 || ratio > 1.2) continue;
        if (UIColor* bg = button->backgroundColor(); bg && bg->alphaComponent() > 0.5) continue;
        if (shown.get() == original.get()) continue;
        button->setImage(original.get(), UIControlStateNormal);
        // Set for the pressed state too, or a picture the host gave that state would return while
        // the button is held.
        button->setImage(original.get(), UIControlStateHighlighted);
    }
}

// --- pass 4: the time label

void applyTimePass(UIView* cell, const CellParts& parts) {
    // Switching the setting off clears labels from cells already on screen at their next layout.
    if (!LSSettings::shared()->msgTimeEnabled()) return LSRemoveTaggedSubviews(cell);
    const BubbleFind& found = parts.bubble;
    Strong<UILabel> name = shownNameLabel(cell, parts.name);
    // The bubble's superview is read now rather than taken from the holder found earlier, and null
    // is passed on when there is no bubble.
    LSApplyMessageTimeLabel(cell, parts.message, found.bubble, found.bubble ? found.bubble->superview() : nullptr, parts.avatar, name.get());
}

// --- pass 5: the nameplate

Strong<NSString> groupSenderOf(objc::Object* message) {
    if (!message) return nullptr;
    // The keys are tried in order, each in its own try block, so a message class lacking the first
    // can still answer the second. Empty strings count as no answer.
    for (Word key : {Word::GroupSenderA, Word::GroupSenderB}) {
        try {
            auto s = objc::as<NSString>(message->valueForKey(LSMessageCellNameText(key)));
            if (s && s->length() > 0) return Strong<NSString>(s);
        } catch (const NSException&) {
        }
    }
    return nullptr;
}

void applyNameplatePass(UIView* cell, CellParts& parts) {
    LSSettings* settings = LSSettings::shared();
    if (!settings->nameplateEnabled() || !settings->nameplateShowInChat()) return;
    const NSInteger scope = settings->nameplateScope();
    objc::Object* message = parts.message;
    // A cell spans its table, so its own middle never lies right of the
    // table's: the message's side decides, else the avatar's place.
    UIView* avatar = parts.avatar;
    // Asking answersSender first keeps an unknown side from being taken for a received message.
    // With neither a side nor an avatar, the left is assumed.
    const bool onRight = answersSender(message) ? isSenderMessage(message) : avatar && LSViewIsOnRightHalf(avatar);
    // Scope 1 keeps plates on the right side only, scope 2 on the left only; other values allow
    // both.
    if ((scope == 1 && !onRight) || (scope == 2 && onRight)) return;
    // A merged run shows its sender once, name and plate together on its
    // first message; the later ones carry no plate at their bubbles.
    if (settings->pluginEnabled() && (settings->bubbleFlatLayoutEnabled() || settings->bubbleMergeEnabled()) && continuesRun(cell, parts)) {
        // A reused or re-laid cell may carry a plate from when it began a run, so it is removed
        // rather than just not added.
        if (parts.bubble.bubble && parts.bubble.bubble->superview()) LSRemoveNameplates(parts.bubble.bubble->superview());
        else if (parts.name) LSRemoveNameplates(parts.name.get());
        return;
    }
    Strong<NSString> contact;
    Strong<UILabel> name = parts.name;
    if (LSCurrentChatIsGroup()) {
        contact = groupSenderOf(message);
    } else {
        // For a sent one-to-one message the contact stays null, since the chat's user name would
        // name the other person.
        if (!onRight) contact = Strong<NSString>(LSCurrentChatUserName());
        if (!name || name->isHidden()) name = LSFindTaggedLabel(cell);
    }
    // A visible name carries the plate; only without one does it go to the bubble's holder.
    if (name && !name->isHidden()) return LSApplyChatNameplate(name.get(), contact.get());
    // Taking a time growth back may have made the bubble too small to count.
    const BubbleFind found = LSViewClassNameMatches(parts.bubble.bubble) ? parts.bubble : findBubble(cell);
    if (!found.bubble) return;
    UIView* holder = found.bubble->superview() ? found.bubble->superview() : found.bubble;
    LSApplyChatNameplateAlt(holder, contact.get(), onRight);
}

} // namespace

NSInteger LSBubbleRotationIndex() { return gBubbleRotationIndex.load(std::memory_order_relaxed); }
void LSSetBubbleRotationIndex(NSInteger section) { gBubbleRotationIndex.store(section, std::memory_order_relaxed); }
double LSLastChatAvatarSize() { return gLastChatAvatarSize; }

// --- MessageCell

void LSHookMessageCell_setChatRoomNameLabelTextColor(UIView* self, SEL cmd) {
    // The original goes first so that the theme's colour is the one that stays. A missing config
    // or colour keeps the host's choice.
    orig_MessageCell_setChatRoomNameLabelTextColor(self, cmd);
    if (!themed()) return;
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    if (!config) return;
    Strong<UIColor> colour = LSColorForAppearance(config->chatNameColor(), config->chatNameColorDark());
    if (!colour) return;
    // With a flat name colour set, styleFlatName puts that one over this at the next layout.
    if (Strong<UILabel> name = nameLabelOf(self)) name->setTextColor(colour.get());
}

void LSHookMessageCell_layoutSubviews(UIView* self, SEL cmd) {
    // The passes read frames the host has just set, so its layout has to be finished first.
    orig_MessageCell_layoutSubviews(self, cmd);
    if (!LSStartupReady()) return;
    // Key lookups on host objects can raise, and the exception must not escape into UIKit's
    // layout. A pass that raises also ends the ones after it for this layout.
    try {
        // Stored before the passes, and left unchanged when the cell has no index path.
        if (LSSettings::shared()->bubbleRotationEnabled()) {
            if (Strong<NSIndexPath> path = LSIndexPathForCell(self)) LSSetBubbleRotationIndex(path->section());
        }
        CellParts parts = partsOf(self);
        applyAvatarFramePass(parts);
        // Must precede the time label, which is placed from the moved bubble and the shown name.
        // The nameplate follows last, since the time pass can change the bubble's size.
        applyMergeAndFlat(self, parts);
        applyFailIcon(self);
        applyTimePass(self, parts);
        applyNameplatePass(self, parts);
    } catch (const NSException&) {
    }
}

void LSHookMessageCell_setHighlighted(UIView* self, SEL cmd, BOOL highlighted) {
    // Swallows the call, so under a theme the cell does not take the highlighted state at all. The
    // animated variant does the same, because the host may use either selector.
    if (themed()) return;
    orig_MessageCell_setHighlighted(self, cmd, highlighted);
}

void LSHookMessageCell_setHighlighted_animated(UIView* self, SEL cmd, BOOL highlighted, BOOL animated) {
    if (themed()) return;
    orig_MessageCell_setHighlighted_animated(self, cmd, highlighted, animated);
}

void LSHookMessageCell_prepareForReuse(UIView* self, SEL cmd) {
    orig_MessageCell_prepareForReuse(self, cmd);
    if (!pluginOn()) return;
    // Cleared here because the next message may need none of these parts, and its passes may
    // return before touching them.
    LSRemoveTaggedSubviews(self);
    LSPositionMessageTimeLabel(self);
    LSResetMessageSubviewMarks(self);
    for (const Strong<UIView>& v : self->subviews()) {
        // Goes over all matching subviews, not just the first one that avatarContainerOf would
        // give.
        if (nameHas(classNameOf(v.get()), "HeadImage")) LSRemoveAvatarFrame(v.get());
    }
    if (!LSSettings::shared()->nameplateEnabled()) return;
    // The plate can sit on the name label or on the bubble's holder, depending on which was
    // available at layout, so both places are cleared.
    if (Strong<UILabel> name = nameLabelOf(self)) LSRemoveNameplates(name.get());
    if (const BubbleFind found = findBubble(self); found.bubble && found.bubble->superview()) LSRemoveNameplates(found.bubble->superview());
}

// --- YYAsyncImageView

void LSHookYYAsyncImageView_setFrame(UIView* self, SEL cmd, CGRect frame) {
    // Growth is added on the way in, so a frame the host sets keeps the room made for the time
    // label.
    orig_YYAsyncImageView_setFrame(self, cmd, LSBubbleFrameWithGrowth(self, frame));
    // The effects on the bubble's holder cover the bubble as it is now, a
    // time label's growth included.
    if (!LSBubbleEffectsAppliedInProcess()) return;
    if (UIView* holder = self->superview(); holder && LSHasBubbleEffects(holder)) LSRefitBubbleEffects(holder);
}

// --- ChatContent, BubbleText, ColorFilterView

BOOL LSHookChatContent_isShowHeadImage(UIView* self, SEL cmd) {
    if (pluginOn() && LSSettings::shared()->hideChatAvatarEnabled()) return NO;
    return orig_ChatContent_isShowHeadImage(self, cmd);
}

BOOL LSHookChatContent_isShowSourceView(UIView* self, SEL cmd) {
    if (themed()) {
        // A missing config or an unset option falls through to the host's answer.
        if (LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig(); config && config->hideSourceTitle()) return NO;
    }
    return orig_ChatContent_isShowSourceView(self, cmd);
}

Strong<NSObject> LSHookBubbleText_contentTextColor(UIView* self, SEL cmd) {
    if (themed()) {
        if (LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig()) {
            // Here the side is asked of the view itself, not of a message; one that cannot answer
            // takes the received colour.
            const bool sender = objc::respondsToSelector(self, SEL_("isSender")) && objc::send<bool>(self, SEL_("isSender"));
            Strong<UIColor> colour = sender ? LSColorForAppearance(config->bubbleSendTextColor(), config->bubbleSendTextColorDark())
                                            : LSColorForAppearance(config->bubbleRecvTextColor(), config->bubbleRecvTextColorDark());
            if (colour) return colour;
        }
    }
    return orig_BubbleText_contentTextColor(self, cmd);
}

void LSHookColorFilterView_setBackgroundColor(UIView* self, SEL cmd, id colour) {
    if (themed()) {
        if (auto* c = objc::as<UIColor>(colour)) {
            // Green must be above 0.5 and stronger than red and blue. For example 0.2, 0.8, 0.3
            // becomes clear, while 0.2, 0.4, 0.1 passes through. A colour that cannot be read as
            // RGB is passed on unchanged.
            CGFloat r = 0, g = 0, b = 0, a = 0;
            // The host's green default shows through a theme as a green
            // wash; other colours are the user's.
            if (c->getRed(&r, &g, &b, &a) && g > 0.5 && g > r && g > b) return orig_ColorFilterView_setBackgroundColor(self, cmd, UIColor::clearColor());
        }
    }
    orig_ColorFilterView_setBackgroundColor(self, cmd, colour);
}

// --- AvatarView and RoundAvatarView

namespace {

bool roundAll() {
    LSSettings* s = LSSettings::shared();
    // All three switches are required because an avatar being created is in no cell yet, so its
    // side is not known.
    return s->avatarRoundEnabled() && s->avatarRoundSenderEnabled() && s->avatarRoundReceiverEnabled();
}

NSUInteger cornerSize(UIView* view, NSUInteger requested) {
    if (!LSSettings::shared()->avatarRoundEnabled()) return requested;
    const CGFloat f = LSAvatarCornerRadius(view);
    // A negative factor means the avatar keeps the corner the host asked for.
    if (f < 0) return requested;
    const CGSize b = view->bounds().size;
    const CGFloat s = std::min(b.width, b.height);
    // The factor is a share of half the shorter side: on a view of 40 by 44, 1 gives 20 and 0.5
    // gives 10. Before the view has a size, the factor scales the requested corner instead.
    // Fractions are cut off, so 6.75 becomes 6.
    const double size = s > 0 ? f * s / 2 : std::max<CGFloat>(f, 0) * CGFloat(requested);
    return size <= 0 ? 0 : NSUInteger(size);
}

UIView* headImageViewOf(UIView* view) {
    return objc::respondsToSelector(view, SEL_("headImageView")) ? objc::send<UIView*>(view, SEL_("headImageView")) : nullptr;
}

} // namespace

Strong<NSObject> LSHookAvatarView_initWithUsrName_headImgUrl_bAutoUpdate_bRoundCorner(UIView* self, SEL cmd, id user, id url, BOOL autoUpdate,
                                                                                      BOOL round) {
    // The setting can only add rounding; a round avatar the host asks for stays round.
    const bool flag = pluginOn() ? (round || roundAll()) : round;
    return orig_AvatarView_initWithUsrName_headImgUrl_bAutoUpdate_bRoundCorner(self, cmd, user, url, autoUpdate, flag);
}

Strong<NSObject> LSHookRoundAvatarView_initWithRoundCorner(UIView* self, SEL cmd, BOOL round) {
    const bool flag = LSStartupReady() ? (round || roundAll()) : round;
    return orig_RoundAvatarView_initWithRoundCorner(self, cmd, flag);
}

void LSHookAvatarView_setConerSize(UIView* self, SEL cmd, NSUInteger size) {
    orig_AvatarView_setConerSize(self, cmd, pluginOn() ? cornerSize(self, size) : size);
    // Follows the original, so masking ends up off and a frame reaching past the avatar's edge is
    // not cut.
    if (pluginOn() && LSAvatarFrameEnabledHere(self)) self->layer()->setMasksToBounds(false);
}

void LSHookRoundAvatarView_setConerSize(UIView* self, SEL cmd, NSUInteger size) {
    orig_RoundAvatarView_setConerSize(self, cmd, cornerSize(self, size));
    if (LSAvatarFrameEnabledHere(self)) self->layer()->setMasksToBounds(false);
}

void LSHookAvatarView_layoutSubviews(UIView* self, SEL cmd) {
    orig_AvatarView_layoutSubviews(self, cmd);
    if (!pluginOn()) return;
    try {
        LSSettings* settings = LSSettings::shared();
        const bool flat = settings->bubbleFlatLayoutEnabled();
        UIView* parent = self->superview();
        UIView* inner = headImageViewOf(self);
        const bool inCell = parent && nameHas(classNameOf(parent), Word::MessageCellWord);
        if (inCell) {
            // Returns before the corner and frame work, which a hidden avatar does not need.
            if ((settings->bubbleMergeEnabled() || flat) && LSMessageCellIsSender(parent)) return self->setHidden(true);
            if (flat && (settings->flatHideSenderAvatar() || settings->flatHideReceiverAvatar())) {
                objc::Object* message = messageOf(parent);
                bool sender;
                if (answersSender(message)) {
                    sender = isSenderMessage(message);
                } else {
                    // Without a message to ask, the avatar's middle decides: in a cell 375 wide, x
                    // 320 with width 40 gives 340, right of 187.5, so it counts as sent. A cell
                    // narrower than 50 is too small to judge.
                    const CGFloat w = parent->bounds().size.width;
                    if (w < 50) return;
                    const CGRect f = self->frame();
                    sender = f.origin.x + f.size.width / 2 > w / 2;
                }
                if (sender ? settings->flatHideSenderAvatar() : settings->flatHideReceiverAvatar()) return self->setHidden(true);
            }
            const CGFloat w = self->bounds().size.width;
            if (flat && w > 20 && w <= 80) {
                // Leaves a rim of 3 points around the picture: an avatar 40 wide gets an inner
                // view of 34 at 3, 3.
                const CGFloat d = std::max<CGFloat>(w - 6, 10);
                for (const Strong<UIView>& v : self->subviews()) {
                    if (v.get() != inner && !nameHas(classNameOf(v.get()), Word::AvatarInnerWord)) continue;
                    const CGRect f = v->frame();
                    // An inner view already in place is not set again, which avoids needless
                    // layout work.
                    if (f.origin.x == 3 && f.origin.y == 3 && std::abs(f.size.width - d) <= 0.5) continue;
                    v->setFrame(CGRectMake(3, 3, d, d));
                }
            }
        }
        LSApplyAvatarCorner(self->layer(), self, self->bounds().size.width, self->bounds().size.height);
        // The corner is chosen by the outer avatar but computed from the inner view's own size,
        // which can be smaller.
        if (inner) LSApplyAvatarCorner(inner->layer(), self, inner->bounds().size.width, inner->bounds().size.height);
        // Inside a message cell the frame is left to applyAvatarFramePass, which knows the
        // message's side; here both flags are simply NO.
        if (!inCell) LSApplyAvatarFrame(self, inner ? inner : self, NO, NO);
    } catch (const NSException&) {
    }
}

void LSHookRoundAvatarView_layoutSubviews(UIView* self, SEL cmd) {
    orig_RoundAvatarView_layoutSubviews(self, cmd);
    if (!LSStartupReady()) return;
    LSApplyAvatarCorner(self->layer(), self, self->bounds().size.width, self->bounds().size.height);
    UIView* first = nullptr;
    // Each key has its own try block, so a missing part does not stop the other. The first part
    // found also serves as the image for the frame.
    for (Word key : {Word::RoundAvatarImageKey, Word::RoundAvatarBorderKey}) {
        Strong<UIView> part;
        try {
            part = objc::as<UIView>(self->valueForKey(LSMessageCellNameText(key)));
        } catch (const NSException&) {
        }
        if (!part) continue;
        if (!first) first = part;
        LSApplyAvatarCorner(part->layer(), self, part->bounds().size.width, part->bounds().size.height);
    }
    UIView* parent = self->superview();
    // An avatar without a superview gets its frame as well; only one inside a matching holder is
    // left out.
    if (!parent || !nameHas(classNameOf(parent), Word::BubbleHolderA)) LSApplyAvatarFrame(self, first ? first : self, NO, NO);
}

void LSHookAvatarView_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_AvatarView_didMoveToSuperview(self, cmd);
    if (!pluginOn() || !LSSettings::shared()->avatarRoundEnabled() || !self->superview()) return;
    const CGSize s = self->bounds().size;
    // The corner depends on the size, so a view that has none yet is put off instead of getting a
    // corner of zero.
    if (s.width <= 0 || s.height <= 0) return LSApplyAvatarCornerLater(self);
    LSApplyAvatarCorner(self->layer(), self, s.width, s.height);
    if (UIView* inner = headImageViewOf(self)) LSApplyAvatarCorner(inner->layer(), self, inner->bounds().size.width, inner->bounds().size.height);
    if (LSAvatarFrameEnabledHere(self)) {
        self->setClipsToBounds(false);
        // The superview would cut an overhanging frame just as the avatar itself would, so both
        // stop clipping.
        self->superview()->setClipsToBounds(false);
    }
}

// --- ChatTimeCellView

void LSHookChatTimeCellView_layoutInternal(UIView* self, SEL cmd) {
    orig_ChatTimeCellView_layoutInternal(self, cmd);
    // Applied before the theming test, so the time background does not depend on an active theme.
    LSApplyChatTimeBackground(self);
    if (!themed()) return;
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    if (!config) return;
    Strong<UIColor> colour = LSColorForAppearance(config->chatTimeColor(), config->chatTimeColorDark());
    if (!colour) return;
    const std::string& name = LSMessageCellNameText(Word::ChatTimeLabel);
    // The label is reached through its instance variable; a missing one, or one that holds
    // something other than a label, leaves the colour alone.
    if (const objc::Ivar* ivar = objc::class_getInstanceVariable(objc::object_getClass(self), name.c_str()); ivar && ivar->isObject) {
        if (auto* label = objc::as<UILabel>(objc::object_getIvar(self, ivar))) label->setTextColor(colour.get());
    }
}

void LSHookChatTimeCellView_didMoveToWindow(UIView* self, SEL cmd) {
    orig_ChatTimeCellView_didMoveToWindow(self, cmd);
    // UIKit also calls this when the view leaves its window, where the window is null and there is
    // nothing to draw.
    if (self->window()) LSApplyChatTimeBackgroundLater(self);
}
