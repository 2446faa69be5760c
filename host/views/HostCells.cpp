/*
 * Implements the table cells, tables, tab bar and navigation bar that the pages are drawn with.
 * Most cells follow one path: the init override creates the subviews, a setter copies a model
 * object into them and asks for layout, and the layoutSubviews override places them with fixed
 * arithmetic. The Moments cells also have static height functions that repeat the layout's
 * numbers, so the two must change together. The tab bar keeps its own item views in step with the
 * system bar's items, and brings them up to date during layout and on selection.
 */
#include "host/views/HostCells.h"

#include "host/assets/HostAssets.h"
#include "host/data/HostData.h"
#include "host/services/HostServices.h"
#include "host/services/MMBubbleImageProvider.h"
#include "host/services/WCSVGImage.h"

#include "platform/foundation/NSDateFormatter.h"
#include "platform/uikit/UIFont.h"

#include <ctime>

using host::afterSuper;
using host::addTo;
using host::height;
using host::initWithStyle;
using host::override_;
using host::shortTime;
using host::width;

namespace {

// Gives a cell the standard row colour only when it has none yet, so a colour set from outside
// survives later calls.
void tintForPage(UITableViewCell* cell) {
    if (!cell->backgroundColor()) cell->setBackgroundColor(HostColor("BG_2"));
}

} // namespace

// --- settings-style rows

struct MMSettingTableViewCellImpl {
    static void MMSettingTableViewCell_setupClass(Class cls);

// Creates the subviews once per cell. The layout below uses them without null checks, so it relies
// on this having run.
static void Setting_build(MMSettingTableViewCell* self) {
    UIView* content = self->contentView();
    self->m_iconView = addTo(content, UIView::make<MMCellIconImageView>());
    self->m_iconView->setClipsToBounds(true);
    self->m_titleLabel = addTo(content, host::label(17, HostColor("FG_0")));
    self->m_valueLabel = addTo(content, host::label(15, HostColor("FG_1")));
    self->m_valueLabel->setTextAlignment(NSTextAlignmentRight);
    self->m_dotView = addTo(content, UIView::make<MMBadgeView>(CGRectMake(0, 0, 10, 10)));
    // The dot starts hidden; code that wants it must show it.
    self->m_dotView->setHidden(true);
    self->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
}
// Recomputes every frame from the current icon, alignment and size, so a recycled cell carries no
// geometry over from its last row.
static void Setting_layout(MMSettingTableViewCell* self) {
    UIView* content = self->contentView();
    const bool icon = self->m_iconView->image() != nullptr;
    const CGFloat side = self->m_iconSide;
    self->m_iconView->setHidden(!icon);
    self->m_iconView->setFrame(CGRectMake(16, (height(content) - side) / 2, side, side));
    // Icons larger than 30 points get rounded corners; smaller ones stay square.
    self->m_iconView->layer()->setCornerRadius(side > 30 ? 4 : 0);
    // Without an icon the title starts at the 16 point margin. With a 24 point icon it starts at
    // 16 + 24 + 16 = 56, and in a content view 320 wide it then ends at 224, which leaves 168
    // points for the text.
    const CGFloat x = icon ? 16 + side + 16 : 16;
    // A centred title (the account rows) spans the whole row.
    if (self->m_titleLabel->textAlignment() == NSTextAlignmentCenter)
        self->m_titleLabel->setFrame(CGRectMake(16, 0, std::max<CGFloat>(0, width(content) - 32), height(content)));
    else self->m_titleLabel->setFrame(CGRectMake(x, 0, std::max<CGFloat>(0, width(content) * 0.7 - x), height(content)));
    // The value starts at 45% of the width while a left-aligned title may run to 70%, so the two
    // frames share the middle of the row. The right-aligned text keeps a short value clear of the
    // title. At 320 wide the value spans 144 to 312.
    self->m_valueLabel->setFrame(CGRectMake(width(content) * 0.45, 0, width(content) * 0.55 - 8, height(content)));
    // Only the position is computed; the dot keeps whatever size it has, 10 by 10 when built.
    const CGRect dot = self->m_dotView->frame();
    self->m_dotView->setFrame(CGRectMake(width(content) - 8 - dot.size.width, (height(content) - dot.size.height) / 2,
                                         dot.size.width, dot.size.height));
}
// Colouring waits until the cell joins a superview, which leaves time for a colour set right after
// creation to win.
static void Setting_moved(MMSettingTableViewCell* self) { tintForPage(self); }
};

OBJC_CLASS_IMPL_WITH(MMSettingTableViewCell, UITableViewCell, MMSettingTableViewCellImpl) {
    override_(cls, "initWithStyle:reuseIdentifier:", &::initWithStyle<MMSettingTableViewCell, &Setting_build>);
    override_(cls, "didMoveToSuperview", &afterSuper<MMSettingTableViewCell, &Setting_moved>);
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<MMSettingTableViewCell>);
    override_(cls, "layoutSubviews", &afterSuper<MMSettingTableViewCell, &Setting_layout>);
    // Registering the fields makes them reachable by name through the runtime, so these strings
    // have to stay as they are even if the C++ members are renamed.
    objc::class_addIvar(cls, "m_iconView", &MMSettingTableViewCell::m_iconView);
    objc::class_addIvar(cls, "m_titleLabel", &MMSettingTableViewCell::m_titleLabel);
}

struct WCPayWalletFunctionCellImpl {
    static void WCPayWalletFunctionCell_setupClass(Class cls);

static void Wallet_build(WCPayWalletFunctionCell* self) {
    self->m_iconView = addTo(self->contentView(), UIView::make<MMCellIconImageView>());
    self->m_titleLabel = addTo(self->contentView(), host::label(16, HostColor("FG_0")));
}
static void Wallet_layout(WCPayWalletFunctionCell* self) {
    UIView* content = self->contentView();
    self->m_iconView->setFrame(CGRectMake(16, (height(content) - 28) / 2, 28, 28));
    // The text starts at 60, which is the 16 margin, the 28 icon and another 16. Taking 76 off the
    // width leaves 16 points free on the right.
    self->m_titleLabel->setFrame(CGRectMake(60, 0, width(content) - 76, height(content)));
    // The row's white is set again on every pass, as the host's rows do.
    self->setBackgroundColor(HostColor("BG_2"));
}
};

OBJC_CLASS_IMPL_WITH(WCPayWalletFunctionCell, UITableViewCell, WCPayWalletFunctionCellImpl) {
    override_(cls, "initWithStyle:reuseIdentifier:", &::initWithStyle<WCPayWalletFunctionCell, &Wallet_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCPayWalletFunctionCell, &Wallet_layout>);
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<WCPayWalletFunctionCell>);
}

// --- Moments cells

namespace {
// Left edge of a post's text, pictures and comments: the avatar ends at 12 + 44 = 56, and 12
// points of space follow.
constexpr CGFloat kTimeLineTextX = 68;
// Side of a picture when a post has more than one; both the media layout and its height function
// use it.
constexpr CGFloat kTimeLinePicture = 90;
// Age of a post relative to kHostDataNow, not the device clock, so the same data gives the same
// text. Limits are elapsed time, not calendar days: 90 minutes gives "1小时前", 30 hours "昨天" and 50
// hours "2天前".
std::string postTime(double seconds) {
    const double minutes = (kHostDataNow - seconds) / 60;
    // Posts under a minute old, or stamped later than kHostDataNow, are raised to one minute, so
    // zero and negative ages do not appear.
    if (minutes < 60) return std::to_string(std::max(1, int(minutes))) + "分钟前";
    if (minutes < 24 * 60) return std::to_string(int(minutes / 60)) + "小时前";
    if (minutes < 48 * 60) return "昨天";
    return std::to_string(int(minutes / (24 * 60))) + "天前";
}
// Estimates the text's height without measuring it, so the same number comes out for the row
// height and for the layout. Null items and empty texts take no space.
CGFloat textHeight(WCTimeLineItem* item, CGFloat width) {
    if (!item || HostIsEmpty(item->m_nsContentDesc)) return 0;
    // A 15 pt font: wide characters about 15 points, Latin ones about 8.
    CGFloat run = 0;
    const std::string text = HostText(item->m_nsContentDesc);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes are skipped, so a character counts once however many bytes it
        // has.
        if ((c & 0xC0) == 0x80) continue;
        run += c < 0x80 ? 8.2 : 15.5;
    }
    // Rounds up to whole lines of 21 points, with at least one. Twenty wide characters make 310
    // points; in a width of 291 that is 1.07 lines, so two lines and 42 points. The lower bound of
    // 1 on the width prevents division by zero in a very narrow cell.
    return 21 * std::max<CGFloat>(1, std::ceil(run / std::max<CGFloat>(1, width)));
}
} // namespace

struct WCTimeLineCellImpl {
    static void WCTimeLineCell_setupClass(Class cls);

// Builds the parts once, empty except for the button; setItem supplies the content and the layout
// places it.
static void TLCell_build(WCTimeLineCell* self) {
    UIView* content = self->contentView();
    self->m_avatarView = addTo(content, UIView::make<UIImageView>());
    self->m_avatarView->layer()->setCornerRadius(4);
    self->m_avatarView->setClipsToBounds(true);
    self->m_nameLabel = addTo(content, host::label(16, HostColor("Link"), true));
    self->m_contentBlock = addTo(content, UIView::make<WCTimeLineContentView>());
    self->m_locationLabel = addTo(content, host::label(12, HostColor("Link")));
    self->m_timeLabel = addTo(content, host::label(12, HostColor("FG_2")));
    self->m_operateButton = UIButton::buttonWithType(UIButtonTypeCustom);
    self->m_operateButton->setImage(UIImage::imageNamed("AlbumOperateMore"), UIControlStateNormal);
    self->m_operateButton->setBackgroundColor(HostColor("BG_3"));
    self->m_operateButton->layer()->setCornerRadius(4);
    addTo(content, self->m_operateButton);
    // A post does not light up when touched, so the selection style is switched off.
    self->setSelectionStyle(UITableViewCellSelectionStyleNone);
    self->setBackgroundColor(HostColor("BG_2"));
}
// Avatar, name and text hang from the top edge, while location, time and button are measured from
// the bottom. The row height therefore has to be the one heightForItem gives, or the two halves
// overlap or drift apart.
static void TLCell_layout(WCTimeLineCell* self) {
    UIView* content = self->contentView();
    const CGFloat w = width(content), h = height(content);
    self->m_avatarView->setFrame(CGRectMake(12, 14, 44, 44));
    self->m_nameLabel->setFrame(CGRectMake(kTimeLineTextX, 14, w - kTimeLineTextX - 12, 20));
    // Uses the same width, cell width less 68 and 16, as heightForItem; a different value here
    // could give another line count than the row was sized for.
    const CGFloat textH = textHeight(self->m_item.get(), w - kTimeLineTextX - 16);
    self->m_contentBlock->setFrame(CGRectMake(kTimeLineTextX, 38, w - kTimeLineTextX - 16, textH));
    // Visibility follows the label's text, so a recycled cell that had a location hides it when
    // the next post has none.
    const bool located = !HostIsEmpty(self->m_locationLabel->text());
    self->m_locationLabel->setHidden(!located);
    self->m_locationLabel->setFrame(CGRectMake(kTimeLineTextX, h - 44, w - kTimeLineTextX - 60, 16));
    self->m_timeLabel->setFrame(CGRectMake(kTimeLineTextX, h - 24, 160, 16));
    self->m_operateButton->setFrame(CGRectMake(w - 12 - 32, h - 28, 32, 20));
}
};

OBJC_CLASS_IMPL_WITH(WCTimeLineCell, UITableViewCell, WCTimeLineCellImpl) {
    override_(cls, "initWithStyle:reuseIdentifier:", &::initWithStyle<WCTimeLineCell, &TLCell_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCTimeLineCell, &TLCell_layout>);
    objc::class_addIvar(cls, "m_item", &WCTimeLineCell::m_item);
    objc::class_addIvar(cls, "m_contentBlock", &WCTimeLineCell::m_contentBlock);
    objc::class_addIvar(cls, "m_avatarView", &WCTimeLineCell::m_avatarView);
    objc::class_addIvar(cls, "m_nameLabel", &WCTimeLineCell::m_nameLabel);
}

// Binds a post to the cell. Keeping the item matters beyond the labels, because the layout pass
// estimates the text height from it.
void WCTimeLineCell::setItem(WCTimeLineItem* item) {
    m_item = item;
    // A null item just drops the reference; the labels keep their text, and the layout then gives
    // the text block no height.
    if (!item) return;
    MMContactMgr* contacts = HostContactMgr();
    // The name shown is the contact's display name; if the manager or the contact is missing, the
    // raw user name stands in.
    WCContact* writer = contacts ? contacts->contactByName(HostText(item->m_nsUsrName)) : nullptr;
    m_nameLabel->setText(writer ? writer->displayName() : item->m_nsUsrName);
    m_avatarView->setImage(HostAvatarImage(HostText(item->m_nsUsrName), 44));
    m_contentBlock->textLabel()->setText(item->m_nsContentDesc.get());
    m_locationLabel->setText(item->m_nsLocation.get());
    m_timeLabel->setText(postTime(item->m_uiCreateTime));
    // Text height and location visibility depend on the post, so the frames have to be worked out
    // again.
    setNeedsLayout();
}

// The width passed in must be the content width the cell will have, because it decides the line
// count.
CGFloat WCTimeLineCell::heightForItem(WCTimeLineItem* item, CGFloat width) {
    const CGFloat located = item && !HostIsEmpty(item->m_nsLocation) ? 20 : 0;
    // 38 is where the text begins, 8 the gap below it, 20 the location line if there is one, and
    // 28 the time line. One line of text with a location gives 38 + 21 + 8 + 20 + 28 = 115.
    return 38 + textHeight(item, width - kTimeLineTextX - 16) + 8 + located + 28;
}

struct WCTimeLineMediaCellImpl {
    static void WCTimeLineMediaCell_setupClass(Class cls);

static void TLMedia_build(WCTimeLineMediaCell* self) {
    self->m_mediaView = addTo(self->contentView(), UIView::make<UIImageView>());
    // This view stays hidden and receives no picture here; the pictures live in views of their own
    // that setPictures creates.
    self->m_mediaView->setHidden(true);
    self->setSelectionStyle(UITableViewCellSelectionStyleNone);
    self->setBackgroundColor(HostColor("BG_2"));
}
// Places the pictures row by row from the text's left edge, with 5 points between them. Zero
// pictures skip the loop.
static void TLMedia_layout(WCTimeLineMediaCell* self) {
    const size_t n = self->m_pictureViews.size();
    // One picture is shown large; four in a 2 × 2 grid; others three a line.
    const size_t perLine = n == 4 ? 2 : 3;
    const CGFloat side = n == 1 ? 180 : kTimeLinePicture;
    for (size_t i = 0; i < n; ++i) {
        // The remainder picks the column and the quotient the row. The last of four pictures has
        // index 3 with two per line, so column 1 and row 1: x = 68 + 95 = 163 and y = 95.
        self->m_pictureViews[i]->setFrame(
            CGRectMake(kTimeLineTextX + CGFloat(i % perLine) * (side + 5), CGFloat(i / perLine) * (side + 5), side, side));
    }
}
};

OBJC_CLASS_IMPL_WITH(WCTimeLineMediaCell, UITableViewCell, WCTimeLineMediaCellImpl) {
    override_(cls, "initWithStyle:reuseIdentifier:", &::initWithStyle<WCTimeLineMediaCell, &TLMedia_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCTimeLineMediaCell, &TLMedia_layout>);
}

// Replaces the whole set of picture views. The old ones must leave the view tree first, otherwise
// a recycled cell would show the previous post's pictures under the new ones.
void WCTimeLineMediaCell::setPictures(NSArray* imageNames) {
    for (const auto& v : m_pictureViews) v->removeFromSuperview();
    m_pictureViews.clear();
    // A null array gives no pictures, and anything past the ninth is ignored, the same cap
    // heightForCount applies.
    for (NSUInteger i = 0; imageNames && i < imageNames->count() && i < 9; ++i) {
        auto* name = dynamic_cast<NSString*>(imageNames->objectAtIndex(i));
        // An entry that is not a string still gets a view, so it keeps its place in the grid and
        // the count matches the row height.
        Strong<UIImageView> picture = addTo(contentView(), host::imageView(name ? name->view() : std::string_view()));
        picture->setContentMode(UIViewContentModeScaleAspectFill);
        picture->setClipsToBounds(true);
        // The grey shows wherever the image view has nothing to draw.
        picture->setBackgroundColor(HostColor("BG_6"));
        m_pictureViews.push_back(picture);
    }
    // New views have no frame yet; the layout pass gives them one.
    setNeedsLayout();
}

// Mirrors the grid in TLMedia_layout, plus 4 points of space below. Side, gap and pictures per
// line must agree in both places.
CGFloat WCTimeLineMediaCell::heightForCount(NSUInteger count) {
    if (count == 0) return 0;
    if (count == 1) return 180 + 4;
    const NSUInteger perLine = count == 4 ? 2 : 3;
    // Division rounded up: five pictures at three a line give (5 + 2) / 3 = 2 lines. Capping at
    // nine keeps a longer list at three lines.
    const NSUInteger lines = (std::min<NSUInteger>(count, 9) + perLine - 1) / perLine;
    return CGFloat(lines) * (kTimeLinePicture + 5) - 5 + 4;
}

// Likes and comments sit on the grey panel under a post, in line with its text.
struct WCTimeLineCommentCellImpl {
    static void WCTimeLineCommentCell_setupClass(Class cls);

// Creates the label on first use. There is no init override for this class, so both the setter and
// the layout come through here, in whichever order they happen.
static UILabel* commentLabel(WCTimeLineCommentCell* self) {
    if (!self->m_commentLabel) self->m_commentLabel = addTo(self->contentView(), host::label(14, HostColor("FG_0")));
    return self->m_commentLabel.get();
}
static void TLComment_layout(WCTimeLineCommentCell* self) {
    UILabel* label = commentLabel(self);
    // The label starts 8 points inside the text edge, at 76, and ends 16 points before the cell's
    // right edge: 76 + (width - 92) = width - 16.
    label->setFrame(CGRectMake(kTimeLineTextX + 8, 0, width(self) - kTimeLineTextX - 24, height(self)));
    label->setBackgroundColor(HostColor("BG_3"));
}
};

OBJC_CLASS_IMPL_WITH(WCTimeLineCommentCell, UITableViewCell, WCTimeLineCommentCellImpl) {
    override_(cls, "layoutSubviews", &afterSuper<WCTimeLineCommentCell, &TLComment_layout>);
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<WCTimeLineCommentCell>);
}

// Can be called before the first layout; the label is then created with its text and gets its
// frame later.
void WCTimeLineCommentCell::setComment(std::string_view text) { WCTimeLineCommentCellImpl::commentLabel(this)->setText(text); }

struct WCTimeLineLikeCellImpl {
    static void WCTimeLineLikeCell_setupClass(Class cls);

// Same lazy creation as the comment label, but in the link colour; the text may be set before or
// after the first layout.
static UILabel* likeLabel(WCTimeLineLikeCell* self) {
    if (!self->m_likeLabel) self->m_likeLabel = addTo(self->contentView(), host::label(14, HostColor("Link")));
    return self->m_likeLabel.get();
}
static void TLLike_layout(WCTimeLineLikeCell* self) {
    UILabel* label = likeLabel(self);
    // The same frame as the comment row's label, so likes and comments stacked in a table form one
    // unbroken panel.
    label->setFrame(CGRectMake(kTimeLineTextX + 8, 0, width(self) - kTimeLineTextX - 24, height(self)));
    label->setBackgroundColor(HostColor("BG_3"));
}
};

OBJC_CLASS_IMPL_WITH(WCTimeLineLikeCell, UITableViewCell, WCTimeLineLikeCellImpl) {
    override_(cls, "layoutSubviews", &afterSuper<WCTimeLineLikeCell, &TLLike_layout>);
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<WCTimeLineLikeCell>);
}

void WCTimeLineLikeCell::setLikes(std::string_view text) { WCTimeLineLikeCellImpl::likeLabel(this)->setText(text); }

// --- other rows

struct MMHighlightTableViewCellImpl {
    static void MMHighlightTableViewCell_setupClass(Class cls);
    // The row label is made once here, and the layout uses it unchecked with a 16 point margin on
    // both sides.
    static void build(MMHighlightTableViewCell* self) {
        self->m_rowLabel = addTo(self->contentView(), UIView::make<MMRowLabelView>());
    }
    static void layout(MMHighlightTableViewCell* self) {
        self->m_rowLabel->setFrame(CGRectMake(16, 0, width(self->contentView()) - 32, height(self->contentView())));
    }
};
OBJC_CLASS_IMPL_WITH(MMHighlightTableViewCell, UITableViewCell, MMHighlightTableViewCellImpl) {
    override_(cls, "initWithStyle:reuseIdentifier:", &::initWithStyle<MMHighlightTableViewCell, &MMHighlightTableViewCellImpl::build>);
    override_(cls, "setHighlighted:", &host::afterSuperBool<MMHighlightTableViewCell>);
    override_(cls, "setHighlighted:animated:", &host::afterSuperHighlightAnimated<MMHighlightTableViewCell>);
    override_(cls, "layoutSubviews", &afterSuper<MMHighlightTableViewCell, &MMHighlightTableViewCellImpl::layout>);
}

OBJC_CLASS_IMPL(MMTableViewCellBackView, UIView) {}

struct MMAlphaTableViewCellImpl {
    static void MMAlphaTableViewCell_setupClass(Class cls);

// The back view is added before the title, and that order keeps it behind the text; swapping the
// two would cover the title.
static void Alpha_build(MMAlphaTableViewCell* self) {
    UIView* content = self->contentView();
    self->m_backView = addTo<MMTableViewCellBackView>(content, UIView::make<MMTableViewCellBackView>());
    self->m_backView->setBackgroundColor(HostColor("BG_2"));
    self->m_titleLabel = addTo(content, host::label(17, HostColor("FG_0")));
}
static void Alpha_layout(MMAlphaTableViewCell* self) {
    // Checked on each layout pass, so a cell whose colour was cleared gets the standard one back.
    tintForPage(self);
    const CGRect b = self->contentView()->bounds();
    if (self->m_backView) self->m_backView->setFrame(b);
    // The title keeps 16 points on both sides, and the width is held at zero or more for cells
    // narrower than 32 points.
    if (self->m_titleLabel) self->m_titleLabel->setFrame(CGRectMake(16, 0, std::max<CGFloat>(0, b.size.width - 32), b.size.height));
}
};
OBJC_CLASS_IMPL_WITH(MMAlphaTableViewCell, UITableViewCell, MMAlphaTableViewCellImpl) {
    override_(cls, "initWithStyle:reuseIdentifier:", &::initWithStyle<MMAlphaTableViewCell, &Alpha_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMAlphaTableViewCell, &Alpha_layout>);
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<MMAlphaTableViewCell>);
}

struct MMSeparatorTableViewCellImpl {
    static void MMSeparatorTableViewCell_setupClass(Class cls);

// Creates the line during the first layout pass and moves it on later ones, so resizing the cell
// does not add a second line.
static void Separator_layout(MMSeparatorTableViewCell* self) {
    tintForPage(self);
    if (!self->m_separatorLine) {
        // Added to the cell itself rather than its content view, so the line can run on under an
        // accessory.
        self->m_separatorLine = addTo(self, UIView::make());
        self->m_separatorLine->setBackgroundColor(HostColor("Separator_0"));
    }
    // A half-point line along the bottom edge, indented 16 points on the left and reaching the
    // right edge.
    self->m_separatorLine->setFrame(CGRectMake(16, height(self) - 0.5, std::max<CGFloat>(0, width(self) - 16), 0.5));
}
};
OBJC_CLASS_IMPL_WITH(MMSeparatorTableViewCell, UITableViewCell, MMSeparatorTableViewCellImpl) {
    override_(cls, "setFrame:", &host::afterSuperFrame<MMSeparatorTableViewCell>);
    override_(cls, "layoutSubviews", &afterSuper<MMSeparatorTableViewCell, &Separator_layout>);
}

OBJC_CLASS_IMPL(MMSessionNameLabel, UILabel) {
    override_(cls, "layoutSubviews", &afterSuper<MMSessionNameLabel>);
}

struct WCSessionTableViewCellImpl {
    static void WCSessionTableViewCell_setupClass(Class cls);

// Creates the parts of a chat row once; setSession decides on each reuse what they show. The mute
// icon is loaded here because it is the same for all chats, and only its visibility changes.
static void Session_build(WCSessionTableViewCell* self) {
    UIView* content = self->contentView();
    self->m_headView = addTo(content, UIView::make<MMSessionHeadView>());
    self->m_nameLabel = addTo<MMSessionNameLabel>(content, UIView::make<MMSessionNameLabel>());
    self->m_nameLabel->setFont(UIFont::systemFontOfSize(17));
    self->m_nameLabel->setTextColor(HostColor("FG_0"));
    self->m_messageLabel = addTo(content, host::label(14, HostColor("FG_1")));
    self->m_timeLabel = addTo(content, host::label(12, HostColor("FG_2")));
    self->m_timeLabel->setTextAlignment(NSTextAlignmentRight);
    // The badge is added after the avatar, so it is drawn above the avatar corner it overlaps.
    self->m_badgeView = addTo(content, UIView::make<MMBadgeView>(CGRectMake(0, 0, 18, 18)));
    self->m_muteView = addTo(content, UIView::make<UIImageView>());
    self->m_muteView->setImage(WCSVGImage::imageNamed("icons_outlined_mute", CGSizeMake(14, 14), HostColor("FG_2")));
}
// Rows are centred on the cell's middle line, so the same offsets hold for other heights: name and
// time sit above it, preview and mute icon below.
static void Session_layout(WCSessionTableViewCell* self) {
    UIView* content = self->contentView();
    const CGFloat w = width(content), h = height(content);
    self->m_headView->setFrame(CGRectMake(16, (h - 48) / 2, 48, 48));
    // Leaves 90 points free on the right, which keeps the name clear of the time label that starts
    // 96 points from the edge, save for a 6 point overlap of frames.
    self->m_nameLabel->setFrame(CGRectMake(76, h / 2 - 22, w - 76 - 90, 22));
    self->m_messageLabel->setFrame(CGRectMake(76, h / 2 + 2, w - 76 - 40, 18));
    self->m_timeLabel->setFrame(CGRectMake(w - 16 - 80, h / 2 - 20, 80, 16));
    self->m_muteView->setFrame(CGRectMake(w - 16 - 14, h / 2 + 4, 14, 14));
    const CGRect b = self->m_badgeView->frame();
    // Tells a small dot from a numbered badge by height, and lifts the larger one further over the
    // avatar's top edge.
    const CGFloat lift = b.size.height < 12 ? 3 : 6;
    // Centres the badge near the avatar's right edge at 64. In a 72 point row an 18 point badge
    // lands at x = 64 - 9 - 3 = 52, y = 12 - 6 = 6; a 10 point dot lands at x = 59, y = 9.
    self->m_badgeView->setFrame(CGRectMake(16 + 48 - b.size.width / 2 - (lift - 3), (h - 48) / 2 - lift, b.size.width, b.size.height));
}
};

OBJC_CLASS_IMPL_WITH(WCSessionTableViewCell, UITableViewCell, WCSessionTableViewCellImpl) {
    override_(cls, "initWithStyle:reuseIdentifier:", &::initWithStyle<WCSessionTableViewCell, &Session_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCSessionTableViewCell, &Session_layout>);
    objc::class_addIvar(cls, "m_session", &WCSessionTableViewCell::m_session);
    objc::class_addIvar(cls, "m_headView", &WCSessionTableViewCell::m_headView);
    objc::class_addIvar(cls, "m_nameLabel", &WCSessionTableViewCell::m_nameLabel);
}

// Binds a chat to a possibly recycled cell, so mute icon, badge, colour and background are set in
// both directions, on as well as off.
void WCSessionTableViewCell::setSession(MMSessionInfo* session) {
    m_session = session;
    // With a null session the reference is cleared and the views keep what they showed.
    if (!session) return;
    WCContact* contact = session->m_contact.get();
    m_headView->setContact(contact);
    // Called after setContact, so the refresh works with the new contact.
    m_headView->updateHeadView();
    m_nameLabel->setText(contact ? contact->displayName() : Strong<NSString>(session->userName()));
    // The preview grows from the inside out, each step putting its part in front. A muted group
    // chat with three unread messages and a mention reads "[有人@我] [3条] name: text"; changing the
    // order of the steps changes that order on screen.
    std::string preview = HostText(session->m_nsLastMsgText);
    if (!HostIsEmpty(session->m_nsLastSenderName)) preview = HostText(session->m_nsLastSenderName) + ": " + preview;
    if (session->m_bIsMuted && session->m_uUnReadCount > 0) preview = "[" + std::to_string(session->m_uUnReadCount) + "条] " + preview;
    if (session->m_bHasAtMe) preview = "[有人@我] " + preview;
    m_messageLabel->setText(preview);
    m_timeLabel->setText(shortTime(session->m_uLastTime));
    m_muteView->setHidden(!session->m_bIsMuted);
    // A muted chat never shows its number in the badge, since the preview already carries it. For
    // other chats 99 is the last number written out; from 100 on an ellipsis takes its place,
    // which limits the badge's width.
    if (session->m_uUnReadCount == 0) m_badgeView->setBadgeValue(nullptr);
    else if (session->m_bIsMuted) m_badgeView->setBadgeValue("");
    else m_badgeView->setBadgeValue(session->m_uUnReadCount > 99 ? std::string("…") : std::to_string(session->m_uUnReadCount));
    setBackgroundColor(session->m_bIsTop ? HostColor("BG_1") : HostColor("BG_2"));
    // Pinned chats sit on the host's shaded card.
    if (session->m_bIsTop) {
        // A card already in place is kept, so scrolling through pinned chats does not build a new
        // one for each binding.
        if (!objc::as<MMCardCellBackgroundView>(backgroundView())) {
            Strong<MMCardCellBackgroundView> card = UIView::make<MMCardCellBackgroundView>(bounds());
            setBackgroundView(card.get());
        }
    } else if (backgroundView()) {
        // Removes the card when a recycled cell goes from a pinned chat to an ordinary one.
        setBackgroundView(nullptr);
    }
}

// --- tables

struct MMBackgroundTableViewImpl {
    static void MMBackgroundTableView_setupClass(Class cls);

// A table that paints its own page colour: a page background view behind
// its rows, laid in once it is in a window and sized on every pass.
static void BgTable_moved(MMBackgroundTableView* self) {
    // The hook also fires when the table leaves its window, and again on each return; both tests
    // together mean one background view per table.
    if (!self->window() || self->m_pageBackground) return;
    self->m_pageBackground = UIView::make<MMPageBackgroundView>(self->bounds());
    self->insertSubview(self->m_pageBackground.get(), 0);
}
static void BgTable_layout(MMBackgroundTableView* self) {
    if (!self->m_pageBackground) return;
    const CGRect b = self->bounds();
    // In a scroll view the bounds origin is the scroll offset. Following b.origin.y keeps the
    // background on the visible part while the rows move: scrolled by 200, it sits at y = 200.
    self->m_pageBackground->setFrame(CGRectMake(0, b.origin.y, b.size.width, b.size.height));
    // Rows can be inserted below it as the table scrolls, so its place at the back is restored on
    // each pass.
    self->sendSubviewToBack(self->m_pageBackground.get());
}
};

OBJC_CLASS_IMPL_WITH(MMBackgroundTableView, UITableView, MMBackgroundTableViewImpl) {
    override_(cls, "didMoveToWindow", &afterSuper<MMBackgroundTableView, &BgTable_moved>);
    override_(cls, "layoutSubviews", &afterSuper<MMBackgroundTableView, &BgTable_layout>);
    objc::class_addIvar(cls, "m_pageBackground", &MMBackgroundTableView::m_pageBackground);
}
OBJC_CLASS_IMPL(MMGroupedTableView, UITableView) {
    // No follow-up step is given for either selector, but registering them gives this class its
    // own entries in the method table, separate from those of UITableView.
    override_(cls, "layoutSubviews", &afterSuper<MMGroupedTableView>);
    override_(cls, "reloadData", &afterSuper<MMGroupedTableView>);
}
static void SectionHF_layout(MMTableSectionHeaderFooterView* self) {
    // Reapplied at each layout, which puts the colour back if the header view's text style was
    // reset in between. A view without a text label is skipped.
    if (UILabel* l = self->textLabel()) l->setTextColor(HostColor("FG_1"));
}
OBJC_CLASS_IMPL(MMTableSectionHeaderFooterView, UITableViewHeaderFooterView) {
    override_(cls, "layoutSubviews", &afterSuper<MMTableSectionHeaderFooterView, &SectionHF_layout>);
}

// --- tab bar

const HostTabItem* HostTabItems() {
    // Static storage, so the returned pointer stays valid for the life of the program. The length
    // does not travel with it: callers have to keep their index below 4.
    static const HostTabItem s_items[4] = {
        {"微信", "tabbar_mainNormal", "tabbar_mainSelected"},
        {"通讯录", "tabbar_contactsNormal", "tabbar_contactsSelected"},
        {"发现", "tabbar_discoverNormal", "tabbar_discoverSelected"},
        {"我", "tabbar_meNormal", "tabbar_meSelected"},
    };
    return s_items;
}

struct MMTabBarImpl {
    static void MMTabBar_setupClass(Class cls);

/// The item views follow the bar's items: one per item, its title, icons,
/// badge and selection. The system's own buttons stay underneath (they take
/// the taps) with their content hidden, as the host draws its own items.
static void TabBar_syncItems(MMTabBar* self) {
    Strong<NSArray> items = self->items();
    const size_t count = items ? items->count() : 0;
    // Surplus views go from the end, so the remaining ones keep their index and with it their
    // icons.
    while (self->m_itemViews.size() > count) {
        self->m_itemViews.back()->removeFromSuperview();
        self->m_itemViews.pop_back();
    }
    while (self->m_itemViews.size() < count) {
        Strong<MMTabBarItemView> view = UIView::make<MMTabBarItemView>();
        // Touches have to pass through to the system buttons underneath, which do the selecting.
        view->setUserInteractionEnabled(false);
        const size_t i = self->m_itemViews.size();
        // Icons come from the fixed table by position; a fifth item or later still gets a view and
        // a title, but no icon names.
        if (i < 4) view->setImageNames(HostStr(HostTabItems()[i].normalImage), HostStr(HostTabItems()[i].selectedImage));
        self->addSubview(view.get());
        self->m_itemViews.push_back(view);
    }
    UITabBarItem* selected = self->selectedItem();
    for (size_t i = 0; i < count; ++i) {
        auto* item = objc::as<UITabBarItem>(items->objectAtIndex(i));
        MMTabBarItemView* view = self->m_itemViews[i].get();
        if (!item) continue;
        // This function runs in every layout pass, so title, badge and selection are written only
        // when they differ. Unconditional writes could request further layout from within layout.
        if (HostText(view->textLabel()->text()) != HostText(item->title())) view->textLabel()->setText(item->title());
        NSString* badge = item->badgeValue();
        const std::string shown = HostText(view->badgeView()->badgeLabel()->text());
        const bool wasHidden = view->badgeView()->isHidden();
        // Without a badge the view is cleared if it is showing. With one, it is written when it
        // was hidden or its text changed; a hidden view may still hold the same old text, so
        // comparing text alone would miss that case.
        if (!badge) {
            if (!wasHidden) view->badgeView()->setBadgeValue(nullptr);
        } else if (wasHidden || shown != HostText(badge)) {
            view->badgeView()->setBadgeValue(badge->view());
            // A changed badge text can change its size, so the item view has to place it again.
            view->setNeedsLayout();
        }
        // Compares identity, not title: the selected item is one of the objects in the items
        // array.
        const bool isSelected = item == selected;
        if (view->isSelected() != isSelected) view->setSelected(isSelected);
    }
    // The system can show its buttons' content again or add new parts, so the hiding is repeated
    // here instead of being done once.
    for (UIView* button : self->LSItemButtons()) {
        for (const auto& part : button->subviews()) {
            if (!part->isHidden()) part->setHidden(true);
        }
    }
}

// Syncs first, so the number of item views is final before the width is divided among them. The
// z-order is then rebuilt: background at the back, items above the system buttons, and the line on
// top of everything.
static void TabBar_layout(MMTabBar* self) {
    TabBar_syncItems(self);
    const CGFloat w = width(self);
    if (self->m_backgroundView) {
        self->m_backgroundView->setFrame(self->bounds());
        self->sendSubviewToBack(self->m_backgroundView.get());
    }
    // A third of a point is one pixel on a 3x screen.
    if (self->m_topLine) self->m_topLine->setFrame(CGRectMake(0, 0, w, 1.0 / 3));
    // Items share the width equally: 375 points and four items give 93.75 each. An empty bar gets
    // 0 rather than a division by zero.
    const CGFloat itemW = self->m_itemViews.empty() ? 0 : w / CGFloat(self->m_itemViews.size());
    for (size_t i = 0; i < self->m_itemViews.size(); ++i) {
        // Items use the fixed content height, not the bar's own, so a bar made taller at the
        // bottom does not push them down.
        const CGRect f = CGRectMake(itemW * i, 0, itemW, kLSTabBarContentHeight);
        // An unchanged frame is left alone, which avoids needless layout in the item views.
        if (!(self->m_itemViews[i]->frame() == f)) self->m_itemViews[i]->setFrame(f);
        self->bringSubviewToFront(self->m_itemViews[i].get());
    }
    if (self->m_topLine) self->bringSubviewToFront(self->m_topLine.get());
}
// Passes the question on to the superclass unchanged; the class thereby has its own entry for the
// selector.
static bool TabBar_pointInside(MMTabBar* self, SEL cmd, CGPoint p, NSObject* event) {
    return objc::sendSuper<bool>(self, MMTabBar::class_(), cmd, p, event);
}
static void TabBar_didAddSubview(MMTabBar* self, SEL cmd, UIView* view) {
    objc::sendSuper<void>(self, MMTabBar::class_(), cmd, view);
    // A subview added later would cover the separator, so the line is raised again. The line's own
    // arrival is excluded, because addCustomBackground assigns m_topLine before adding it.
    if (self->m_topLine && view != self->m_topLine.get()) self->bringSubviewToFront(self->m_topLine.get());
}
// Remembers the colour even when no background view exists yet; addCustomBackground picks it up
// later. The blur flag is just stored here.
static void TabBar_setBackgroundColorUseBlur(MMTabBar* self, SEL, UIColor* color, bool useBlur) {
    self->m_tabBarBackgroundColor = color;
    self->m_useBlur = useBlur;
    if (self->m_backgroundView) self->m_backgroundView->setBackgroundColor(color);
}
// Can be called repeatedly: the views are created once, and later calls refresh the background
// colour. It is used on set-up, on entering a window and on a trait change.
static void TabBar_addCustomBackground(MMTabBar* self, SEL) {
    if (!self->m_backgroundView) {
        self->m_backgroundView = UIView::make(self->bounds());
        self->m_backgroundView->setUserInteractionEnabled(false);
        self->m_backgroundView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        self->insertSubview(self->m_backgroundView.get(), 0);
    }
    // A colour chosen through setTabBarBackgroundColor takes precedence over the theme's bar
    // colour.
    self->m_backgroundView->setBackgroundColor(self->m_tabBarBackgroundColor ? self->m_tabBarBackgroundColor
                                                                              : HostColor("TabBar_BG"));
    if (!self->m_topLine) {
        self->m_topLine = UIView::make();
        self->m_topLine->setBackgroundColor(HostColor("Separator_0"));
        self->addSubview(self->m_topLine.get());
    }
}
static void TabBar_configureClearBackground(MMTabBar* self, SEL) {
    self->setBackgroundImage(UIImage::imageNamed("tabbar_bg"));
    self->setShadowImage(nullptr);
}
// Runs the background step again on a trait change such as a switch to dark mode, so the bar
// colour is looked up anew.
static void TabBar_traits(MMTabBar* self, UITraitCollection*) { objc::send<void>(self, SEL_("addCustomBackground")); }
static void TabBar_moved(MMTabBar* self) {
    // Skipped when the bar leaves its window, as the hook fires for that as well.
    if (self->window()) objc::send<void>(self, SEL_("addCustomBackground"));
}
static Strong<UIView> TabBar_snapshot(MMTabBar* self, SEL cmd, bool after) {
    return objc::sendSuper<Strong<UIView>>(self, MMTabBar::class_(), cmd, after);
}
/// Back on screen after a pushed page hid it, the bar lays itself out again.
static void TabBar_shown(MMTabBar* self, bool hidden) {
    if (!hidden) self->setNeedsLayout();
}
static UIView* TabBar_backgroundView(MMTabBar* self, SEL) { return self->m_backgroundView.get(); }
// The superclass must record the selection first, because the sync reads it back through
// selectedItem.
static void TabBar_setSelectedItem(MMTabBar* self, SEL cmd, UITabBarItem* item) {
    objc::sendSuper<void>(self, MMTabBar::class_(), cmd, item);
    TabBar_syncItems(self);
    // The host lays its bar out again on every selection.
    self->setNeedsLayout();
}
// Needs no direct sync: the layout pass it requests starts with one, and that adds or removes
// views to match the new items.
static void TabBar_setItems(MMTabBar* self, SEL cmd, NSArray* items, bool animated) {
    objc::sendSuper<void>(self, MMTabBar::class_(), cmd, items, animated);
    self->setNeedsLayout();
}
};

OBJC_CLASS_IMPL_WITH(MMTabBar, UITabBar, MMTabBarImpl) {
    override_(cls, "pointInside:withEvent:", &TabBar_pointInside);
    override_(cls, "setFrame:", &host::afterSuperFrame<MMTabBar>);
    override_(cls, "didAddSubview:", &TabBar_didAddSubview);
    // Selectors the class introduces are registered with HostAddMethod, those it inherits with
    // override_, whose functions here still reach the superclass implementation.
    HostAddMethod(cls, "setTabBarBackgroundColor:useBlur:", &TabBar_setBackgroundColorUseBlur);
    HostAddMethod(cls, "addCustomBackground", &TabBar_addCustomBackground);
    HostAddMethod(cls, "configureClearBackground", &TabBar_configureClearBackground);
    override_(cls, "traitCollectionDidChange:", &host::afterSuperTraits<MMTabBar, &TabBar_traits>);
    override_(cls, "didMoveToWindow", &afterSuper<MMTabBar, &TabBar_moved>);
    override_(cls, "snapshotViewAfterScreenUpdates:", &TabBar_snapshot);
    override_(cls, "setHidden:", &host::afterSuperBool<MMTabBar, &TabBar_shown>);
    override_(cls, "layoutSubviews", &afterSuper<MMTabBar, &TabBar_layout>);
    HostAddMethod(cls, "backgroundView", &TabBar_backgroundView);
    override_(cls, "setSelectedItem:", &TabBar_setSelectedItem);
    override_(cls, "setItems:animated:", &TabBar_setItems);
}

// Prepares the bar once its items are set: background first, then item views, so the items end up
// above it even before the first layout.
void MMTabBar::setUpItems() {
    objc::send<void>(this, SEL_("addCustomBackground"));
    MMTabBarImpl::TabBar_syncItems(this);
    setNeedsLayout();
}

void MMTabBar::selectItem(NSUInteger index) {
    Strong<NSArray> list = items();
    // A missing list or an index past the end leaves the selection as it is; the sync below still
    // runs.
    if (list && index < list->count()) setSelectedItem(objc::as<UITabBarItem>(list->objectAtIndex(index)));
    MMTabBarImpl::TabBar_syncItems(this);
}

OBJC_CLASS_IMPL(MMNavigationBar, UINavigationBar) {
    override_(cls, "layoutSubviews", &afterSuper<MMNavigationBar>);
}
