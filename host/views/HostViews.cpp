/*
 * Builds, lays out and refreshes small UIKit views of the host app: search bar, bar backdrop,
 * cards, timeline pieces, avatars, badges, tab items and the in-app banner. A class usually pairs
 * a build function, bound to initWithFrame:, with a layout function bound to layoutSubviews; the
 * first creates the subviews and stores them in fields, the second gives them frames from the
 * current bounds. Layout therefore relies on build having run. Static functions become methods
 * when the class block registers them under a selector, and some of them reach one another by
 * sending that selector. Colours are often set again during layout. Avatar pictures come from
 * HostAvatarImage or HostGroupAvatarImage, and the tab item carries an MMBadgeView that sizes
 * itself from its text.
 */
#include "host/views/HostViews.h"

#include "host/assets/HostAssets.h"
#include "host/services/HostServices.h"
#include "host/services/MMInputToolBarStyle.h"
#include "host/services/WCSVGImage.h"

#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/uikit/UIBezierPath.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIVisualEffectView.h"

using host::afterSuper;
using host::afterSuperFrame;
using host::maxX;
using host::maxY;
using host::addTo;
using host::height;
using host::initWithFrame;
using host::override_;
using host::width;

OBJC_CLASS_IMPL(MMUIView, UIView) {}
OBJC_CLASS_IMPL(MMUILabel, UILabel) {}

// --- search bars

struct MMSearchBarViewImpl {
    // The class block further down can name the Search_ functions without qualification because
    // its body belongs to this struct. The other Impl structs work the same way.
    static void MMSearchBarView_setupClass(Class cls);

// The icon and the placeholder are children of the box, not of the bar, so their frames in
// Search_layout are in the box's coordinates. The bottom line is a child of the bar itself and is
// added after the box.
static void Search_build(MMSearchBarView* self) {
    self->m_searchBoxContainer = addTo(self, UIView::make());
    self->m_searchBoxContainer->setBackgroundColor(HostColor("BG_2"));
    self->m_searchBoxContainer->layer()->setCornerRadius(6);
    self->m_iconView = addTo(self->m_searchBoxContainer.get(), UIView::make<UIImageView>());
    self->m_iconView->setImage(WCSVGImage::imageNamed("icons_outlined_search", CGSizeMake(16, 16), HostColor("FG_1")));
    self->m_placeholderLabel = addTo(self->m_searchBoxContainer.get(), host::label(15, HostColor("FG_1")));
    self->m_placeholderLabel->setText("搜索");
    self->m_bottomLineView = addTo(self, UIView::make());
    self->m_bottomLineView->setBackgroundColor(HostColor("Separator_0"));
    self->setBackgroundColor(HostColor("BG_0"));
}
// The box is 36 points high, centred vertically, with 8 points free on each side. The std::max
// keeps its width from going negative while the bar is narrower than 16 points, for instance when
// it still has a zero frame.
static void Search_layout(MMSearchBarView* self) {
    const CGFloat w = width(self), h = height(self);
    self->m_searchBoxContainer->setFrame(CGRectMake(8, (h - 36) / 2, std::max<CGFloat>(0, w - 16), 36));
    const CGFloat boxW = std::max<CGFloat>(0, w - 16);
    // Icon and placeholder are placed around the middle of the box. With a bar 375 wide, boxW is
    // 359, the icon covers 153.5 to 169.5 and the text starts at 173.5, which leaves 4 points
    // between them. The y of 10 centres a 16 point icon in the 36 point box, so it has to change
    // along with either height.
    self->m_iconView->setFrame(CGRectMake(boxW / 2 - 26, 10, 16, 16));
    self->m_placeholderLabel->setFrame(CGRectMake(boxW / 2 - 6, 0, 60, 36));
    self->m_bottomLineView->setFrame(CGRectMake(0, h - 0.5, w, 0.5));
}
// Returns the bar to its resting look. The box colour goes back to BG_2, so a colour given through
// setSearchBoxContainerColor: is lost here.
static void Search_setUnactiveStyle(MMSearchBarView* self, SEL) {
    self->m_isActive = false;
    self->m_searchBoxContainer->setBackgroundColor(HostColor("BG_2"));
    self->m_placeholderLabel->setHidden(false);
}
// Sends setUnactiveStyle as a message instead of calling the function, so the implementation
// registered on the object's class is the one that runs. Search_restore does the same.
static void Search_setUnactiveStyleWithEnableRestore(MMSearchBarView* self, SEL) {
    objc::send<void>(self, SEL_("setUnactiveStyle"));
}
static void Search_restore(MMSearchBarView* self, SEL) { objc::send<void>(self, SEL_("setUnactiveStyle")); }
// Puts the corner radius back to the value Search_build gave it and asks for a new layout pass. It
// creates no views, so calling it again adds nothing twice.
static void Search_initContanerView(MMSearchBarView* self, SEL) {
    self->m_searchBoxContainer->layer()->setCornerRadius(6);
    self->setNeedsLayout();
}
static UIView* Search_searchBoxContainer(MMSearchBarView* self, SEL) { return self->m_searchBoxContainer.get(); }
static void Search_setSearchBoxContainerColor(MMSearchBarView* self, SEL, UIColor* color) {
    self->m_searchBoxContainer->setBackgroundColor(color);
}
static UIView* Search_bottomLineView(MMSearchBarView* self, SEL) { return self->m_bottomLineView.get(); }
};

OBJC_CLASS_IMPL_WITH(MMSearchBarView, UIView, MMSearchBarViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMSearchBarView, &Search_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMSearchBarView, &Search_layout>);
    // The layout function is also bound here because UIKit calls didMoveToWindow when the bar
    // enters or leaves a window. The frames are then computed from the size the bar has at that
    // moment, without waiting for a layout pass.
    override_(cls, "didMoveToWindow", &afterSuper<MMSearchBarView, &Search_layout>);
    override_(cls, "traitCollectionDidChange:", &host::afterSuperTraits<MMSearchBarView>);
    HostAddMethod(cls, "setUnactiveStyle", &Search_setUnactiveStyle);
    HostAddMethod(cls, "setUnactiveStyleWithEnableRestore", &Search_setUnactiveStyleWithEnableRestore);
    HostAddMethod(cls, "restore", &Search_restore);
    HostAddMethod(cls, "initContanerView", &Search_initContanerView);
    HostAddMethod(cls, "searchBoxContainer", &Search_searchBoxContainer);
    HostAddMethod(cls, "setSearchBoxContainerColor:", &Search_setSearchBoxContainerColor);
    HostAddMethod(cls, "bottomLineView", &Search_bottomLineView);
}

// --- bars, cards, wallet

struct MMNavBarBackdropViewImpl {
    static void MMNavBarBackdropView_setupClass(Class cls);

// The host's own bar backdrop: the bar colour over a blur of what scrolls
// under it, and a hairline at its foot.
static void Backdrop_build(MMNavBarBackdropView* self) {
    self->setBackgroundColor(HostColor("Nav_BG"));
    // The blur goes in before the hairline, so the line is drawn over it. Adding them the other
    // way round would put the hairline behind the blur.
    self->m_blurView = addTo(self, Strong<UIView>(UIVisualEffectView::makeWithEffect(
                                       UIBlurEffect::effectWithStyle(UIBlurEffectStyleSystemChromeMaterial))));
    self->m_lineView = addTo(self, UIView::make());
    self->m_lineView->setBackgroundColor(HostColor("Separator_0"));
    self->setTag(100885);
}
static void Backdrop_layout(MMNavBarBackdropView* self) {
    // The bar colour follows the appearance, so it is set on every pass.
    self->setBackgroundColor(HostColor("Nav_BG"));
    // Blur and hairline are sized by hand from the bounds, so they follow the bar's height only
    // through this function. For a bar 88 points high the line covers 87.5 to 88.
    self->m_blurView->setFrame(self->bounds());
    self->m_lineView->setFrame(CGRectMake(0, height(self) - 0.5, width(self), 0.5));
}
};

OBJC_CLASS_IMPL_WITH(MMNavBarBackdropView, UIView, MMNavBarBackdropViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMNavBarBackdropView, &Backdrop_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMNavBarBackdropView, &Backdrop_layout>);
}

struct MMCardCellBackgroundViewImpl {
    static void MMCardCellBackgroundView_setupClass(Class cls);

// Puts a gradient layer behind the card's content. With CAGradientLayer's default direction BG_2
// is at the top and BG_1 at the bottom. The layer is also kept in a field, because Card_layout has
// to resize and recolour it.
static void Card_build(MMCardCellBackgroundView* self) {
    Strong<CAGradientLayer> g = CAGradientLayer::layer();
    g->setColors(std::vector<CGColorRef>{HostColor("BG_2")->CGColor(), HostColor("BG_1")->CGColor()});
    self->layer()->addSublayer(g.get());
    self->m_gradientLayer = g;
}
// A sublayer does not follow its view's size by itself, so the frame is set here on each layout.
static void Card_layout(MMCardCellBackgroundView* self) {
    self->m_gradientLayer->setFrame(self->bounds());
    if (auto* g = objc::as<CAGradientLayer>(self->m_gradientLayer.get())) {
        UITraitCollection* traits = self->traitCollection();
        // A CGColor is a fixed value and does not change with light or dark appearance the way a
        // UIColor can. Both colours are therefore resolved again for the view's current traits;
        // the ones set in Card_build would otherwise stay as they were.
        g->setColors(std::vector<CGColorRef>{HostColor("BG_2")->CGColorForTraits(traits), HostColor("BG_1")->CGColorForTraits(traits)});
    }
}
};

OBJC_CLASS_IMPL_WITH(MMCardCellBackgroundView, UIView, MMCardCellBackgroundViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMCardCellBackgroundView, &Card_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMCardCellBackgroundView, &Card_layout>);
}

struct WCPayWalletEntryViewImpl {
    static void WCPayWalletEntryView_setupClass(Class cls);

// The green entry card: a container of entries, each a title over its icon.
static void WalletEntry_build(WCPayWalletEntryView* self) {
    self->setBackgroundColor(HostColor("Brand"));
    self->m_container = addTo(self, UIView::make());
    // Each row is a title and the name of its icon image. A further row becomes a further entry
    // with no other change, since WalletEntry_layout divides the width by the number of entries.
    const char* titles[][2] = {{"收付款", "WCPay_Money"}, {"钱包", "WCPay_Wallet"}};
    for (const auto& t : titles) {
        Strong<UIView> entry = addTo(self->m_container.get(), UIView::make());
        // The label must be added before the image view: WalletEntry_layout finds them by
        // position, label at index 0 and icon at index 1. Swapping the two, or adding another view
        // ahead of them, would give them each other's frames.
        Strong<UILabel> label = addTo(entry.get(), host::label(15, UIColor::whiteColor()));
        label->setText(t[0]);
        label->setTextAlignment(NSTextAlignmentCenter);
        addTo(entry.get(), host::imageView(t[1]));
        self->m_entries.push_back(entry);
    }
}
static void WalletEntry_layout(WCPayWalletEntryView* self) {
    // The card's colour is the host's brand colour for the appearance.
    self->setBackgroundColor(HostColor("Brand"));
    self->m_container->setFrame(self->bounds());
    // The entries share the width equally. The lower bound of 1 avoids a division by zero when
    // there are no entries.
    const CGFloat w = width(self) / std::max<size_t>(1, self->m_entries.size());
    for (size_t i = 0; i < self->m_entries.size(); ++i) {
        UIView* entry = self->m_entries[i].get();
        entry->setFrame(CGRectMake(w * i, 0, w, height(self)));
        // The icon (28), a gap of 8 and the title (20) make a block 56 points high that starts 30
        // points above the middle. In a card 140 high, top is 40, the icon covers 40 to 68 and the
        // title 76 to 96.
        const CGFloat top = height(self) / 2 - 30;
        entry->subviews()[1]->setFrame(CGRectMake(w / 2 - 14, top, 28, 28));
        entry->subviews()[0]->setFrame(CGRectMake(0, top + 36, w, 20));
    }
}
};

OBJC_CLASS_IMPL_WITH(WCPayWalletEntryView, UIView, WCPayWalletEntryViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<WCPayWalletEntryView, &WalletEntry_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCPayWalletEntryView, &WalletEntry_layout>);
}

struct WCPayWalletBusinessSectionHeaderImpl {
    static void WCPayWalletBusinessSectionHeader_setupClass(Class cls);

static void BusinessHeader_build(WCPayWalletBusinessSectionHeader* self) {
    self->m_titleLabel = addTo(self, host::label(14, HostColor("FG_1")));
    self->setBackgroundColor(HostColor("BG_0"));
}
// Sets the background again on each layout and gives the title the full height, with 16 points
// free at both sides; hence the 32 taken off the width.
static void BusinessHeader_layout(WCPayWalletBusinessSectionHeader* self) {
    self->setBackgroundColor(HostColor("BG_0"));
    self->m_titleLabel->setFrame(CGRectMake(16, 0, width(self) - 32, height(self)));
}
};

OBJC_CLASS_IMPL_WITH(WCPayWalletBusinessSectionHeader, UIView, WCPayWalletBusinessSectionHeaderImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<WCPayWalletBusinessSectionHeader, &BusinessHeader_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCPayWalletBusinessSectionHeader, &BusinessHeader_layout>);
    // Registers the field under its own name, so it can be looked up on the class as an instance
    // variable. Renaming the member means changing this string too, if lookups by name are to
    // match it.
    objc::class_addIvar(cls, "m_titleLabel", &WCPayWalletBusinessSectionHeader::m_titleLabel);
}

// --- Moments pieces

struct WCTimeLineHeaderViewImpl {
    static void WCTimeLineHeaderView_setupClass(Class cls);

// The order in which the subviews are added decides what covers what: the strip lies lowest, then
// the cover, then the name, and the avatar on top. The avatar has to come after both strip and
// cover because TLHeader_layout places it across their edge.
static void TLHeader_build(WCTimeLineHeaderView* self) {
    self->m_colorBar = addTo(self, UIView::make<WCTimeLineColorBarView>());
    self->m_colorBar->setBackgroundColor(HostColor("BG_2"));
    self->m_coverImageView = addTo(self, host::imageView("AlbumListViewBkg320x320"));
    self->m_coverImageView->setContentMode(UIViewContentModeScaleAspectFill);
    // Aspect fill scales the picture until it covers the view, which can make it larger than the
    // frame. Without clipping, the excess would be drawn over the strip below.
    self->m_coverImageView->setClipsToBounds(true);
    self->m_nameLabel = addTo(self, host::label(18, UIColor::whiteColor(), true));
    self->m_nameLabel->setTextAlignment(NSTextAlignmentRight);
    self->m_avatarView = addTo(self, UIView::make<UIImageView>());
    self->m_avatarView->layer()->setCornerRadius(8);
    self->m_avatarView->setClipsToBounds(true);
    MMContactMgr* contacts = HostContactMgr();
    // Both the contact manager and the user's own contact may be null. The name and the avatar
    // then stay empty and the header is still complete enough to be laid out.
    if (WCContact* me = contacts ? contacts->selfContact() : nullptr) {
        self->m_nameLabel->setText(me->nickName());
        self->m_avatarView->setImage(HostAvatarImage(HostText(me->userName()), 70));
    }
}
// The bottom 40 points belong to the strip and the rest to the cover. With a height of 320 the
// cover ends at 280, while the avatar covers 240 to 310 and so hangs 30 points into the strip. For
// a header lower than 40 points the std::max calls give the cover no height and start the strip at
// 0.
static void TLHeader_layout(WCTimeLineHeaderView* self) {
    const CGFloat w = width(self), h = height(self);
    self->m_coverImageView->setFrame(CGRectMake(0, 0, w, std::max<CGFloat>(0, h - 40)));
    self->m_colorBar->setFrame(CGRectMake(0, std::max<CGFloat>(0, h - 40), w, 40));
    // The strip takes the page colour again on every layout, whatever was
    // set on it in between.
    self->m_colorBar->setBackgroundColor(HostColor("BG_2"));
    self->m_avatarView->setFrame(CGRectMake(w - 16 - 70, h - 80, 70, 70));
    // The name ends 16 points left of the avatar: it starts at 16 and is w - 118 wide, so its
    // right edge is w - 102, and the avatar begins at w - 86. Its text is right-aligned, so it
    // reads up against the picture.
    self->m_nameLabel->setFrame(CGRectMake(16, h - 72, w - 16 - 70 - 32, 24));
}
// Sets the cover picture and the user's avatar again, with the same null checks as the build step.
// Without a contact the avatar keeps the image it has. The name label is not touched.
static void TLHeader_reloadCover(WCTimeLineHeaderView* self, SEL) {
    self->m_coverImageView->setImage(UIImage::imageNamed("AlbumListViewBkg320x320"));
    MMContactMgr* contacts = HostContactMgr();
    if (WCContact* me = contacts ? contacts->selfContact() : nullptr) {
        self->m_avatarView->setImage(HostAvatarImage(HostText(me->userName()), 70));
    }
}
};

OBJC_CLASS_IMPL_WITH(WCTimeLineHeaderView, UIView, WCTimeLineHeaderViewImpl) {
    HostAddMethod(cls, "reloadCover", &TLHeader_reloadCover);
    override_(cls, "initWithFrame:", &::initWithFrame<WCTimeLineHeaderView, &TLHeader_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCTimeLineHeaderView, &TLHeader_layout>);
}

struct WCTimeLineContentViewImpl {
    static void WCTimeLineContentView_setupClass(Class cls);

// Zero lines means no limit, so the text can wrap over as many lines as its frame has room for.
static void TLContent_build(WCTimeLineContentView* self) {
    self->m_textLabel = addTo(self, host::label(15, HostColor("FG_0")));
    self->m_textLabel->setNumberOfLines(0);
}
static void TLContent_layout(WCTimeLineContentView* self) {
    const CGFloat w = width(self);
    self->m_textLabel->setFrame(CGRectMake(0, 0, w, height(self)));
    // Pictures stand in a single row, 90 points square with 5 points between them, so they start
    // at x 0, 95, 190 and so on. The row neither wraps nor looks at the view's width.
    CGFloat x = 0;
    for (const auto& p : self->m_pictures) {
        p->setFrame(CGRectMake(x, 46, 90, 90));
        x += 95;
    }
}
};

OBJC_CLASS_IMPL_WITH(WCTimeLineContentView, UIView, WCTimeLineContentViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<WCTimeLineContentView, &TLContent_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCTimeLineContentView, &TLContent_layout>);
}

struct WCTimeLineEffectContainerViewImpl {
    static void WCTimeLineEffectContainerView_setupClass(Class cls);

// A blur that the timeline fades in as its cover scrolls away; clear at rest.
static void TLEffect_build(WCTimeLineEffectContainerView* self) {
    self->m_effectView = addTo(self, Strong<UIView>(UIVisualEffectView::makeWithEffect(
                                         UIBlurEffect::effectWithStyle(UIBlurEffectStyleSystemChromeMaterial))));
    self->m_effectView->setAlpha(0);
    // Touches pass through to whatever lies beneath, so this overlay does not block it even when
    // the blur is visible.
    self->setUserInteractionEnabled(false);
}
static void TLEffect_layout(WCTimeLineEffectContainerView* self) { self->m_effectView->setFrame(self->bounds()); }
};

OBJC_CLASS_IMPL_WITH(WCTimeLineEffectContainerView, UIView, WCTimeLineEffectContainerViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<WCTimeLineEffectContainerView, &TLEffect_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCTimeLineEffectContainerView, &TLEffect_layout>);
}

// The colour setter is replaced on this class alone, so other UIViews keep theirs. TLHeader_layout
// sets the strip's colour on each pass.
OBJC_CLASS_IMPL(WCTimeLineColorBarView, UIView) {
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<WCTimeLineColorBarView>);
}

// --- enterprise entry and session avatar

OBJC_CLASS_IMPL(MMEnterpriseItemIconView, UIImageView) {}

struct WCEnterpriseItemViewImpl {
    static void WCEnterpriseItemView_setupClass(Class cls);

static void Enterprise_build(WCEnterpriseItemView* self) {
    self->m_iconView = addTo(self, UIView::make<MMEnterpriseItemIconView>());
    self->m_iconView->setImage(UIImage::imageNamed("EnterpriseContactsEntry"));
    self->m_titleLabel = addTo(self, host::label(17, HostColor("FG_0")));
    self->m_titleLabel->setText("企业微信联系人");
}
// The icon covers 16 to 56 and the title starts at 68, which leaves 12 points between them. The 84
// taken off the width is those 68 points plus a right margin of 16.
static void Enterprise_layout(WCEnterpriseItemView* self) {
    self->m_iconView->setFrame(CGRectMake(16, (height(self) - 40) / 2, 40, 40));
    self->m_titleLabel->setFrame(CGRectMake(68, 0, width(self) - 84, height(self)));
}
};

OBJC_CLASS_IMPL_WITH(WCEnterpriseItemView, UIView, WCEnterpriseItemViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<WCEnterpriseItemView, &Enterprise_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCEnterpriseItemView, &Enterprise_layout>);
}

struct MMSessionHeadViewImpl {
    static void MMSessionHeadView_setupClass(Class cls);

// Creates an empty image view; no picture is chosen here. The picture comes from
// Head_updateHeadView, which reads m_oContact, so the contact has to be set before updateHeadView
// is sent.
static void Head_build(MMSessionHeadView* self) {
    self->m_headContainer = addTo(self, UIView::make());
    self->m_headImageView = addTo(self->m_headContainer.get(), UIView::make<UIImageView>());
    self->m_headImageView->setClipsToBounds(true);
    self->m_headImageView->layer()->setCornerRadius(4);
}
// The container fills the view, so the view's own bounds also serve as the frame of the image
// inside it.
static void Head_layout(MMSessionHeadView* self) {
    self->m_headContainer->setFrame(self->bounds());
    self->m_headImageView->setFrame(self->bounds());
}
// Picks the picture in a fixed order: the default head without a contact, the member grid for a
// group, the named image for a system account, and otherwise the contact's avatar. The group test
// comes first, so a group never reaches the account lookups below it.
static void Head_updateHeadView(MMSessionHeadView* self, SEL) {
    WCContact* c = self->m_oContact.get();
    if (!c) {
        self->m_headImageView->setImage(UIImage::imageNamed("DefaultProfileHead_phone"));
        return;
    }
    // Group chats show their members' avatars in a grid of up to nine.
    if (c->isChatroom()) {
        self->m_headImageView->setImage(HostGroupAvatarImage(c, 48, self->traitCollection()));
        return;
    }
    // System accounts show their own host image; others a picture of their own.
    const std::string account = HostText(c->m_nsHeadImgUsrName);
    Strong<UIImage> image = c->m_uiType == WCContactTypeSystem ? UIImage::imageNamed(account) : nullptr;
    // This covers two cases: contacts that are not system accounts, and system accounts for which
    // imageNamed found no image. A system contact therefore does not end up blank just because its
    // named image is absent.
    if (!image) image = HostAvatarImage(HostText(c->userName()), 48);
    self->m_headImageView->setImage(image.get());
}
};

OBJC_CLASS_IMPL_WITH(MMSessionHeadView, UIView, MMSessionHeadViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMSessionHeadView, &Head_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMSessionHeadView, &Head_layout>);
    HostAddMethod(cls, "updateHeadView", &Head_updateHeadView);
    // The contact and the container are registered by name as instance variables, so code that
    // knows only the class and the name can look them up.
    objc::class_addIvar(cls, "m_oContact", &MMSessionHeadView::m_oContact);
    objc::class_addIvar(cls, "m_headContainer", &MMSessionHeadView::m_headContainer);
}

// --- avatars

Strong<UIImage> HostGroupAvatarImage(WCContact* group, CGFloat side, UITraitCollection* traits) {
    std::vector<std::string> members;
    if (group) {
        for (NSObject* o : group->memberList()) {
            // Entries that are not strings are skipped and do not count towards the nine.
            if (auto* name = dynamic_cast<NSString*>(o)) members.push_back(name->str());
            if (members.size() == 9) break;
        }
    }
    if (members.empty()) return UIImage::imageNamed("DefaultProfileHead_phone");
    const size_t n = members.size();
    // Up to four members are laid out two to a line, five to nine with three to a line. The line
    // count is rounded up: seven members give (7 + 2) / 3 = 3 lines.
    const size_t perLine = n <= 4 ? 2 : 3;
    const size_t lines = (n + perLine - 1) / perLine;
    const CGFloat gap = 1.5;
    // The cell size leaves one gap at each side and one between neighbours, hence perLine + 1
    // gaps. For a side of 48, two to a line gives (48 - 4.5) / 2 = 21.75, and three to a line
    // gives (48 - 6) / 3 = 14.
    const CGFloat cell = (side - gap * CGFloat(perLine + 1)) / CGFloat(perLine);
    auto renderer = UIGraphicsImageRenderer::initWithSize(CGSizeMake(side, side));
    // The block captures the local variables by reference. That works because the renderer runs it
    // before imageWithActions returns; it must not be kept for later.
    return renderer->imageWithActions([&](UIGraphicsImageRendererContext* ctx) {
        CGContextSetFillColorWithColor(ctx->CGContext(), HostColor("BG_6")->CGColorForTraits(traits));
        CGContextFillRect(ctx->CGContext(), CGRectMake(0, 0, side, side));
        // Centres the block of lines vertically. Six members at side 48 make two lines of 14 with
        // one gap, 29.5 in all, so top is 9.25; nine members fill 45 and top is 1.5.
        const CGFloat top = (side - (CGFloat(lines) * cell + CGFloat(lines - 1) * gap)) / 2;
        for (size_t i = 0; i < n; ++i) {
            const size_t line = i / perLine;
            // The first line holds the remainder, centred, as the host lays it out.
            const size_t first = n % perLine == 0 ? perLine : n % perLine;
            const size_t inLine = line == 0 ? first : perLine;
            const size_t index = line == 0 ? i : (i - first) % perLine;
            const size_t row = line == 0 ? 0 : 1 + (i - first) / perLine;
            const CGFloat left = (side - (CGFloat(inLine) * cell + CGFloat(inLine - 1) * gap)) / 2;
            const CGRect r = CGRectMake(left + CGFloat(index) * (cell + gap), top + CGFloat(row) * (cell + gap), cell, cell);
            // The avatar is requested at the cell's size. If none comes back the cell is left
            // undrawn, and the other members keep their places because the position depends only
            // on the index.
            if (Strong<UIImage> face = HostAvatarImage(members[i], cell)) face->drawInRect(r);
        }
    });
}

struct MMHeadImageViewImpl {
    static void MMHeadImageView_setupClass(Class cls);

// Initialises through initWithFrame: with a 40 by 40 frame, stores the arguments and only then
// creates the image view. Null strings are stored as empty ones.
static Strong<UIView> HeadImage_initWithUser(MMHeadImageView* self, SEL, NSString* userName, NSString* url, bool autoUpdate,
                                             bool roundCorner) {
    objc::send<Strong<UIView>>(self, SEL_("initWithFrame:"), CGRectMake(0, 0, 40, 40));
    self->m_nsUsrName = userName ? HostStr(userName->view()) : HostStr("");
    self->m_nsHeadImgUrl = url ? HostStr(url->view()) : HostStr("");
    self->m_bAutoUpdate = autoUpdate;
    self->m_bRoundCorner = roundCorner;
    self->m_headImageView = addTo(self, UIView::make<UIImageView>());
    self->m_headImageView->setClipsToBounds(true);
    // The emptiness test has to come first, since the other branch reads userName. An empty name
    // gets the default head; otherwise the avatar is requested at 40, the size of the initial
    // frame.
    self->m_headImageView->setImage(HostIsEmpty(userName) ? UIImage::imageNamed("DefaultProfileHead_phone")
                                                          : HostAvatarImage(userName->view(), 40));
    return Strong<UIView>(self);
}
static void HeadImage_layout(MMHeadImageView* self) {
    // A layout can arrive before the initialiser has created the image view, or on an object set
    // up by another initialiser, so there may be nothing to place yet.
    if (!self->m_headImageView) return;
    self->m_headImageView->setFrame(self->bounds());
    const CGFloat side = std::min(width(self), height(self));
    // A round avatar uses half its shorter side, so a 40 by 40 view gets a radius of 20 and
    // becomes a circle. Otherwise the stored corner size applies. The radius is worked out on each
    // layout because the first case depends on the current size.
    self->m_headImageView->layer()->setCornerRadius(self->m_bRoundCorner ? side / 2 : CGFloat(self->m_uiConerSize));
}
// The size is stored even when it cannot be used at once, either because the image view does not
// exist yet or because the avatar is round. HeadImage_layout reads the stored value later, and a
// round avatar goes on ignoring it.
static void HeadImage_setConerSize(MMHeadImageView* self, SEL, NSUInteger size) {
    self->m_uiConerSize = size;
    if (self->m_headImageView && !self->m_bRoundCorner) self->m_headImageView->layer()->setCornerRadius(CGFloat(size));
}
static UIImageView* HeadImage_headImageView(MMHeadImageView* self, SEL) { return self->m_headImageView.get(); }
};

OBJC_CLASS_IMPL_WITH(MMHeadImageView, UIView, MMHeadImageViewImpl) {
    HostAddMethod(cls, "initWithUsrName:headImgUrl:bAutoUpdate:bRoundCorner:", &HeadImage_initWithUser);
    override_(cls, "layoutSubviews", &afterSuper<MMHeadImageView, &HeadImage_layout>);
    override_(cls, "didMoveToSuperview", &afterSuper<MMHeadImageView, &HeadImage_layout>);
    HostAddMethod(cls, "setConerSize:", &HeadImage_setConerSize);
    HostAddMethod(cls, "headImageView", &HeadImage_headImageView);
    objc::class_addIvar(cls, "m_nsUsrName", &MMHeadImageView::m_nsUsrName);
    objc::class_addIvar(cls, "m_nsHeadImgUrl", &MMHeadImageView::m_nsHeadImgUrl);
    objc::class_addIvar(cls, "m_uiConerSize", &MMHeadImageView::m_uiConerSize);
}

// Creates the object without initialising it, then runs the same initialiser that is registered
// for the class. The strong reference in made keeps the object alive during that call and until
// the returned reference has taken over. The name passes through HostStr, and an empty one leads
// to the default head.
Strong<MMHeadImageView> MMHeadImageView::makeForUser(NSStringArg userName, bool roundCorner) {
    Strong<NSObject> made = objc::class_createInstance(class_());
    auto* view = objc::as<MMHeadImageView>(made.get());
    objc::msg<Strong<UIView>(NSString*, NSString*, bool, bool)>(view, SEL_("initWithUsrName:headImgUrl:bAutoUpdate:bRoundCorner:"),
                                                               HostStr(userName.view()), nullptr, true, roundCorner);
    return Strong<MMHeadImageView>(view);
}

struct MMRoundAvatarViewImpl {
    static void MMRoundAvatarView_setupClass(Class cls);

// Starts at 40 by 40 with the default head; a real picture is set through the image view that the
// imageView method returns. The border is a separate view added after the picture, so its
// half-point line is drawn on top of it.
static Strong<UIView> RoundAvatar_initWithRoundCorner(MMRoundAvatarView* self, SEL, bool round) {
    objc::send<Strong<UIView>>(self, SEL_("initWithFrame:"), CGRectMake(0, 0, 40, 40));
    self->m_bRoundCorner = round;
    self->m_imageView = addTo(self, host::imageView("DefaultProfileHead_phone"));
    self->m_imageView->setClipsToBounds(true);
    self->m_borderView = addTo(self, UIView::make());
    self->m_borderView->layer()->setBorderWidth(0.5);
    return Strong<UIView>(self);
}
// Picture and border get the same frame and the same radius, computed once, so the line follows
// the picture's edge. Changing one without the other would make the corners come apart. The guard
// covers a layout that arrives before the initialiser has made the views.
static void RoundAvatar_layout(MMRoundAvatarView* self) {
    if (!self->m_imageView) return;
    const CGFloat side = std::min(width(self), height(self));
    const CGFloat radius = self->m_bRoundCorner ? side / 2 : CGFloat(self->m_uiConerSize);
    self->m_imageView->setFrame(self->bounds());
    self->m_imageView->layer()->setCornerRadius(radius);
    self->m_borderView->setFrame(self->bounds());
    self->m_borderView->layer()->setCornerRadius(radius);
}
// Only stores the value and asks for a layout, as RoundAvatar_layout is the place that applies a
// radius to both views. The new corner shows after that pass.
static void RoundAvatar_setConerSize(MMRoundAvatarView* self, SEL, NSUInteger size) {
    self->m_uiConerSize = size;
    self->setNeedsLayout();
}
static UIImageView* RoundAvatar_imageView(MMRoundAvatarView* self, SEL) { return self->m_imageView.get(); }
static UIView* RoundAvatar_borderView(MMRoundAvatarView* self, SEL) { return self->m_borderView.get(); }
};

OBJC_CLASS_IMPL_WITH(MMRoundAvatarView, UIView, MMRoundAvatarViewImpl) {
    HostAddMethod(cls, "initWithRoundCorner:", &RoundAvatar_initWithRoundCorner);
    override_(cls, "layoutSubviews", &afterSuper<MMRoundAvatarView, &RoundAvatar_layout>);
    HostAddMethod(cls, "setConerSize:", &RoundAvatar_setConerSize);
    HostAddMethod(cls, "imageView", &RoundAvatar_imageView);
    HostAddMethod(cls, "borderView", &RoundAvatar_borderView);
}

OBJC_CLASS_IMPL(MMChatTintBackgroundView, UIView) {
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<MMChatTintBackgroundView>);
}

// Bubbles and media thumbnails of chat messages; the image is drawn again
// at each new size.
static void Async_setFrame(YYAsyncImageView* self) { self->setNeedsDisplay(); }
OBJC_CLASS_IMPL(YYAsyncImageView, UIImageView) {
    override_(cls, "setFrame:", &afterSuperFrame<YYAsyncImageView, &Async_setFrame>);
}

// --- tips, menus

struct WCTipsButtonContainerViewImpl {
    static void WCTipsButtonContainerView_setupClass(Class cls);
    // Places the buttons in the order they were added, 100 points wide and 8 apart: x is 12, 120,
    // 228 and so on. Each keeps 6 points free above and below, and the std::max stops the height
    // from going negative in a container lower than 12 points.
    static void layout(WCTipsButtonContainerView* self) {
        CGFloat x = 12;
        for (const auto& b : self->m_buttons) {
            // The default background is filled in only where a button has none. One that was set
            // on the returned button before the first layout is therefore kept.
            if (!b->backgroundImageForState(UIControlStateNormal)) b->setBackgroundImage(UIImage::imageNamed("tips_background"), UIControlStateNormal);
            b->setFrame(CGRectMake(x, 6, 100, std::max<CGFloat>(0, height(self) - 12)));
            x += 108;
        }
    }
};
OBJC_CLASS_IMPL_WITH(WCTipsButtonContainerView, UIView, WCTipsButtonContainerViewImpl) {
    override_(cls, "layoutSubviews", &afterSuper<WCTipsButtonContainerView, &WCTipsButtonContainerViewImpl::layout>);
}
// The button has to go both into the view tree, to be shown, and into m_buttons, which is the list
// layout walks. The caller gets a plain pointer and no ownership; the container's list holds a
// reference to the button.
UIButton* WCTipsButtonContainerView::addTipButton(NSStringArg title) {
    Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(HostColor("FG_0"), UIControlStateNormal);
    if (UILabel* l = button->titleLabel()) l->setFont(UIFont::systemFontOfSize(13));
    addSubview(button.get());
    m_buttons.push_back(button);
    setNeedsLayout();
    return m_buttons.back().get();
}

struct MMRowLabelViewImpl {
    static void MMRowLabelView_setupClass(Class cls);
    static void build(MMRowLabelView* self) {
        // The edge is a light copy of the text one point lower, under it.
        self->m_edgeLabel = addTo(self, host::label(16, HostColor("BG_2")));
        self->m_textHolder = addTo(self, UIView::make());
        self->m_textHolder->setUserInteractionEnabled(false);
        self->m_label = addTo(self->m_textHolder.get(), host::label(16, HostColor("FG_0")));
    }
    // The holder fills the view from its origin, so the same bounds fit the label inside it. Only
    // the edge copy is shifted, one point down.
    static void layout(MMRowLabelView* self) {
        self->m_textHolder->setFrame(self->bounds());
        self->m_label->setFrame(self->bounds());
        self->m_edgeLabel->setFrame(CGRectOffset(self->bounds(), 0, 1));
    }
};
OBJC_CLASS_IMPL_WITH(MMRowLabelView, UIView, MMRowLabelViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMRowLabelView, &MMRowLabelViewImpl::build>);
    override_(cls, "layoutSubviews", &afterSuper<MMRowLabelView, &MMRowLabelViewImpl::layout>);
}
// Both labels must always carry the same text, because the edge is a second copy of it. Setting
// the text on m_label alone would leave the old words showing behind the new ones.
void MMRowLabelView::setText(NSStringArg text) {
    m_label->setText(text);
    m_edgeLabel->setText(text);
}

struct MMMenuItemViewImpl {
    static void MMMenuItemView_setupClass(Class cls);
    static void build(MMMenuItemView* self) {
        self->m_iconView = addTo(self, UIView::make<UIImageView>());
        self->m_textLabel = addTo(self, host::label(12, UIColor::whiteColor()));
        self->m_textLabel->setTextAlignment(NSTextAlignmentCenter);
    }
    // Accepts either a dictionary with "title" and "icon" strings or a plain string used as the
    // title. The checked casts turn a value of another type into null instead of misreading it.
    static void updateWithItem(MMMenuItemView* self, SEL, NSObject* item) {
        auto* dict = dynamic_cast<NSDictionary*>(item);
        auto* title = dict ? dynamic_cast<NSString*>(dict->objectForKey("title")) : dynamic_cast<NSString*>(item);
        self->m_textLabel->setText(title);
        self->m_textLabel->setTextColor(UIColor::whiteColor());
        auto* icon = dict ? dynamic_cast<NSString*>(dict->objectForKey("icon")) : nullptr;
        if (icon) self->m_iconView->setImage(WCSVGImage::imageNamed(icon->view(), UIColor::whiteColor()));
        // The frames are set here and not in a layout function, so the view must have its final
        // width before updateWithItem: is sent. At a width of 60 the icon starts at x 18 and
        // covers y 10 to 34, with the title from 38 to 54.
        self->m_iconView->setFrame(CGRectMake((width(self) - 24) / 2, 10, 24, 24));
        self->m_textLabel->setFrame(CGRectMake(0, 38, width(self), 16));
    }
    static UILabel* textLabel(MMMenuItemView* self, SEL) { return self->m_textLabel.get(); }
};
OBJC_CLASS_IMPL_WITH(MMMenuItemView, UIView, MMMenuItemViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMMenuItemView, &MMMenuItemViewImpl::build>);
    HostAddMethod(cls, "updateWithItem:", &MMMenuItemViewImpl::updateWithItem);
    HostAddMethod(cls, "textLabel", &MMMenuItemViewImpl::textLabel);
}

// --- badge

struct MMBadgeViewImpl {
    static void MMBadgeView_setupClass(Class cls);

// The background picture is added before the label so that the number is drawn over it. Touches
// are turned off so that the badge does not take them from the view it sits on.
static void Badge_build(MMBadgeView* self) {
    self->m_imageView = addTo(self, UIView::make<UIImageView>());
    self->m_badgeLabel = addTo(self, host::label(12, UIColor::whiteColor()));
    self->m_badgeLabel->setTextAlignment(NSTextAlignmentCenter);
    self->m_bgColor = HostColor("Badge");
    self->setUserInteractionEnabled(false);
}
// Draws the badge's background as an image, either a circle or, when stretched, a pill as wide as
// the view. In the stretched case the view's current width is read, so the frame has to be set
// first. The height is kept at 1 or more so that the renderer does not get an empty size, and a
// missing colour falls back to red.
static void Badge_setRedDot(MMBadgeView* self, SEL, CGFloat diameter, bool stretch) {
    self->m_diameter = diameter;
    const CGFloat h = std::max<CGFloat>(diameter, 1);
    const CGFloat w = stretch ? std::max(h, width(self)) : h;
    UIColor* fill = self->m_bgColor ? self->m_bgColor.get() : UIColor::redColor();
    auto renderer = UIGraphicsImageRenderer::initWithSize(CGSizeMake(w, h));
    Strong<UIImage> image = renderer->imageWithActions([&](UIGraphicsImageRendererContext* ctx) {
        CGContextSetFillColorWithColor(ctx->CGContext(), fill->CGColorForTraits(self->traitCollection()));
        CGContextFillEllipseInRect(ctx->CGContext(), CGRectMake(0, 0, h, h));
        // The pill is two circles with a rectangle across their centres. For h 18 and w 29 the
        // circles start at 0 and 11 and the rectangle covers 9 to 20. When w equals h the single
        // circle above is already the whole shape.
        if (w > h) {
            CGContextFillEllipseInRect(ctx->CGContext(), CGRectMake(w - h, 0, h, h));
            CGContextFillRect(ctx->CGContext(), CGRectMake(h / 2, 0, w - h, h));
        }
    });
    // The finished image is handed over through the setImage: message, the same way in that
    // outside callers use, so both paths end in Badge_setImage.
    objc::send<void>(self, SEL_("setImage:"), image.get());
}
static void Badge_setImage(MMBadgeView* self, SEL, UIImage* image) { self->m_imageView->setImage(image); }
static UILabel* Badge_badgeLabel(MMBadgeView* self, SEL) { return self->m_badgeLabel.get(); }
static UIColor* Badge_bgColor(MMBadgeView* self, SEL) { return self->m_bgColor.get(); }
// Only stores the colour. It is read when the background is next drawn, so the shape has to be set
// again for a badge already on screen to change.
static void Badge_setBgColor(MMBadgeView* self, SEL, UIColor* color) { self->m_bgColor = color; }
// The 18 matches the height that setBadgeValue gives a badge with text, so the pill fills the view
// without being scaled vertically.
static void Badge_innerSetBadgeShape(MMBadgeView* self, SEL) {
    self->m_badgeLabel->setHidden(false);
    objc::msg<void(CGFloat, bool)>(self, SEL_("setRedDotImageWithDiameter:shouldStretch:"), 18.0, true);
}
// The label is hidden because the dot has no room for text. The diameter of 10 matches the frame
// setBadgeValue sets for an empty value.
static void Badge_innerSetCircleShape(MMBadgeView* self, SEL) {
    self->m_badgeLabel->setHidden(true);
    objc::msg<void(CGFloat, bool)>(self, SEL_("setRedDotImageWithDiameter:shouldStretch:"), 10.0, false);
}
static void Badge_layout(MMBadgeView* self) {
    self->m_imageView->setFrame(self->bounds());
    self->m_badgeLabel->setFrame(self->bounds());
}
};

OBJC_CLASS_IMPL_WITH(MMBadgeView, UIView, MMBadgeViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMBadgeView, &Badge_build>);
    HostAddMethod(cls, "setRedDotImageWithDiameter:shouldStretch:", &Badge_setRedDot);
    override_(cls, "layoutSubviews", &afterSuper<MMBadgeView, &Badge_layout>);
    HostAddMethod(cls, "innerSetBadgeShape", &Badge_innerSetBadgeShape);
    HostAddMethod(cls, "innerSetCircleShape", &Badge_innerSetCircleShape);
    HostAddMethod(cls, "setImage:", &Badge_setImage);
    HostAddMethod(cls, "badgeLabel", &Badge_badgeLabel);
    HostAddMethod(cls, "bgColor", &Badge_bgColor);
    HostAddMethod(cls, "setBgColor:", &Badge_setBgColor);
}

// Nil hides the badge, an empty string shows a plain dot, and other text shows a pill with that
// text. Nil also runs through the dot branch, as its text is empty, but the view is hidden by
// then. The origin is kept, so a badge grows to the right and downwards.
void MMBadgeView::setBadgeValue(NSStringArg value) {
    const std::string text(value.view());
    m_badgeLabel->setText(text);
    setHidden(value.isNil());
    const CGRect f = frame();
    if (text.empty()) {
        setFrame(CGRectMake(f.origin.x, f.origin.y, 10, 10));
        objc::send<void>(this, SEL_("innerSetCircleShape"));
        return;
    }
    // The width grows with the length in bytes, counted up to three: "5" gives 18, "12" gives 22
    // and "99+" gives 29. Longer text stays at 29.
    const CGFloat w = text.size() > 1 ? 8 + 7 * CGFloat(std::min<size_t>(text.size(), 3)) : 18;
    // The frame has to be set before the shape message, because drawing the pill reads the view's
    // width.
    setFrame(CGRectMake(f.origin.x, f.origin.y, std::max<CGFloat>(18, w), 18));
    objc::send<void>(this, SEL_("innerSetBadgeShape"));
}

// --- tab bar items

struct MMTabBarItemViewImpl {
    static void MMTabBarItemView_setupClass(Class cls);

// The custom icon view starts hidden and shares the place of the normal image. The badge comes
// last, so it lies over both, and it gets a real 18 by 18 size here because TabItem_layout keeps
// whatever size the badge has.
static void TabItem_build(MMTabBarItemView* self) {
    self->m_imageView = addTo(self, UIView::make<UIImageView>());
    self->m_customIconView = addTo(self, UIView::make());
    self->m_customIconView->setHidden(true);
    self->m_textLabel = addTo(self, host::label(10, HostColor("FG_0")));
    self->m_textLabel->setTextAlignment(NSTextAlignmentCenter);
    self->m_badgeView = addTo(self, UIView::make<MMBadgeView>(CGRectMake(0, 0, 18, 18)));
    self->m_badgeView->setHidden(true);
}
// Brings the icon and the text colour in line with the selected state. Without an image name for
// that state the current picture stays, but the text colour is still updated. Selection, layout
// and a change of appearance all end up here.
static void TabItem_apply(MMTabBarItemView* self) {
    NSString* name = self->m_selected ? self->m_selectedImageName.get() : self->m_normalImageName.get();
    // Drawn for the item's own appearance.
    if (name) {
        const Strong<UITraitCollection> traits = self->traitCollection();
        Strong<UIImage> image = objc::msg<Strong<UIImage>(NSString*, UITraitCollection*)>(
            UIImage::class_(), SEL_("_imageNamed:withTrait:"), name, traits.get());
        self->m_imageView->setImage(image.get());
    }
    self->m_textLabel->setTextColor(HostColor(self->m_selected ? "Brand" : "FG_0"));
}
// Applies the new state at once and does not wait for a layout pass.
static void TabItem_setSelected(MMTabBarItemView* self, SEL, bool selected) {
    self->m_selected = selected;
    TabItem_apply(self);
}
static bool TabItem_isSelected(MMTabBarItemView* self, SEL) { return self->m_selected; }
// The badge keeps its own size, which setBadgeValue decides, and only its position is set. In an
// item 75 wide the icon covers 23.5 to 51.5 and the badge starts at 45.5, overlapping the icon's
// upper right by 6 points.
static void TabItem_layout(MMTabBarItemView* self) {
    const CGFloat w = width(self);
    self->m_imageView->setFrame(CGRectMake((w - 28) / 2, 6, 28, 28));
    self->m_customIconView->setFrame(self->m_imageView->frame());
    self->m_textLabel->setFrame(CGRectMake(0, 36, w, 14));
    const CGRect b = self->m_badgeView->frame();
    self->m_badgeView->setFrame(CGRectMake(w / 2 + 8, 2, b.size.width, b.size.height));
    // Applying the state here also picks up image names that were assigned after the item was
    // built.
    TabItem_apply(self);
}
// The icons are drawn for one appearance; a change of appearance fetches them again.
static void TabItem_traits(MMTabBarItemView* self, UITraitCollection* previous) {
    // Traits also change for reasons that do not affect the icons, such as a size class. Comparing
    // the interface style avoids fetching the image again in those cases; a null previous value is
    // skipped as well.
    if (previous && previous->userInterfaceStyle() != self->traitCollection()->userInterfaceStyle()) TabItem_apply(self);
}
static UIImageView* TabItem_imageView(MMTabBarItemView* self, SEL) { return self->m_imageView.get(); }
static UIView* TabItem_customIconView(MMTabBarItemView* self, SEL) { return self->m_customIconView.get(); }
static UILabel* TabItem_textLabel(MMTabBarItemView* self, SEL) { return self->m_textLabel.get(); }
};

OBJC_CLASS_IMPL_WITH(MMTabBarItemView, UIView, MMTabBarItemViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMTabBarItemView, &TabItem_build>);
    HostAddMethod(cls, "setSelected:", &TabItem_setSelected);
    HostAddMethod(cls, "isSelected", &TabItem_isSelected);
    override_(cls, "layoutSubviews", &afterSuper<MMTabBarItemView, &TabItem_layout>);
    override_(cls, "traitCollectionDidChange:", &host::afterSuperTraits<MMTabBarItemView, &TabItem_traits>);
    HostAddMethod(cls, "imageView", &TabItem_imageView);
    HostAddMethod(cls, "customIconView", &TabItem_customIconView);
    HostAddMethod(cls, "textLabel", &TabItem_textLabel);
    // Registers the badge under its field name so that it can be found as an instance variable, as
    // no accessor method is added for it here.
    objc::class_addIvar(cls, "m_badgeView", &MMTabBarItemView::m_badgeView);
}

// --- in-app banner

static UIImage* NotifyItem_customIconImage(MMInAppNotifyItem* self, SEL) { return self->m_customIconImage.get(); }
OBJC_CLASS_IMPL(MMInAppNotifyItem, NSObject) {
    HostAddMethod(cls, "customIconImage", &NotifyItem_customIconImage);
    objc::class_addIvar(cls, "m_title", &MMInAppNotifyItem::m_title);
    objc::class_addIvar(cls, "m_message", &MMInAppNotifyItem::m_message);
}

struct MMInAppNotifyBannerViewImpl {
    static void MMInAppNotifyBannerView_setupClass(Class cls);

// The banner: a container whose round mask cuts its corners, holding the
// content (the background, the avatar, the name and the text).
static void Banner_build(MMInAppNotifyBannerView* self) {
    self->setClipsToBounds(true);
    self->m_maskContainerView = addTo(self, UIView::make());
    self->m_contentView = addTo(self->m_maskContainerView.get(), UIView::make());
    self->m_headImageView = addTo(self->m_contentView.get(), host::imageView("DefaultProfileHead_phone"));
    self->m_headImageView->setClipsToBounds(true);
    self->m_headImageView->layer()->setCornerRadius(6);
    self->m_titleLabel = addTo(self->m_contentView.get(), host::label(15, HostColor("FG_0"), true));
    self->m_messageLabel = addTo(self->m_contentView.get(), host::label(14, HostColor("FG_1")));
}
// At the usual height of 72 the avatar covers y 16 to 56, the title 16 to 36 and the message 38 to
// 56. The text starts at 62, which is 10 points after the avatar, and w - 74 leaves 12 points free
// on the right.
static void Banner_layout(MMInAppNotifyBannerView* self) {
    const CGFloat w = width(self), h = height(self);
    self->m_maskContainerView->setFrame(self->bounds());
    self->m_contentView->setFrame(self->bounds());
    // Set on every pass, as the host sets its colours where it lays out.
    self->m_contentView->setBackgroundColor(HostColor("BG_2"));
    self->m_headImageView->setFrame(CGRectMake(12, (h - 40) / 2, 40, 40));
    self->m_titleLabel->setFrame(CGRectMake(62, h / 2 - 20, w - 74, 20));
    self->m_messageLabel->setFrame(CGRectMake(62, h / 2 + 2, w - 74, 18));
}
// Keeps the origin and sets the given width with a fixed height of 72. It should come before
// updateRoundCornerMask, which cuts the mask from the size set here.
static void Banner_sizeToFitWidth(MMInAppNotifyBannerView* self, SEL, CGFloat w) {
    self->m_fitWidth = w;
    const CGRect f = self->frame();
    self->setFrame(CGRectMake(f.origin.x, f.origin.y, w, 72));
}
// The round corners are a mask of the banner's current size. The container
// takes that size only at the banner's own layout, which comes after this
// call: a mask cut from the container's bounds was empty for the first banner.
static void Banner_updateRoundCornerMask(MMInAppNotifyBannerView* self, SEL) {
    const CGRect bounds = self->bounds();
    // A new mask layer is made on each call and replaces the previous one. Banner_layout does not
    // touch the mask, so a banner that changes size needs this call again or it stays cut to its
    // old outline.
    Strong<CAShapeLayer> mask = CAShapeLayer::layer();
    mask->setFrame(bounds);
    mask->setPath(UIBezierPath::bezierPathWithRoundedRect(bounds, 12)->CGPath());
    self->m_maskContainerView->layer()->setMask(mask);
}
static void Banner_setupLayout(MMInAppNotifyBannerView* self, SEL) { self->setNeedsLayout(); }
// The item is stored even when it is null, so notifyItem then returns null while the texts on
// screen stay as they were. An item without a custom icon leaves the current avatar picture in
// place.
static void Banner_updateWithItem(MMInAppNotifyBannerView* self, SEL, MMInAppNotifyItem* item) {
    self->m_notifyItem = item;
    if (!item) return;
    self->m_titleLabel->setText(item->m_title.get());
    self->m_messageLabel->setText(item->m_message.get());
    if (item->m_customIconImage) self->m_headImageView->setImage(item->m_customIconImage.get());
}
static UIView* Banner_contentView(MMInAppNotifyBannerView* self, SEL) { return self->m_contentView.get(); }
static UIView* Banner_maskContainerView(MMInAppNotifyBannerView* self, SEL) { return self->m_maskContainerView.get(); }
static UIImageView* Banner_headImageView(MMInAppNotifyBannerView* self, SEL) { return self->m_headImageView.get(); }
static UILabel* Banner_titleLabel(MMInAppNotifyBannerView* self, SEL) { return self->m_titleLabel.get(); }
static UILabel* Banner_messageLabel(MMInAppNotifyBannerView* self, SEL) { return self->m_messageLabel.get(); }
static MMInAppNotifyItem* Banner_notifyItem(MMInAppNotifyBannerView* self, SEL) { return self->m_notifyItem.get(); }
};

OBJC_CLASS_IMPL_WITH(MMInAppNotifyBannerView, UIView, MMInAppNotifyBannerViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMInAppNotifyBannerView, &Banner_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMInAppNotifyBannerView, &Banner_layout>);
    HostAddMethod(cls, "sizeToFitWidth:", &Banner_sizeToFitWidth);
    HostAddMethod(cls, "updateRoundCornerMask", &Banner_updateRoundCornerMask);
    HostAddMethod(cls, "setupLayout", &Banner_setupLayout);
    HostAddMethod(cls, "updateWithItem:", &Banner_updateWithItem);
    HostAddMethod(cls, "contentView", &Banner_contentView);
    HostAddMethod(cls, "maskContainerView", &Banner_maskContainerView);
    HostAddMethod(cls, "headImageView", &Banner_headImageView);
    HostAddMethod(cls, "titleLabel", &Banner_titleLabel);
    HostAddMethod(cls, "messageLabel", &Banner_messageLabel);
    HostAddMethod(cls, "notifyItem", &Banner_notifyItem);
}

// --- small containers and buttons

static void ClearView_layout(MMClearContainerView* self) {
    self->setBackgroundColor(HostColor("BG_2"));
    for (const auto& v : self->subviews()) {
        v->setFrame(self->bounds());
        v->setBackgroundColor(HostColor("BG_2"));
    }
}
OBJC_CLASS_IMPL(MMClearContainerView, UIView) {
    override_(cls, "layoutSubviews", &afterSuper<MMClearContainerView, &ClearView_layout>);
    override_(cls, "didMoveToWindow", &afterSuper<MMClearContainerView>);
}
static void PageBg_layout(MMPageBackgroundView* self) { self->setBackgroundColor(HostColor("BG_0")); }
OBJC_CLASS_IMPL(MMPageBackgroundView, UIView) {
    override_(cls, "layoutSubviews", &afterSuper<MMPageBackgroundView, &PageBg_layout>);
}

OBJC_CLASS_IMPL(MMBarButton, UIButton) {
    override_(cls, "setImage:forState:", &host::afterSuperImageState<MMBarButton>);
}

// Places the icon at 16 to 40 and the title from 56 to 8 points before the right edge. This has to
// run after UIButton's own layout, which positions the same two views and would otherwise move
// them back. Either view may be null and is then skipped.
static void PlusMenu_layout(MMPlusMenuItemButton* self) {
    if (UIImageView* icon = self->imageView()) icon->setFrame(CGRectMake(16, (height(self) - 24) / 2, 24, 24));
    if (UILabel* title = self->titleLabel()) title->setFrame(CGRectMake(56, 0, width(self) - 64, height(self)));
}
OBJC_CLASS_IMPL(MMPlusMenuItemButton, UIButton) {
    override_(cls, "layoutSubviews", &afterSuper<MMPlusMenuItemButton, &PlusMenu_layout>);
}

// Gives the title the whole button and centres the text in it, so it stays centred whatever
// position UIButton's own layout chose for it.
static void FinderTab_layout(WCFinderTabButton* self) {
    if (UILabel* title = self->titleLabel()) {
        title->setFrame(self->bounds());
        title->setTextAlignment(NSTextAlignmentCenter);
    }
}
OBJC_CLASS_IMPL(WCFinderTabButton, UIButton) {
    override_(cls, "layoutSubviews", &afterSuper<WCFinderTabButton, &FinderTab_layout>);
}

// Cell icons are drawn at their own colours, never tinted by the cell.
static void CellIcon_setImage(MMCellIconImageView* self, SEL cmd, UIImage* image) {
    // The copy in always-original mode ignores the tint colour, and the local strong reference
    // keeps it alive during the call below. A null image is passed on as null, so clearing the
    // icon still works.
    Strong<UIImage> original = image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
    // The class is named explicitly so that the search for setImage: starts above
    // MMCellIconImageView. Starting from the object's own class would lead back into this function
    // for a subclass and never end.
    objc::sendSuper<void>(self, MMCellIconImageView::class_(), cmd, original.get());
}
OBJC_CLASS_IMPL(MMCellIconImageView, UIImageView) {
    override_(cls, "setImage:", &CellIcon_setImage);
}
