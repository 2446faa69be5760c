/*
 * Turns chat messages into table rows: it measures a message, places avatar, name and content,
 * builds the content view and adds time lines between messages. HostChatNodes expands the messages
 * into a node list, HostChatNodeHeight sizes a node, and the two cell classes show messages and
 * times. Row heights and cell layout both come from HostChatRowLayout, so the table and the cell
 * must use the same width. setMessage builds a fresh content view and asks for layout;
 * Message_layout then gives it its frame. The table class at the end keeps a shaded backdrop
 * behind the rows.
 */
#include "host/chat/ChatCells.h"

#include "host/assets/HostAssets.h"
#include "host/data/HostData.h"
#include "host/services/HostServices.h"
#include "host/services/MMBubbleImageProvider.h"

#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"

#include <ctime>

using host::afterSuper;
using host::maxY;
using host::addTo;
using host::height;
using host::initWithStyle;
using host::override_;
using host::shortTime;
using host::width;

// --- row geometry

namespace {

// False for null and for one's own messages, so a name line appears just on received messages that
// carry a chat user.
bool isGroupMessage(const WCMessageWrap* m) { return m && !m->m_bIsSender && !HostIsEmpty(m->m_nsRealChatUsr); }

/// The text a text-like message shows.
Strong<NSString> displayText(const WCMessageWrap* m) {
    // Reads m without a check, so callers must pass a message. Missing content becomes an empty
    // string, which spares the callers a null test.
    if (m->m_uiMessageType == WCMessageTypeImage) return HostStr("[图片]");
    return m->m_nsContent ? m->m_nsContent : HostStr("");
}

/// The widest a bubble may grow in a row of `width` points.
CGFloat maxBubbleWidth(CGFloat width) { return std::floor(std::max<CGFloat>(80, width - 2 * (kChatSideMargin + kChatAvatarSide + kChatAvatarGap) - 40)); }

/// The size of a message's content (bubble, card or picture).
CGSize contentSize(WCMessageWrap* m, CGFloat width) {
    // The limit leaves the avatar column free on both sides plus 40 points, and does not drop
    // below 80, so a table without a width yet still gets a positive limit.
    const CGFloat maxW = maxBubbleWidth(width);
    switch (m->m_uiMessageType) {
    case WCMessageTypeVoice: {
        // The bubble grows with the length and stops at 60 seconds: 10 s gives 84 + 26 = 110
        // points, 60 s or more gives 240, unless maxW is smaller.
        const CGFloat seconds = std::min<CGFloat>(60, CGFloat(m->m_uiVoiceTime));
        return CGSizeMake(std::min(maxW, std::floor(84 + seconds * 2.6)), 40);
    }
    case WCMessageTypeApp:
    case WCMessageTypeContactCard: return CGSizeMake(std::min<CGFloat>(maxW, 232), 92);
    case WCMessageTypeImage: return CGSizeMake(120, 160);
    case WCMessageTypeSystem: {
        // Measures at 13 points without a line limit, the same settings MMTextMessageContentView
        // uses for system text; change both together. The text keeps 40 points free on either
        // side, and the height of 1e6 leaves it free to wrap as far as it needs.
        Strong<UILabel> probe = host::label(13, nullptr);
        probe->setNumberOfLines(0);
        probe->setText(displayText(m));
        const CGSize s = probe->sizeThatFits(CGSizeMake(width - 80, 1e6));
        return CGSizeMake(std::ceil(s.width), std::ceil(s.height));
    }
    default: {
        // A throwaway view with the font, wrapping and line count that
        // MMTextMessageContentView::setUpWithMessage gives the real one. If the two differ, the
        // text breaks at other places than measured and no longer fits its bubble.
        Strong<MMRichTextView> probe = UIView::make<MMRichTextView>();
        probe->setFont(UIFont::systemFontOfSize(17));
        probe->setNumberOfLines(0);
        probe->setLineBreakMode(NSLineBreakByWordWrapping);
        probe->setText(displayText(m));
        // The 30 points taken off here are the bubble's horizontal padding, added back below. Text
        // measured at 100.2 × 20.3 gives a bubble of 101 + 31 = 132 by 21 + 20 = 41; text of 10 ×
        // 20 gets the minimum of 44 × 40.
        const CGSize s = probe->sizeThatFits(CGSizeMake(maxW - 30, 1e6));
        // One point of slack keeps the drawn lines where the measured ones broke.
        return CGSizeMake(std::max<CGFloat>(44, std::ceil(s.width) + 31), std::max<CGFloat>(40, std::ceil(s.height) + 20));
    }
    }
}

} // namespace

// Depends on the message and the width alone, so the height asked for before a cell exists agrees
// with the frames set later. A null message returns the default layout.
ChatRowLayout HostChatRowLayout(WCMessageWrap* m, CGFloat width) {
    ChatRowLayout out;
    if (!m) return out;
    CGFloat y = 0;
    const CGSize content = contentSize(m, width);
    // System lines are centred with 6 points above and below, so text 20 high makes a row of 32.
    // Returning here leaves the head and name fields at their defaults.
    if (m->m_uiMessageType == WCMessageTypeSystem) {
        out.contentFrame = CGRectMake((width - content.width) / 2, y + 6, content.width, content.height);
        out.height = y + content.height + 12;
        return out;
    }
    const bool sender = m->m_bIsSender;
    out.showsHead = true;
    out.showsName = isGroupMessage(m);
    y += kChatRowPadding;
    out.headFrame = CGRectMake(sender ? width - kChatSideMargin - kChatAvatarSide : kChatSideMargin, y, kChatAvatarSide, kChatAvatarSide);
    const CGFloat contentX = kChatSideMargin + kChatAvatarSide + kChatAvatarGap;
    // A name line pushes the content down but not the avatar, which stays level with the name.
    const CGFloat top = y + (out.showsName ? kChatNameHeight : 0);
    // No mirrored case is needed: isGroupMessage is false for one's own messages, so a name always
    // belongs to the left side.
    if (out.showsName) out.nameFrame = CGRectMake(contentX + 6, y - 2, maxBubbleWidth(width), kChatNameHeight - 2);
    // One's own content is mirrored, so its right edge lands at width - contentX. With a width of
    // 375, a contentX of 60 and content 100 wide, x is 215 and the right edge 315.
    out.contentFrame = CGRectMake(sender ? width - contentX - content.width : contentX, top, content.width, content.height);
    // Whichever ends lower, avatar or content, decides the height, so a short bubble cannot make
    // the row cut off the avatar.
    out.height = std::max(maxY(out.headFrame), maxY(out.contentFrame)) + kChatRowPadding;
    return out;
}

// --- message cell

struct WCMessageTableViewCellImpl {
    static void WCMessageTableViewCell_setupClass(Class cls);

// Creates the parts that stay with the cell through reuse. The content view is missing here
// because its class depends on the message; setMessage makes it.
static void Message_build(WCMessageTableViewCell* self) {
    self->setSelectionStyle(UITableViewCellSelectionStyleNone);
    self->setBackgroundColor(UIColor::clearColor());
    // Added first so that it lies behind the avatar, the name and the content. It takes no
    // touches, and setMessage shows it for a located message.
    self->m_tintView = addTo<MMChatTintBackgroundView>(self, UIView::make<MMChatTintBackgroundView>());
    self->m_tintView->setUserInteractionEnabled(false);
    self->m_tintView->setHidden(true);
    self->m_headImageView = addTo<MMHeadImageView>(self, MMHeadImageView::makeForUser("", false));
    self->m_nameLabel = addTo(self, host::label(12, HostColor("FG_1")));
    self->m_failButton = UIButton::buttonWithType(UIButtonTypeCustom);
    self->m_failButton->setImage(UIImage::imageNamed("MessageSendFail"), UIControlStateNormal);
    self->m_failButton->setImage(UIImage::imageNamed("MessageSendFail_HL"), UIControlStateHighlighted);
    self->m_failButton->setHidden(true);
    self->addSubview(self->m_failButton.get());
}
static UILabel* Message_getNameLabel(WCMessageTableViewCell* self, SEL) { return self->m_nameLabel.get(); }
// Takes no colour despite its selector's name: it puts back the same colour that setMessage uses.
static void Message_setNameColor(WCMessageTableViewCell* self, SEL) { self->m_nameLabel->setTextColor(HostColor("FG_1")); }
static void Message_layout(WCMessageTableViewCell* self) {
    // The message may still be null here; the default layout is then applied and the content step
    // below is skipped.
    const ChatRowLayout l = HostChatRowLayout(self->m_message.get(), width(self));
    self->m_headImageView->setHidden(!l.showsHead);
    self->m_headImageView->setFrame(l.headFrame);
    self->m_nameLabel->setHidden(!l.showsName);
    self->m_nameLabel->setFrame(l.nameFrame);
    self->m_tintView->setFrame(self->bounds());
    // The button is placed against the content frame, so it also needs a content view to exist.
    const bool failed = self->m_message && self->m_message->m_bIsSender && self->m_message->m_uiStatus == 5 && self->m_contentBlock;
    self->m_failButton->setHidden(!failed);
    if (failed) {
        const CGRect c = l.contentFrame;
        // Left of the bubble and centred on its height. One's own bubbles sit on the right, which
        // leaves this side free.
        self->m_failButton->setFrame(CGRectMake(c.origin.x - kChatFailButtonGap - kChatFailButtonSide,
                                                c.origin.y + (c.size.height - kChatFailButtonSide) / 2, kChatFailButtonSide,
                                                kChatFailButtonSide));
    }
    if (!self->m_contentBlock) return;
    self->m_contentBlock->setFrame(l.contentFrame);
    // The row is laid out in one pass, content included, before anything
    // else looks at it.
    self->m_contentBlock->layoutIfNeeded();
}
// Clears what could show from the previous row. The old message and its content view stay until
// setMessage replaces them.
static void Message_prepareForReuse(WCMessageTableViewCell* self) {
    self->m_nameLabel->setText("");
    self->m_failButton->setHidden(true);
    self->m_tintView->setHidden(true);
}
static void Message_traits(WCMessageTableViewCell* self, UITraitCollection*) {
    // Bubbles are drawn per appearance: take the other one's image.
    MMMessageContentView* content = self->m_contentBlock.get();
    // Content without a bubble, such as pictures and system lines, has nothing to swap. Red-packet
    // views are left out explicitly, as setMessage gives them no provider image either.
    if (!content || !content->bubbleView() || !self->m_message || objc::as<WCRedEnvelopesMessageView>(content)) return;
    MMBubbleImageProvider* provider = MMBubbleImageProvider::providerForSender(self->m_message->m_bIsSender);
    const bool dark = self->traitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark;
    content->bubbleView()->setImage(provider->bubbleImage(dark));
}
};

// Replaces inherited selectors and adds two new ones. The ivar strings are what lookups by name
// will find, so renaming a C++ field does not rename its ivar; the tint view and the fail button
// are not registered.
OBJC_CLASS_IMPL_WITH(WCMessageTableViewCell, UITableViewCell, WCMessageTableViewCellImpl) {
    override_(cls, "initWithStyle:reuseIdentifier:", &::initWithStyle<WCMessageTableViewCell, &Message_build>);
    HostAddMethod(cls, "getNameLabel", &Message_getNameLabel);
    HostAddMethod(cls, "setChatRoomNameLabelTextColor", &Message_setNameColor);
    override_(cls, "layoutSubviews", &afterSuper<WCMessageTableViewCell, &Message_layout>);
    override_(cls, "setHighlighted:", &host::afterSuperBool<WCMessageTableViewCell>);
    override_(cls, "setHighlighted:animated:", &host::afterSuperHighlightAnimated<WCMessageTableViewCell>);
    override_(cls, "prepareForReuse", &afterSuper<WCMessageTableViewCell, &Message_prepareForReuse>);
    override_(cls, "traitCollectionDidChange:", &host::afterSuperTraits<WCMessageTableViewCell, &Message_traits>);
    objc::class_addIvar(cls, "m_message", &WCMessageTableViewCell::m_message);
    objc::class_addIvar(cls, "m_headImageView", &WCMessageTableViewCell::m_headImageView);
    objc::class_addIvar(cls, "m_nameLabel", &WCMessageTableViewCell::m_nameLabel);
    objc::class_addIvar(cls, "m_contentBlock", &WCMessageTableViewCell::m_contentBlock);
}

namespace {

/// The picture of an image message: until the real one is downloaded the
/// host shows a drawn landscape (evening for one side, daylight for the other).
Strong<UIImage> sharedPhoto(bool evening) {
    // One slot per variant, filled on first use and then shared by the image messages of that
    // side. There is no lock, so this relies on being called from the main thread like other view
    // code.
    static Strong<UIImage> s_photos[2];
    Strong<UIImage>& photo = s_photos[evening ? 1 : 0];
    if (photo) return photo;
    const CGFloat w = 120, h = 160;
    // Opaque, because the first fill covers the whole canvas; a scale of 0 takes the screen's
    // scale. The size equals the one contentSize returns for image messages.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), true, 0);
    CGContextRef c = UIGraphicsGetCurrentContext();
    if (evening) CGContextSetRGBFillColor(c, 0.98, 0.62, 0.42, 1);
    else CGContextSetRGBFillColor(c, 0.45, 0.70, 0.95, 1);
    CGContextFillRect(c, CGRectMake(0, 0, w, h));
    CGContextSetRGBFillColor(c, 1, evening ? 0.9 : 1, evening ? 0.6 : 0.85, 1);
    CGContextFillEllipseInRect(c, CGRectMake(evening ? 58 : 22, 30, 28, 28));
    CGContextSetRGBFillColor(c, evening ? 0.35 : 0.30, evening ? 0.30 : 0.62, evening ? 0.45 : 0.35, 1);
    // Later shapes cover earlier ones: sky, sun, far hill, near hill. Both ellipses run past the
    // canvas, so just their tops show, the far one peaking at y = 100 and the near one at y = 118.
    CGContextFillEllipseInRect(c, CGRectMake(-60, 100, 200, 140));
    CGContextSetRGBFillColor(c, evening ? 0.25 : 0.20, evening ? 0.22 : 0.50, evening ? 0.35 : 0.28, 1);
    CGContextFillEllipseInRect(c, CGRectMake(40, 118, 160, 120));
    // The image has to be taken before the context ends, and the begin call needs its matching
    // end.
    photo = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return photo;
}

// Calls setUpWithMessage on the concrete type and returns the view as the common base type, which
// lets makeContent stay a plain switch.
template <class V>
Strong<MMMessageContentView> setUp(Strong<V> view, WCMessageWrap* message) {
    view->setUpWithMessage(message);
    return view;
}

// The message must not be null. System lines and types without a case of their own become text
// views.
Strong<MMMessageContentView> makeContent(WCMessageWrap* message) {
    switch (message->m_uiMessageType) {
    case WCMessageTypeVoice: return setUp(UIView::make<MMVoiceMessageContentView>(), message);
    // Built without setUpWithMessage; setMessage updates its title and description once the
    // message is attached.
    case WCMessageTypeApp: return UIView::make<WCRedEnvelopesMessageView>();
    case WCMessageTypeImage: return setUp(UIView::make<MMImageMessageContentView>(), message);
    case WCMessageTypeContactCard: return setUp(UIView::make<MMContactCardMessageContentView>(), message);
    default: return setUp(UIView::make<MMTextMessageContentView>(), message);
    }
}

} // namespace

// Each content view makes its own parts for the message it shows.
void MMVoiceMessageContentView::setUpWithMessage(WCMessageWrap* message) {
    m_voiceView = addTo(this, UIView::make<VoicePlayingView>());
    m_durationLabel = addTo(this, host::label(16, HostColor("FG_0")));
    // Shows the full length even where the bubble has stopped growing: 75 seconds reads 75" on a
    // bubble sized for 60.
    m_durationLabel->setText(std::to_string(message->m_uiVoiceTime) + "\"");
}

void MMImageMessageContentView::setUpWithMessage(WCMessageWrap* message) {
    m_thumbnailView = addTo<UIImageView>(this, UIView::make<YYAsyncImageView>());
    // The picture keeps its aspect inside the frame the cell gives it.
    m_thumbnailView->setContentMode(UIViewContentModeScaleAspectFill);
    // Aspect fill can draw beyond the view when the proportions differ, and the rounded corners
    // cut the picture only with clipping on.
    m_thumbnailView->setClipsToBounds(true);
    m_thumbnailView->setImage(sharedPhoto(message->m_bIsSender));
    m_thumbnailView->layer()->setCornerRadius(6);
}

void MMContactCardMessageContentView::setUpWithMessage(WCMessageWrap* message) {
    // class_createInstance allocates without running an initialiser, so initWithRoundCorner: has
    // to be sent before the view is used.
    Strong<NSObject> made = objc::class_createInstance(MMRoundAvatarView::class_());
    objc::msg<Strong<UIView>(bool)>(made.get(), SEL_("initWithRoundCorner:"), false);
    m_avatarView = Strong<MMRoundAvatarView>(objc::as<MMRoundAvatarView>(made.get()));
    addSubview(m_avatarView.get());
    const std::string shared = HostText(message->m_nsContent);
    m_avatarView->imageView()->setImage(HostAvatarImage(shared, 40));
    // Selectors are matched by their exact spelling, so this string must stay as it is.
    objc::send<void>(m_avatarView.get(), SEL_("setConerSize:"), NSUInteger(4));
    MMContactMgr* contacts = HostContactMgr();
    // The message content is the shared user's name. Without a contact manager or a matching
    // contact, the card shows that raw name instead of a display name.
    WCContact* contact = contacts ? contacts->contactByName(shared) : nullptr;
    m_nameLabel = addTo(this, host::label(16, HostColor("FG_0")));
    m_nameLabel->setText(contact ? contact->displayName() : HostStr(shared));
    m_lineView = addTo(this, UIView::make());
    m_lineView->setBackgroundColor(HostColor("Separator_0"));
    m_kindLabel = addTo(this, host::label(11, HostColor("FG_1")));
    m_kindLabel->setText("个人名片");
}

void MMTextMessageContentView::setUpWithMessage(WCMessageWrap* message) {
    m_richTextView = addTo(this, UIView::make<MMRichTextView>());
    m_richTextView->setNumberOfLines(0);
    if (message->m_uiMessageType == WCMessageTypeSystem) {
        m_richTextView->setFont(UIFont::systemFontOfSize(13));
        m_richTextView->setTextAlignment(NSTextAlignmentCenter);
        m_richTextView->setTextColor(HostColor("FG_1"));
    } else {
        m_richTextView->setFont(UIFont::systemFontOfSize(17));
        m_richTextView->setLineBreakMode(NSLineBreakByWordWrapping);
    }
    m_richTextView->setText(displayText(message));
}

// Content is rebuilt rather than updated, since a reused cell may get a message of another type.
// Null just removes the old content.
void WCMessageTableViewCell::setMessage(WCMessageWrap* message) {
    m_message = message;
    if (m_contentBlock) {
        // The cell's subview list holds the view too, so clearing the field alone would leave the
        // old content on screen.
        m_contentBlock->removeFromSuperview();
        m_contentBlock = nullptr;
    }
    if (!message) return;
    MMContactMgr* contacts = HostContactMgr();
    WCContact* sender = message->m_oSenderContact.get();
    m_nameLabel->setText(sender ? sender->displayName() : nullptr);
    m_nameLabel->setTextColor(HostColor("FG_1"));
    std::string avatarUser = sender ? HostText(sender->userName()) : std::string();
    // One's own rows use the account's own user name, even if the message has no sender contact.
    // If that is unavailable, the sender's name is used, and failing that an empty one.
    if (message->m_bIsSender && contacts && contacts->selfContact()) avatarUser = HostText(contacts->selfContact()->userName());
    m_headImageView->headImageView()->setImage(HostAvatarImage(avatarUser, kChatAvatarSide));
    m_tintView->setHidden(!message->m_bLocated);
    if (message->m_bLocated) m_tintView->setBackgroundColor(HostColor("Brand")->colorWithAlphaComponent(0.12));
    Strong<MMMessageContentView> content = makeContent(message);
    content->setMessage(message);
    // Pictures, red packets and system lines get no bubble from here. Message_traits later uses a
    // missing bubble view as its sign to do nothing.
    const bool bubbled = message->m_uiMessageType == WCMessageTypeText || message->m_uiMessageType == WCMessageTypeVoice ||
                         message->m_uiMessageType == WCMessageTypeContactCard;
    if (bubbled) {
        content->setBubbleView(UIView::make<YYAsyncImageView>());
        // Index 0 puts the bubble behind the parts that setUpWithMessage has already added.
        content->insertSubview(content->bubbleView(), 0);
        MMBubbleImageProvider* provider = MMBubbleImageProvider::providerForSender(message->m_bIsSender);
        const bool dark = traitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark;
        content->bubbleView()->setImage(provider->bubbleImage(dark));
    }
    // Has to follow content->setMessage, so that the message is in place when the labels are
    // updated.
    if (auto* hb = objc::as<WCRedEnvelopesMessageView>(content.get())) {
        hb->updateTitleLabel();
        hb->updateDescLabel();
    }
    m_contentBlock = content;
    addSubview(content.get());
    // The frames depend on the message, and a reused cell of unchanged size would not otherwise be
    // laid out again.
    setNeedsLayout();
}

// --- time lines

Strong<MMChatTimeNode> MMChatTimeNode::nodeForMessage(WCMessageWrap* message) {
    // A null message yields a node whose time keeps its default.
    Strong<MMChatTimeNode> node = objc::make<MMChatTimeNode>();
    if (message) node->m_uiCreateTime = message->m_uiCreateTime;
    return node;
}
struct MMChatTimeNodeImpl {
    static void MMChatTimeNode_setupClass(Class cls);
};
OBJC_CLASS_IMPL_WITH(MMChatTimeNode, NSObject, MMChatTimeNodeImpl) { objc::class_addIvar(cls, "m_uiCreateTime", &MMChatTimeNode::m_uiCreateTime); }

// A time node goes directly before its message: A with m_bShowTime set and B without give [time,
// A, B]. Row numbers therefore differ from message indexes. Other objects pass through unchanged,
// and a null array gives an empty list.
Strong<NSMutableArray> HostChatNodes(NSArray* messages) {
    Strong<NSMutableArray> nodes = NSMutableArray::array();
    if (!messages) return nodes;
    for (NSObject* object : *messages) {
        auto* message = dynamic_cast<WCMessageWrap*>(object);
        if (message && message->m_bShowTime) {
            Strong<MMChatTimeNode> time = MMChatTimeNode::nodeForMessage(message);
            nodes->addObject(time.get());
        }
        nodes->addObject(object);
    }
    return nodes;
}

// Time lines have a fixed height. A node of some other class casts to null and gets the default
// layout's height.
CGFloat HostChatNodeHeight(NSObject* node, CGFloat width) {
    if (dynamic_cast<MMChatTimeNode*>(node)) return kChatTimeLineHeight;
    return HostChatRowLayout(dynamic_cast<WCMessageWrap*>(node), width).height;
}

struct ChatTimeTableViewCellImpl {
    static void ChatTimeTableViewCell_setupClass(Class cls);

static void TimeRow_build(ChatTimeTableViewCell* self) {
    self->setSelectionStyle(UITableViewCellSelectionStyleNone);
    self->setBackgroundColor(UIColor::clearColor());
    self->m_timeView = addTo<ChatTimeCellView>(self, UIView::make<ChatTimeCellView>());
}
static void TimeRow_layout(ChatTimeTableViewCell* self) { self->m_timeView->setFrame(self->bounds()); }
};

OBJC_CLASS_IMPL_WITH(ChatTimeTableViewCell, UITableViewCell, ChatTimeTableViewCellImpl) {
    override_(cls, "initWithStyle:reuseIdentifier:", &::initWithStyle<ChatTimeTableViewCell, &TimeRow_build>);
    override_(cls, "layoutSubviews", &afterSuper<ChatTimeTableViewCell, &TimeRow_layout>);
    objc::class_addIvar(cls, "m_timeView", &ChatTimeTableViewCell::m_timeView);
}

void ChatTimeTableViewCell::setTimeNode(MMChatTimeNode* node) {
    // The node is kept and its time formatted once here; null empties the line, so a reused cell
    // does not show an old time.
    m_timeNode = node;
    m_timeView->setTimeText(node ? shortTime(node->createTime()) : std::string());
    setNeedsLayout();
}

// --- tables

struct MMChatTableBackdropViewImpl {
    static void MMChatTableBackdropView_setupClass(Class cls);

    static void build(MMChatTableBackdropView* self) {
        // Purely decorative, so touches are not caught by it.
        self->setUserInteractionEnabled(false);
        Strong<CAGradientLayer> shade = CAGradientLayer::layer();
        self->layer()->addSublayer(shade.get());
        self->m_shadeLayer = shade;
    }
    /// Drawn for the view's own appearance at each layout.
    static void layout(MMChatTableBackdropView* self) {
        auto* shade = objc::as<CAGradientLayer>(self->m_shadeLayer.get());
        if (!shade) return;
        // A sublayer does not follow its view's size by itself, so it is framed at each layout.
        shade->setFrame(self->bounds());
        // A CGColor is fixed to one appearance and must be resolved again after a change, which is
        // why traits asks for a new layout. The gradient fades to the same colour at zero alpha,
        // so its middle does not shift towards grey.
        const CGColorRef colour = HostColor("Nav_BG")->CGColorForTraits(self->traitCollection());
        shade->setColors(std::vector<CGColorRef>{colour, CGColorCreateCopyWithAlpha(colour, 0)});
    }
    static void traits(MMChatTableBackdropView* self, UITraitCollection*) { self->setNeedsLayout(); }
};

OBJC_CLASS_IMPL_WITH(MMChatTableBackdropView, UIView, MMChatTableBackdropViewImpl) {
    override_(cls, "initWithFrame:", &host::initWithFrame<MMChatTableBackdropView, &MMChatTableBackdropViewImpl::build>);
    override_(cls, "layoutSubviews", &afterSuper<MMChatTableBackdropView, &MMChatTableBackdropViewImpl::layout>);
    override_(cls, "traitCollectionDidChange:",
              &host::afterSuperTraits<MMChatTableBackdropView, &MMChatTableBackdropViewImpl::traits>);
}

struct MMChatMessageTableViewImpl {
    static void MMChatMessageTableView_setupClass(Class cls);

    // The unread hint stays at the top of the visible rect while the messages scroll.
    static void scrolled(MMChatMessageTableView* self) {
        // Moving the hint by the offset cancels the scrolling: at an offset of 120 it is shifted
        // down 120 points and looks still.
        if (self->m_floatingHint)
            self->m_floatingHint->setTransform(CGAffineTransformMakeTranslation(0, self->contentOffset().y));
    }
    /// The backdrop lies at the top of the content, behind every row. Placed
    /// by its bounds and centre, which a transform leaves alone.
    static void layout(MMChatMessageTableView* self) {
        // Made on the first layout pass and kept from then on.
        if (!self->m_backdropView) {
            self->m_backdropView = UIView::make<MMChatTableBackdropView>();
            self->insertSubview(self->m_backdropView.get(), 0);
        }
        MMChatTableBackdropView* backdrop = self->m_backdropView.get();
        const CGFloat w = width(self);
        const CGRect bounds = CGRectMake(0, 0, w, kChatTableBackdropHeight);
        // Scrolling triggers layout often, so the geometry is touched only when the size differs.
        // Half the width and half the height as centre put the top left corner at the content's
        // origin.
        if (!(backdrop->bounds() == bounds)) {
            backdrop->setBounds(bounds);
            backdrop->setCenter(CGPointMake(w / 2, kChatTableBackdropHeight / 2));
        }
        // The first subview is the rearmost. Rows added later can end up behind the backdrop, so
        // the order is checked at each pass and changed only if needed.
        if (self->subviews().front().get() != backdrop) self->sendSubviewToBack(backdrop);
    }
};

OBJC_CLASS_IMPL_WITH(MMChatMessageTableView, UITableView, MMChatMessageTableViewImpl) {
    // Hooking the offset setter moves the hint as part of the scroll itself, without waiting for a
    // layout pass.
    override_(cls, "setContentOffset:", &host::afterSuperOffset<MMChatMessageTableView, &MMChatMessageTableViewImpl::scrolled>);
    override_(cls, "layoutSubviews", &afterSuper<MMChatMessageTableView, &MMChatMessageTableViewImpl::layout>);
    objc::class_addIvar(cls, "m_backdropView", &MMChatMessageTableView::m_backdropView);
}
