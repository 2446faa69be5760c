/*
 * Builds the main settings screen in code and supplies the method bodies of its two view
 * controller classes. viewDidLoad creates the scroll view and runs buildBackground and
 * buildMainUI; the latter throws the cards away and builds them anew from the current settings,
 * theme and account, and it runs again when the screen appears or switches between light and dark.
 * Taps come back through selectors registered at the end, with view tags telling apart cards that
 * share an action. The theme, colour and personalisation screens are opened by class name. The
 * wrapper class embeds the main screen as a child.
 */
#include "lustrine/settings/LSMainSettingsVC.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeInfo.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/settings/LSChangelog.h"
#include "lustrine/settings/LSMainSettingsTexts.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "lustrine/ui/LSGlassCard.h"
#include "lustrine/ui/LSGlowButton.h"
#include "lustrine/ui/LSLabel.h"
#include "lustrine/ui/LSSettingsStyle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIPasteboard.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIViewAnimation.h"

#include <algorithm>
#include <string>

using lsui::font;
using lsui::label;

// The screen's registered bodies and what they build with.
struct LSMainSettingsVCImpl {
    static void LSMainSettingsVC_setupClass(Class cls);
    static void LSMainWrapperVC_setupClass(Class cls);


// Set once the promotion has been sent, so that it comes up a single time.
static constexpr const char* kFreePromoShownKey = "com.lustrine.freePromoShown";
static constexpr double kFreePromoDelay = 0.8;
/// The method a free-theme promotion of a later build adds to the screen.
static constexpr const char* kFreePromoSelector = "lsPresentFreeThemePromo";

// The screen's own colours besides the shared palette.
static constexpr const char* kIconGreyHex = "828A9A";
static constexpr const char* kDockTitleHex = "525968";

/// The main screen's backdrop: its first two glows have a second colour stop.
static inline const std::vector<LSBackdropBlob>& mainBackdropBlobs() {
    // In each entry the list of locations is one longer than the list of colours: three for two
    // colours, two for one. Keep that when editing.
    static const std::vector<LSBackdropBlob> s_blobs = {
        {-60, 0, -20, 0, 280, {{0.55, 0.68, 0.95, 0.22, 0.12}, {0.65, 0.55, 0.88, 0.10, 0.05}}, {0, 0.4, 0.75}},
        {0, 0.5, 0, 0.25, 250, {{0.92, 0.68, 0.55, 0.18, 0.10}, {0.88, 0.55, 0.65, 0.08, 0.04}}, {0, 0.4, 0.75}},
        {-40, 0, 0, 0.6, 220, {{0.45, 0.8, 0.58, 0.15, 0.08}}, {0, 0.65}},
        {0, 0.6, 0, 0.75, 200, {{0.7, 0.6, 0.9, 0.12, 0.07}}, {0, 0.6}},
    };
    return s_blobs;
}

static UIColor* avatarPlaceholderColour() {
    // Made once and never released, so the raw pointer stays valid for the life of the process and
    // can be handed out without an owner.
    static UIColor* s_colour =
        LSDynamicColor(UIColor::colorWithWhite(0.92, 1), UIColor::colorWithWhite(0.18, 1)).leak();
    return s_colour;
}

static bool isDark(const UIView* view) {
    UITraitCollection* traits = view->traitCollection();
    return traits && traits->userInterfaceStyle() == UIUserInterfaceStyleDark;
}

/// A system symbol of the given size and weight, drawn in `colour` as is.
static Strong<UIImage> symbol(const char* name, CGFloat size, UIImageSymbolWeight weight, UIColor* colour) {
    Strong<UIImage> image =
        UIImage::systemImageNamed(name, UIImageSymbolConfiguration::configurationWithPointSize(size, weight));
    return image ? image->imageWithTintColor(colour, UIImageRenderingModeAlwaysOriginal) : nullptr;
}

static Strong<UIImageView> symbolView(const CGRect& frame, const char* name, CGFloat size, UIImageSymbolWeight weight,
                               UIColor* colour, UIViewContentMode mode = UIViewContentModeScaleAspectFit) {
    Strong<UIImageView> view = UIView::make<UIImageView>(frame);
    view->setImage(symbol(name, size, weight, colour));
    view->setContentMode(mode);
    return view;
}

static Strong<UIView> separator(const CGRect& frame) {
    Strong<UIView> line = UIView::make(frame);
    line->setBackgroundColor(LSColorSubtleFill());
    return line;
}

// The action must be one of the selectors registered on the target's class at the end, as it is
// looked up by name at the time of the tap. The recogniser does not keep its target alive, which
// suffices here because the screen owns the views.
static void addTap(UIView* view, NSObject* target, const char* action) {
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(UITapGestureRecognizer::initWithTarget(target, objc::sel_registerName(action)));
}

// Treats null and empty alike, so a theme with a blank field gets the fallback too.
static std::string textOr(const Strong<NSString>& text, const char* fallback) {
    return text && text->length() ? text->str() : std::string(fallback);
}

/// "by <author> · v<version>", with the entry's own name and version for
/// what the theme leaves out.
static std::string bylineFor(const LSThemeInfo* theme) {
    const std::string author = theme ? textOr(theme->author(), kLSEntryTitle) : std::string(kLSEntryTitle);
    const std::string version = theme ? textOr(theme->version(), kLSEntryVersion) : std::string(kLSEntryVersion);
    std::string format = kLSThemeBylineFormat;
    const size_t first = format.find("%@");
    format.replace(first, 2, author);
    // The search resumes after the inserted author, so a %@ inside the author's name is left
    // alone. With the author "A%@" the first mark is at 3 and the search goes on from 3 + 3 = 6.
    const size_t second = format.find("%@", first + author.size());
    format.replace(second, 2, version);
    return format;
}

/// The preview of the theme: its preview file, else "preview.png" in its folder.
static Strong<UIImage> previewImageFor(const LSThemeInfo* theme) {
    if (!theme) return nullptr;
    std::string path = textOr(theme->previewPath(), "");
    const std::string root = textOr(theme->rootPath(), "");
    // The folder's file is tried when the theme names no preview at all; a named file that does
    // not exist gives null without trying the folder.
    if (path.empty() && !root.empty()) path = NSStr(root)->stringByAppendingPathComponent("preview.png")->str();
    if (path.empty() || !NSFileManager::defaultManager()->fileExistsAtPath(path)) return nullptr;
    return UIImage::imageWithContentsOfFile(path);
}

// Two parts share one card of height 140: account and main switch above the line at 66, the
// current theme from 72 down (72 + 68 = 140).
static void buildHeaderCard(LSMainSettingsVC* self, CGFloat cw) {
    Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(1);
    card->setFrame(CGRectMake(16, 92, cw, 140));
    card->layer()->setCornerRadius(22);

    Strong<UIImageView> avatar = symbolView(CGRectMake(16, 14, 42, 42), "person.fill", 17, UIImageSymbolWeightRegular,
                                            LSColorSecondaryText(), UIViewContentModeCenter);
    avatar->setClipsToBounds(true);
    avatar->layer()->setCornerRadius(13);
    avatar->setBackgroundColor(avatarPlaceholderColour());
    card->addSubview(avatar.get());
    // A held avatar arrives at once; otherwise the symbol stays until the
    // download delivers one, into this view if it still exists.
    Weak<UIImageView> weakAvatar(avatar.get());
    // Each rebuild of the screen makes a new avatar view, so a late download may find this one
    // gone, and then it does nothing.
    LSSelfAvatarImage([weakAvatar](UIImage* image) {
        Strong<UIImageView> view = weakAvatar.lock();
        if (!view || !image) return;
        view->setImage(image);
        view->setContentMode(UIViewContentModeScaleAspectFill);
    });

    card->addSubview(label(CGRectMake(68, 15, cw - 140, 18), LSSelfNickname(), font(15, UIFontWeightSemibold),
                           LSColorPrimaryText())
                         );
    Strong<UILabel> wxid = label(CGRectMake(68, 34, cw - 140, 13), LSCurrentWxid(),
                                 UIFont::monospacedSystemFontOfSize(10, UIFontWeightRegular), LSColorSecondaryText());
    // Labels ignore touches by default, so without this the long press would not be seen.
    wxid->setUserInteractionEnabled(true);
    Strong<UILongPressGestureRecognizer> press = UILongPressGestureRecognizer::initWithTarget(self, SEL_("copyWxid:"));
    press->setMinimumPressDuration(0.5);
    wxid->addGestureRecognizer(press.get());
    card->addSubview(wxid.get());

    Strong<UISwitch> mainSwitch = UIView::make<UISwitch>();
    mainSwitch->setOnTintColor(LSColorFromHex(kLSAccentHex));
    // Read anew on each build, so the switch matches the stored setting after a rebuild. Setting
    // it in code does not send the value-changed event.
    mainSwitch->setOn(LSSettings::shared()->pluginEnabled());
    mainSwitch->setTag(kLSMainSwitchTag);
    mainSwitch->addTarget(self, SEL_("mainSwitchChanged:"), UIControlEventValueChanged);
    const CGSize size = mainSwitch->intrinsicContentSize();
    // Right-aligned 16 points from the edge and centred in the top 56. A 51 x 31 switch in a card
    // 361 wide lands at x = 294, y = 12.5.
    mainSwitch->setFrame(CGRectMake(cw - 16 - size.width, (56 - size.height) / 2, size.width, size.height));
    card->addSubview(mainSwitch.get());

    card->addSubview(separator(CGRectMake(16, 66, cw - 32, 0.5)));

    // The current theme.
    Strong<UIView> row = UIView::make(CGRectMake(0, 72, cw, 68));
    row->setTag(kLSThemeRowTag);
    addTap(row.get(), self, "openThemeCenter");
    // May be null; the name, byline and preview below each have a fallback for that.
    Strong<LSThemeInfo> theme = LSThemeRegistry::shared()->activeTheme();
    Strong<UIImageView> preview = UIView::make<UIImageView>(CGRectMake(16, 13, 42, 42));
    preview->setContentMode(UIViewContentModeScaleAspectFill);
    preview->setClipsToBounds(true);
    preview->layer()->setCornerRadius(13);
    preview->setBackgroundColor(UIColor::colorWithWhite(0.5, 0.08));
    CALayer* shadow = preview->layer();
    shadow->setShadowColor(CGColorCreateSRGB(0, 0, 0, 1));
    shadow->setShadowOffset(CGSizeMake(0, 2));
    shadow->setShadowRadius(4);
    shadow->setShadowOpacity(0.1f);
    // Tries the theme's own picture, then the shared placeholder, and last draws a white symbol on
    // green, for which the mode changes so that the symbol is not scaled up.
    if (Strong<UIImage> image = previewImageFor(theme.get())) {
        preview->setImage(image.get());
    } else if (UIImage* placeholder = LSPlaceholderImage(YES)) {
        preview->setImage(placeholder);
    } else {
        preview->setContentMode(UIViewContentModeCenter);
        preview->setBackgroundColor(UIColor::colorWithRed(0.03, 0.76, 0.38, 1));
        preview->setImage(symbol("paintbrush.pointed.fill", 18, UIImageSymbolWeightMedium, UIColor::whiteColor()));
    }
    row->addSubview(preview.get());
    row->addSubview(label(CGRectMake(68, 19, cw - 155, 17), textOr(theme ? theme->name() : nullptr, kLSDefaultThemeName),
                          font(14, UIFontWeightSemibold), LSColorPrimaryText())
                        );
    row->addSubview(
        label(CGRectMake(68, 37, cw - 155, 13), bylineFor(theme.get()), font(9), LSColorSecondaryText()));
    Strong<UIColor> accent = LSColorFromHex(kLSAccentHex);
    Strong<UILabel> badge =
        label(CGRectMake(cw - 72, 25, 48, 18), kLSInUseBadge, font(8, UIFontWeightSemibold), accent.get(), NSTextAlignmentCenter);
    badge->setBackgroundColor(accent->colorWithAlphaComponent(0.1));
    badge->layer()->setCornerRadius(8);
    badge->setClipsToBounds(true);
    row->addSubview(badge.get());
    row->addSubview(symbolView(CGRectMake(cw - 22, 28, 7, 12), "chevron.right", 10, UIImageSymbolWeightMedium,
                               LSColorSecondaryText())
                        );
    card->addSubview(row.get());
    self->m_mainScroll->addSubview(card.get());
}

// One entry per dock card. icon is RGB, drawn at full opacity, while glow carries its own alpha as
// the fourth number.
struct DockCard {
    NSInteger tag;
    const char* title;
    const char* symbol;
    CGFloat icon[3];
    CGFloat glow[4];
    NSInteger glowCode;
};

// Lays the cards side by side and returns their width, from which buildMainUI works out where the
// next card goes, since the height is 0.88 times the width.
static CGFloat buildDock(LSMainSettingsVC* self, CGFloat cw) {
    const DockCard cards[] = {
        {kLSDockThemeTag, kLSDockThemeTitle, "square.grid.2x2", {0.35, 0.52, 0.85}, {0.4, 0.58, 0.92, 0.35}, 1},
        {kLSDockPersonaliseTag, kLSDockPersonaliseTitle, "paintbrush", {0.8, 0.55, 0.35}, {0.88, 0.62, 0.4, 0.3}, 2},
    };
    const CGFloat n = std::size(cards);
    // With cw = 361 and two cards this is (361 - 10) / 2 = 175.5, and each card is 154.44 high.
    const CGFloat w = (cw - 10 * (n - 1)) / n;
    for (size_t i = 0; i < std::size(cards); ++i) {
        const DockCard& d = cards[i];
        Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(2);
        card->setFrame(CGRectMake(16 + CGFloat(i) * (w + 10), 250, w, 0.88 * w));
        card->layer()->setCornerRadius(20);
        card->setTag(d.tag);
        addTap(card.get(), self, "dockCardTap:");

        Strong<LSGlowButton> button = LSGlowButton::makeWithSize(46);
        button->setFrame(CGRectMake((w - 46) / 2, 12, 46, 46));
        button->setGlowColor(d.glowCode);
        // Lets the touch pass to the card, whose recogniser handles the tap; otherwise the button
        // would take it.
        button->setUserInteractionEnabled(false);
        Strong<CAGradientLayer> tint = CAGradientLayer::layer();
        tint->setType(kCAGradientLayerRadial);
        tint->setFrame(CGRectMake(0, 0, 46, 46));
        tint->setColors({CGColorCreateSRGB(d.glow[0], d.glow[1], d.glow[2], d.glow[3]), CGColorCreateSRGB(0, 0, 0, 0)});
        // The colour fades out at 0.8 of the way to the edge: 0.8 x 23 = 18.4 points from the
        // centre, so the glow ends inside the 46-point circle.
        tint->setLocations({0, 0.8});
        tint->setStartPoint(CGPointMake(0.5, 0.5));
        tint->setEndPoint(CGPointMake(1, 1));
        tint->setCornerRadius(23);
        button->contentView()->layer()->insertSublayer(tint.get(), 0);
        Strong<UIColor> iconColour = UIColor::colorWithRed(d.icon[0], d.icon[1], d.icon[2], 1);
        Strong<UIImageView> icon = symbolView(button->contentView()->bounds(), d.symbol, 18, UIImageSymbolWeightSemibold,
                                              iconColour.get(), UIViewContentModeCenter);
        button->contentView()->addSubview(icon.get());
        card->addSubview(button.get());

        Strong<UIColor> titleColour = LSColorFromHex(kDockTitleHex);
        card->addSubview(label(CGRectMake(0, 62, w, 16), d.title, font(12, UIFontWeightSemibold), titleColour.get(),
                               NSTextAlignmentCenter)
                             );
        self->m_mainScroll->addSubview(card.get());
    }
    return w;
}

/// A card of one row: symbol, title, value and chevron.
static void buildValueCard(LSMainSettingsVC* self, CGFloat y, CGFloat cw, NSInteger tag, const char* action, const char* symbolName,
                    const char* title, CGFloat titleWidth, NSStringArg value) {
    // The height is a fixed 50; buildMainUI steps by 64 to leave 14 points before the next card.
    Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
    card->setFrame(CGRectMake(16, y, cw, 50));
    card->layer()->setCornerRadius(18);
    card->setTag(tag);
    addTap(card.get(), self, action);
    Strong<UIColor> grey = LSColorFromHex(kIconGreyHex);
    card->addSubview(symbolView(CGRectMake(16, 15, 20, 20), symbolName, 14, UIImageSymbolWeightMedium, grey.get()));
    card->addSubview(
        label(CGRectMake(46, 0, titleWidth, 50), title, font(14, UIFontWeightMedium), LSColorPrimaryText()));
    // The value ends at cw - 32, 6 points left of the chevron.
    card->addSubview(label(CGRectMake(cw - 140, 0, 108, 50), value, font(12), LSColorSecondaryText(), NSTextAlignmentRight)
                         );
    card->addSubview(symbolView(CGRectMake(cw - 26, 19, 8, 12), "chevron.right", 10, UIImageSymbolWeightMedium,
                                LSColorSecondaryText())
                         );
    self->m_mainScroll->addSubview(card.get());
}

static void buildNoticeCard(LSMainSettingsVC* self, CGFloat y, CGFloat cw) {
    Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
    card->setFrame(CGRectMake(16, y, cw, 96));
    card->layer()->setCornerRadius(18);
    const struct {
        const char* symbol;
        const char* title;
    } rows[] = {{"doc.text", kLSNoticeRowTitle}, {"clock.arrow.circlepath", kLSChangelogRowTitle}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        Strong<UIView> row = UIView::make(CGRectMake(0, 48 * CGFloat(i), cw, 48));
        // The rows get consecutive tags in table order, and pillTap: tells them apart by whether
        // the tag is the first one, so the notice must stay at index 0.
        row->setTag(kLSNoticeRowTag + NSInteger(i));
        addTap(row.get(), self, "pillTap:");
        row->addSubview(symbolView(CGRectMake(16, 15, 18, 18), rows[i].symbol, 14, UIImageSymbolWeightMedium,
                                   LSColorSecondaryText())
                            );
        row->addSubview(
            label(CGRectMake(44, 0, cw - 72, 48), rows[i].title, font(14, UIFontWeightMedium), LSColorPrimaryText()));
        row->addSubview(symbolView(CGRectMake(cw - 26, 18, 8, 12), "chevron.right", 10, UIImageSymbolWeightMedium,
                                   LSColorSecondaryText())
                            );
        // Just the first row, as the line divides it from the second; 47.5 + 0.5 ends on the row's
        // bottom edge.
        if (i == 0) row->addSubview(separator(CGRectMake(44, 47.5, cw - 60, 0.5)));
        card->addSubview(row.get());
    }
    self->m_mainScroll->addSubview(card.get());
}

// --- the screen's methods

static void Main_buildBackground(LSMainSettingsVC* self, SEL) { LSInstallSettingsBackdrop(self->view(), mainBackdropBlobs()); }

// Can run repeatedly: it empties the scroll view first and then lays out from top to bottom, the y
// of a later card depending on those above. Without a scroll view, as before viewDidLoad, it does
// nothing.
static void Main_buildMainUI(LSMainSettingsVC* self, SEL) {
    UIScrollView* scroll = self->m_mainScroll.get();
    if (!scroll) return;
    // Works on a copy of the list, since removing a view changes the scroll view's own list.
    const std::vector<Strong<UIView>> old = scroll->subviews();
    for (const Strong<UIView>& sub : old) sub->removeFromSuperview();

    const CGRect bounds = self->view()->bounds();
    const CGFloat W = bounds.size.width, H = bounds.size.height;
    const CGFloat cw = W - 32;
    self->m_cardWidth = cw;
    LSSettings* settings = LSSettings::shared();

    buildHeaderCard(self, cw);
    const CGFloat w = buildDock(self, cw);
    // For a view 393 wide: w = 175.5, so y1 = 250 + 154.44 + 18 = 422.44, y2 = 486.44, y3 = 550.44
    // and y4 = 660.44. The steps after y1 are the card heights 50, 50 and 96 plus a gap of 14.
    const CGFloat y1 = 250 + 0.88 * w + 18;
    buildValueCard(self, y1, cw, kLSColourCardTag, "showColorEditor", "paintpalette", kLSColourCardTitle, 120,
                   settings->userWeuiEnabled() ? kLSColourCardOn : kLSColourCardFollow);
    const CGFloat y2 = y1 + 64;
    buildValueCard(self, y2, cw, kLSEntryCardTag, "settingTap:", "rectangle.on.rectangle", kLSEntryCardTitle, 100,
                   LSEntryModeName(LSCurrentEntryMode()));
    const CGFloat y3 = y2 + 64;
    buildNoticeCard(self, y3, cw);

    const CGFloat y4 = y3 + 110;
    scroll->addSubview(label(CGRectMake(0, y4, W, 14), kLSFooterVersion, font(10),
                             LSColorSecondaryText()->colorWithAlphaComponent(0.4), NSTextAlignmentCenter)
                           );
    scroll->addSubview(label(CGRectMake(0, y4 + 16, W, 12), kLSFooterNotice, font(9),
                             LSColorSecondaryText()->colorWithAlphaComponent(0.3), NSTextAlignmentCenter)
                           );

    // Ends 60 points below y4 or 10 above the view's bottom, whichever is less: with the numbers
    // above and a height of 852, min(720.44, 842) gives 720.44.
    Strong<UIView> outline = UIView::make(CGRectMake(4, 0, W - 8, std::min(y4 + 60, H - 10)));
    outline->setBackgroundColor(UIColor::clearColor());
    outline->layer()->setCornerRadius(28);
    outline->layer()->setBorderWidth(0.5);
    // A layer's CGColor is fixed when set and does not follow light and dark, which is one reason
    // the screen is rebuilt on a style change.
    outline->layer()->setBorderColor(CGColorCreateSRGB(isDark(self->view()) ? 1 : 0, isDark(self->view()) ? 1 : 0,
                                                       isDark(self->view()) ? 1 : 0, 0.06));
    outline->setUserInteractionEnabled(false);
    scroll->insertSubview(outline.get(), 0);
    scroll->setContentSize(CGSizeMake(W, y4 + 90));
}

static void Main_viewDidLoad(LSMainSettingsVC* self, SEL cmd) {
    objc::sendSuper<void>(self, LSMainSettingsVC::class_(), cmd);
    self->setTitle(kLSEntryTitle);
    UIView* view = self->view();
    view->setBackgroundColor(LSColorScreenBackground());
    self->navigationItem()->setLargeTitleDisplayMode(UINavigationItemLargeTitleDisplayModeNever);
    // The scroll view must be stored in the member before buildMainUI runs, which returns early
    // without it.
    self->m_mainScroll = UIView::make<UIScrollView>(view->bounds());
    self->m_mainScroll->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->m_mainScroll->setAlwaysBounceVertical(true);
    self->m_mainScroll->setShowsVerticalScrollIndicator(false);
    self->m_mainScroll->setBackgroundColor(UIColor::clearColor());
    view->addSubview(self->m_mainScroll.get());
    self->buildBackground();
    self->buildMainUI();

    // Once the flag is set there is no more to do. Code added below this line would be skipped for
    // users who have seen the promotion.
    if (NSUserDefaults::standardUserDefaults()->boolForKey(kFreePromoShownKey)) return;
    // The user can leave within the 0.8 seconds; the weak reference lets the screen go, and the
    // block then does nothing.
    Weak<LSMainSettingsVC> weak(self);
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kFreePromoDelay * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weak] {
                       Strong<LSMainSettingsVC> screen = weak.lock();
                       // Until the promotion exists, nothing is shown and the
                       // flag stays unset, so that it shows once it does.
                       if (!screen || !screen->respondsToSelector(SEL_(kFreePromoSelector))) return;
                       screen->showFreeThemePromo();
                       NSUserDefaults::standardUserDefaults()->setBool(true, kFreePromoShownKey);
                   });
}

static void Main_viewWillAppear(LSMainSettingsVC* self, SEL cmd, bool animated) {
    objc::sendSuper<void>(self, LSMainSettingsVC::class_(), cmd, animated);
    // Picks up what changed while another screen was in front, such as the active theme. On the
    // first showing it repeats the build of viewDidLoad, which leaves no duplicate cards because
    // buildMainUI clears first.
    self->buildBackground();
    self->buildMainUI();
}

static void Main_traitCollectionDidChange(LSMainSettingsVC* self, SEL cmd, UITraitCollection* previous) {
    objc::sendSuper<void>(self, LSMainSettingsVC::class_(), cmd, previous);
    Strong<UITraitCollection> now = self->traitCollection();
    // Trait changes other than light or dark, such as a new size class, need no rebuild, and
    // neither does a call without a previous collection.
    if (!previous || !now || previous->userInterfaceStyle() == now->userInterfaceStyle()) return;
    self->buildBackground();
    self->buildMainUI();
}

static void Main_openThemeCenter(LSMainSettingsVC* self, SEL) { LSOpenScreenNamed(self, kLSThemeCenterClassName, kLSDockThemeTitle); }

static void Main_showColorEditor(LSMainSettingsVC* self, SEL) {
    LSOpenScreenNamed(self, kLSColourEditorClassName, kLSColourCardTitle);
}

static void Main_showFreeThemePromo(LSMainSettingsVC* self, SEL) {
    // Checked again although viewDidLoad has checked, since this method is registered and can be
    // called on its own, and sending a selector nobody implements raises an exception.
    if (self->respondsToSelector(SEL_(kFreePromoSelector))) objc::send<void>(self, SEL_(kFreePromoSelector));
}

static void Main_dockCardTap(LSMainSettingsVC* self, SEL, UIGestureRecognizer* tap) {
    UIView* view = tap ? tap->view() : nullptr;
    const NSInteger tag = view ? view->tag() : 0;
    if (tag == kLSDockThemeTag) LSOpenScreenNamed(self, kLSThemeCenterClassName, kLSDockThemeTitle);
    else if (tag == kLSDockPersonaliseTag) LSOpenScreenNamed(self, kLSPersonaliseClassName, kLSDockPersonaliseTitle);
}

static void Main_settingTap(LSMainSettingsVC* self, SEL, NSObject*) {
    Strong<UIAlertController> sheet =
        UIAlertController::alertControllerWithTitle(kLSEntryCardTitle, kLSEntrySheetMessage, UIAlertControllerStyleActionSheet);
    const NSInteger current = LSCurrentEntryMode();
    Weak<LSMainSettingsVC> weak(self);
    // The range matches the modes LSEntryModeName knows; a new mode needs both changed, and the
    // clamp in LSCurrentEntryMode as well.
    for (NSInteger mode = 0; mode <= 2; ++mode) {
        // The current mode is marked by the red destructive style. Choosing it again still stores
        // it and shows the restart prompt.
        sheet->addAction(UIAlertAction::actionWithTitle(
                             LSEntryModeName(mode), mode == current ? UIAlertActionStyleDestructive : UIAlertActionStyleDefault,
                             [weak, mode](UIAlertAction*) {
                                 // Stored before the screen is looked up, so the choice counts
                                 // even if the screen is gone. The rebuild then shows the new
                                 // value on the card behind the prompt.
                                 LSSettings::shared()->setEntryMode(mode);
                                 Strong<LSMainSettingsVC> screen = weak.lock();
                                 if (!screen) return;
                                 screen->buildMainUI();
                                 screen->showRestartPrompt();
                             })
                             );
    }
    sheet->addAction(UIAlertAction::actionWithTitle(kLSCancelTitle, UIAlertActionStyleCancel, nullptr));
    self->presentViewController(sheet.get(), true);
}

// Anything but a tap on the notice row, even a call without a recogniser, leads to the changelog.
static void Main_pillTap(LSMainSettingsVC* self, SEL, UIGestureRecognizer* tap) {
    UIView* view = tap ? tap->view() : nullptr;
    if (view && view->tag() == kLSNoticeRowTag) {
        const std::string message = std::string(kLSNoticeParagraph1) + "\n\n" + kLSNoticeParagraph2 + "\n\n" +
                                    kLSNoticeParagraph3 + "\n\n" + kLSNoticeParagraph4 + "\n\n" + kLSNoticeParagraph5;
        Strong<UIAlertController> alert =
            UIAlertController::alertControllerWithTitle(kLSNoticeRowTitle, message, UIAlertControllerStyleAlert);
        alert->addAction(UIAlertAction::actionWithTitle(kLSNoticeAcknowledge, UIAlertActionStyleDefault, nullptr));
        self->presentViewController(alert.get(), true);
        return;
    }
    LSPushScreen(self, LSMakeChangelogScreen());
}

// A long press reports several states, such as began, changed and ended; acting on the first
// copies the id once per press.
static void Main_copyWxid(LSMainSettingsVC* self, SEL, UIGestureRecognizer* press) {
    if (!press || press->state() != UIGestureRecognizerStateBegan) return;
    Strong<NSString> wxid = LSCurrentWxid();
    if (!wxid || wxid->length() == 0) return;
    UIPasteboard::generalPasteboard()->setString(wxid.get());

    UIView* view = self->view();
    // Goes on the screen's view and not on the scroll view, so a rebuild during its 1.4 seconds
    // does not remove it: 0.2 in, 1.0 waiting, 0.2 out.
    Strong<UILabel> toast = label(CGRectZero, kLSCopiedToast, font(13, UIFontWeightMedium), UIColor::whiteColor(),
                                  NSTextAlignmentCenter);
    toast->setTag(kLSCopyToastTag);
    toast->setBackgroundColor(UIColor::colorWithWhite(0, 0.72));
    toast->layer()->setCornerRadius(8);
    toast->setClipsToBounds(true);
    // Measures the text first, then adds 14 points on each side and centres the result; the height
    // is a fixed 30.
    toast->sizeToFit();
    const CGFloat width = toast->frame().size.width + 28;
    toast->setFrame(CGRectMake((view->bounds().size.width - width) / 2, 100, width, 30));
    toast->setAlpha(0);
    view->addSubview(toast.get());
    UIViewAnimation::animateWithDuration(
        0.2, [toast] { toast->setAlpha(1); },
        [toast](bool) {
            UIViewAnimation::animateWithDuration(0.2, 1.0, 0, [toast] { toast->setAlpha(0); },
                                                 [toast](bool) { toast->removeFromSuperview(); });
        });
}

// --- the wrapper

static void Wrapper_viewDidLoad(LSMainWrapperVC* self, SEL cmd) {
    objc::sendSuper<void>(self, LSMainWrapperVC::class_(), cmd);
    UIView* view = self->view();
    view->setBackgroundColor(UIColor::systemGroupedBackgroundColor());
    Strong<LSMainSettingsVC> child = LSMainSettingsVC::make();
    // Asking for the child's view loads it, so its viewDidLoad has run and its title is set by the
    // time the title is copied below.
    child->view()->setFrame(view->bounds());
    child->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // UIKit wants this order for a child: add the controller, add its view, then tell it that the
    // move is done.
    self->addChildViewController(child.get());
    view->addSubview(child->view());
    child->didMoveToParentViewController(self);
    self->setTitle(child->title() ? child->title()->str() : std::string(kLSEntryTitle));
    self->navigationItem()->setLargeTitleDisplayMode(UINavigationItemLargeTitleDisplayModeNever);
}

// Both screens run under the navigation bar also when the host's bars are
// opaque: the cards start just below the bar's bottom edge (y 92). Set at
// creation, since a navigation controller places the view before it loads.
static Strong<NSObject> Main_initWithNibName(LSMainSettingsVC* self, SEL, NSString*, NSObject*) {
    // Drops the given nib name and bundle, as the screen makes its views in code.
    Strong<NSObject> made = objc::sendSuper<Strong<NSObject>>(self, LSMainSettingsVC::class_(), SEL_("initWithNibName:bundle:"),
                                                              static_cast<NSString*>(nullptr), static_cast<NSObject*>(nullptr));
    self->setExtendedLayoutIncludesOpaqueBars(true);
    return made;
}

static Strong<NSObject> Wrapper_initWithNibName(LSMainWrapperVC* self, SEL cmd, NSString* nib, NSObject* bundle) {
    Strong<NSObject> made = objc::sendSuper<Strong<NSObject>>(self, LSMainWrapperVC::class_(), cmd, nib, bundle);
    self->setExtendedLayoutIncludesOpaqueBars(true);
    return made;
}

};

// Connects selectors with the functions above. A function's arguments after self and the selector
// must match the colons in the name; buildMainUI, for instance, has none.
OBJC_CLASS_IMPL_WITH(LSMainSettingsVC, UIViewController, LSMainSettingsVCImpl) {
    objc::class_addMethod(cls, SEL_("initWithNibName:bundle:"), &Main_initWithNibName);
    objc::class_addMethod(cls, SEL_("viewDidLoad"), &Main_viewDidLoad);
    objc::class_addMethod(cls, SEL_("viewWillAppear:"), &Main_viewWillAppear);
    objc::class_addMethod(cls, SEL_("traitCollectionDidChange:"), &Main_traitCollectionDidChange);
    objc::class_addMethod(cls, SEL_("buildBackground"), &Main_buildBackground);
    objc::class_addMethod(cls, SEL_("buildMainUI"), &Main_buildMainUI);
    objc::class_addMethod(cls, SEL_("dockCardTap:"), &Main_dockCardTap);
    objc::class_addMethod(cls, SEL_("openThemeCenter"), &Main_openThemeCenter);
    objc::class_addMethod(cls, SEL_("showColorEditor"), &Main_showColorEditor);
    objc::class_addMethod(cls, SEL_("settingTap:"), &Main_settingTap);
    objc::class_addMethod(cls, SEL_("pillTap:"), &Main_pillTap);
    objc::class_addMethod(cls, SEL_("copyWxid:"), &Main_copyWxid);
    objc::class_addMethod(cls, SEL_("showFreeThemePromo"), &Main_showFreeThemePromo);
    objc::class_addIvar(cls, "_mainScroll", &LSMainSettingsVC::m_mainScroll);
    // Adds mainSwitchChanged:, enableThemeAndRestart: and showRestartPrompt, whose bodies live in
    // LSMainSettingsRestart.cpp; the main switch and the entry sheet rely on them.
    LSMainSettingsRegisterRestartMethods(cls);
}

OBJC_CLASS_IMPL_WITH(LSMainWrapperVC, UIViewController, LSMainSettingsVCImpl) {
    objc::class_addMethod(cls, SEL_("initWithNibName:bundle:"), &Wrapper_initWithNibName);
    objc::class_addMethod(cls, SEL_("viewDidLoad"), &Wrapper_viewDidLoad);
}

const char* LSEntryModeName(NSInteger mode) {
    // Out-of-range modes take the nearest valid one: -1 reads as 0 and 7 as 2.
    switch (std::clamp<NSInteger>(mode, 0, 2)) {
    case 1: return kLSEntryModeRowOnly;
    case 2: return kLSEntryModeManagerOnly;
    default: return kLSEntryModeBoth;
    }
}

// Clamps the same way, so an out-of-range stored value still marks one of the three choices in the
// entry sheet.
NSInteger LSCurrentEntryMode() { return std::clamp<NSInteger>(LSSettings::shared()->entryMode(), 0, 2); }

void LSPushScreen(UIViewController* from, Arg<UIViewController> screen) {
    UINavigationController* nav = from ? from->navigationController() : nullptr;
    if (nav && screen) nav->pushViewController(screen, true);
}

bool LSOpenScreenNamed(UIViewController* from, const char* className, const std::string& what) {
    if (!from) return false;
    // The class is looked up at run time, so this file needs no link to the screens it opens; a
    // class that is not registered leads to the notice below.
    if (Class cls = objc::objc_getClass(className)) {
        Strong<UIViewController> screen = UIViewController::createOfClass(cls);
        // A screen may have been made with nowhere to push it; that case also falls through to the
        // notice and returns false.
        if (screen && from->navigationController()) {
            LSPushScreen(from, screen.get());
            return true;
        }
    }
    Strong<UIAlertController> notice =
        UIAlertController::alertControllerWithTitle(what, "此功能将在后续版本中开放", UIAlertControllerStyleAlert);
    notice->addAction(UIAlertAction::actionWithTitle("好", UIAlertActionStyleCancel, nullptr));
    from->presentViewController(notice.get(), true);
    return false;
}
