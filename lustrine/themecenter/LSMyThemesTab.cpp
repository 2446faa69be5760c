// The "我的主题" tab of the theme centre: the collapsible apply-settings card
// (which parts of the host the theme may skin, the bar colour, the list
// transparency and colour, smart dark), then the themes on the device as a
// list of cards that open onto their sub-themes, or as a two-column preview
// grid. A card's "启用" button starts the switch; a left swipe uncovers the
// delete button of a theme that may go.
//
// A theme may be deleted unless it is built in, active, or the parent of
// the active sub-theme: deleting a parent deletes its sub-themes with it.
// Colours typed by the user are stored only when they are hex colours, so a
// typo never turns the bars or every cell into the fallback colour.

#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeConfig.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "lustrine/settings/LSMainSettingsVC.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "lustrine/themecenter/LSThemeCenterTexts.h"
#include "lustrine/themecenter/LSThemeCenterVC.h"
#include "lustrine/themecenter/LSThemeCenterViews.h"
#include "lustrine/ui/LSGlassCard.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UISegmentedControl.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIViewAnimation.h"

#include <cmath>

using namespace lscentre;

// The local tab's registered bodies and what they build with.
struct LSMyThemesTabImpl {

static constexpr const char* kGreenHex = "44A542";
static constexpr const char* kSmartDarkClassName = "LSSmartDarkVC";
// Height of one line of the open settings card. buildSettingsCard multiplies it by a fixed number
// of rows to size the card, so a row of another height needs that sum changed as well.
static constexpr CGFloat kRowHeight = 42;
// Height of a theme's own row, of a sub-theme row and of the delete button behind either. A list
// card is a whole number of these: closed it is 64 high, open with three sub-themes 64 + 3 * 64 =
// 256.
static constexpr CGFloat kCardHeight = 64;

// Made on the first call and kept for the life of the process: leak() gives up the owning
// reference, so the raw pointer handed out stays valid for every caller. cardRowColour and accent
// work the same way.
static UIColor* rowSeparatorColour() {
    static UIColor* s_colour = UIColor::colorWithWhite(0.5, 0.06).leak();
    return s_colour;
}

/// Opaque, so that it hides the delete button behind it.
static UIColor* cardRowColour() {
    // A light and a dark variant in one colour object, both with alpha 1. A see-through value
    // would let the red delete button shine through a row that has not been swiped.
    static UIColor* s_colour =
        LSDynamicColor(UIColor::colorWithWhite(0.96, 1), UIColor::colorWithWhite(0.12, 1)).leak();
    return s_colour;
}

static UIColor* accent() {
    static UIColor* s_colour = LSColorFromHex(kAccentHex).leak();
    return s_colour;
}

// A hairline divider. The caller gives its frame in the coordinates of the view it is added to,
// and it has to be added itself, as nothing here attaches it.
static Strong<UIView> line(const CGRect& frame) {
    Strong<UIView> v = UIView::make(frame);
    v->setBackgroundColor(rowSeparatorColour());
    return v;
}

// --- the settings behind the switches

struct SwitchRow {
    // Links a UISwitch back to its row: buildSettingsCard puts it on the control and tsw: searches
    // the table for it. Tags must therefore differ from row to row.
    NSInteger tag;
    const char* title;
    // Member pointers into LSSettings, so that drawing a switch and storing its new state need no
    // code per setting. The getter and setter of a row must belong to the same setting, or the
    // switch would show one value and change another.
    BOOL (LSSettings::*get)() const;
    void (LSSettings::*set)(BOOL);
};

// Table order is display order. Adding or removing an entry also changes how many rows the card
// has, which buildSettingsCard counts by hand in its height.
static inline const SwitchRow kSwitchRows[] = {
    {100, kLSCentreRowNavBar, &LSSettings::themeNavBarEnabled, &LSSettings::setThemeNavBarEnabled},
    {101, kLSCentreRowTabBar, &LSSettings::themeTabBarEnabled, &LSSettings::setThemeTabBarEnabled},
    {102, kLSCentreRowBubble, &LSSettings::themeBubbleEnabled, &LSSettings::setThemeBubbleEnabled},
    {103, kLSCentreRowPageBg, &LSSettings::themePageBgEnabled, &LSSettings::setThemePageBgEnabled},
    {104, kLSCentreRowChatBg, &LSSettings::themeChatBgEnabled, &LSSettings::setThemeChatBgEnabled},
    {105, kLSCentreRowMoments, &LSSettings::themeMomentsBgEnabled, &LSSettings::setThemeMomentsBgEnabled},
    {106, kLSCentreRowLaunch, &LSSettings::themeLaunchEnabled, &LSSettings::setThemeLaunchEnabled},
    {107, kLSCentreRowHideMeBar, &LSSettings::themeMeNavBarHidden, &LSSettings::setThemeMeNavBarHidden},
};
// Must stay equal to the tag of the launch row in kSwitchRows, since tsw: recognises by it the one
// switch that needs work beyond its setter.
static constexpr NSInteger kLaunchSwitchTag = 106;

// --- themes

static LSThemeInfo* themeAt(NSArray* list, NSInteger i) {
    // The sign is tested before the cast to NSUInteger, because -1, which indexFromTag answers for
    // a missing view, would turn into a huge unsigned index. Out of range, a nil list or an entry
    // that is no LSThemeInfo gives null, so callers test the result.
    return list && i >= 0 && NSUInteger(i) < list->count() ? objc::as<LSThemeInfo>(list->objectAtIndex(NSUInteger(i)))
                                                           : nullptr;
}

// Turns the tag of the touched view back into a list position: a view tagged base + 3 answers 3.
// Without a gesture or view it answers -1, which themeAt refuses. The base must be the one used
// when that kind of view was built.
static NSInteger indexFromTag(UIGestureRecognizer* gesture, NSInteger base) {
    UIView* view = gesture ? gesture->view() : nullptr;
    return view ? view->tag() - base : -1;
}

// An empty active id matches no theme, so nothing is marked as in use and a theme with an empty id
// text cannot pass for the active one.
static bool isActive(const LSThemeInfo* theme, const std::string& activeId) {
    return theme && !activeId.empty() && textOf(theme->themeId()) == activeId;
}

/// Whether the theme may be deleted now: not built in, not active, and no
/// sub-theme of it active (deleting a parent takes its sub-themes along).
static bool isDeletable(const LSThemeInfo* theme, const std::string& activeId) {
    // The cheap tests come first and settle the matter for most calls without asking the registry
    // for sub-themes. A null theme counts as not deletable, so callers may pass the result of a
    // failed lookup.
    if (!theme || theme->builtIn() || isActive(theme, activeId)) return false;
    // With parent P and sub-themes A and B, where B is active, P is refused here although P itself
    // is not active; A stays deletable, because it has no active sub-theme of its own.
    Strong<NSArray> children = LSThemeRegistry::shared()->childrenOfThemeId(theme->themeId());
    for (NSObject* child : *children) {
        if (isActive(objc::as<LSThemeInfo>(child), activeId)) return false;
    }
    return true;
}

/// The listed theme of exactly this id; nil when none has it (the
/// registry's own lookup falls back to the built-in theme).
static Strong<LSThemeInfo> themeWithExactId(const std::string& themeId) {
    // Without this test an empty id would match a theme whose own id text is empty, and
    // childDeleteConfirm: could then offer the wrong theme for deletion.
    if (themeId.empty()) return nullptr;
    Strong<NSArray> themes = LSThemeRegistry::shared()->themes();
    for (NSObject* object : *themes) {
        auto* info = objc::as<LSThemeInfo>(object);
        // The raw pointer is turned into a Strong on return, so the theme outlives the local array
        // it was found in.
        if (info && textOf(info->themeId()) == themeId) return info;
    }
    return nullptr;
}

// The card builders judge by this field of the screen. The two delete handlers read activeThemeId
// from LSSettings at the tap instead, so their check does not depend on when the cards were drawn.
static std::string activeIdOf(LSThemeCenterVC* self) { return textOf(self->m_activeId); }

static Strong<UILabel> inUseBadge(const CGRect& frame, CGFloat size, CGFloat radius) {
    Strong<UILabel> badge =
        label(frame, kLSCentreInUse, font(size, UIFontWeightSemibold), accent(), NSTextAlignmentCenter);
    badge->setBackgroundColor(accent()->colorWithAlphaComponent(0.1));
    badge->layer()->setCornerRadius(radius);
    // A label paints its background within its bounds, so the rounded corners need the clipping to
    // show.
    badge->setClipsToBounds(true);
    return badge;
}

// The tap hands its handler just the button, so the theme id and the built-in flag travel on it as
// associated objects, retained by the button. They hold however the list is reordered, unlike an
// index. The corner radius of 14 is half the height of 28 that both callers pass; another height
// needs another radius to keep the round ends.
static Strong<UIButton> activateButton(LSThemeCenterVC* self, const CGRect& frame, const LSThemeInfo* theme) {
    Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setFrame(frame);
    button->setTitle(kLSCentreActivate, UIControlStateNormal);
    button->titleLabel()->setFont(font(11, UIFontWeightSemibold));
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setBackgroundColor(accent());
    button->layer()->setCornerRadius(14);
    objc::objc_setAssociatedObject(button.get(), kLSCentreThemeIdKey, theme->themeId(),
                                   objc::AssociationPolicy::RetainNonatomic);
    objc::objc_setAssociatedObject(button.get(), kLSCentreBuiltInKey, NSNumber::numberWithBool(theme->builtIn()),
                                   objc::AssociationPolicy::RetainNonatomic);
    button->addTarget(self, SEL_("activateThemeTap:"), UIControlEventTouchUpInside);
    return button;
}

// Sits at the right end of a row, 80 wide: in a card 343 wide it covers 263 to 343.
// swipeRevealDelete: moves the row by the same 80, so the two numbers must change together. The
// caller adds this view before the row, which then covers it, and attaches the tag or id that the
// action reads.
static Strong<UIView> deleteButton(LSThemeCenterVC* self, CGFloat cw, const char* action) {
    Strong<UIView> button = UIView::make(CGRectMake(cw - 80, 0, 80, kCardHeight));
    button->setBackgroundColor(LSColorFromHex(kDeleteRedHex));
    button->addSubview(label(CGRectMake(0, 0, 80, kCardHeight), kLSCentreDelete, font(14, UIFontWeightSemibold),
                             UIColor::whiteColor(), NSTextAlignmentCenter));
    addTap(button.get(), self, action);
    return button;
}

// Must be given the sliding row itself, since the handlers move the view their gesture belongs to.
// Callers add the swipes just to rows with a delete button behind them; another row would slide
// away from an empty space.
static void addSwipes(UIView* view, LSThemeCenterVC* self) {
    Strong<UISwipeGestureRecognizer> left = UISwipeGestureRecognizer::initWithTarget(self, SEL_("swipeRevealDelete:"));
    left->setDirection(UISwipeGestureRecognizerDirectionLeft);
    view->addGestureRecognizer(left.get());
    Strong<UISwipeGestureRecognizer> right = UISwipeGestureRecognizer::initWithTarget(self, SEL_("swipeHideDelete:"));
    right->setDirection(UISwipeGestureRecognizerDirectionRight);
    view->addGestureRecognizer(right.get());
}

static void addLongPress(UIView* view, LSThemeCenterVC* self) {
    Strong<UILongPressGestureRecognizer> press = UILongPressGestureRecognizer::initWithTarget(self, SEL_("themeCellLong:"));
    // A little longer than UIKit's default of 0.5 s. themeCellLong: opens the preview once this
    // time has passed, without waiting for the finger to lift.
    press->setMinimumPressDuration(0.6);
    view->addGestureRecognizer(press.get());
}

// The faint grey background marks the place of the picture when the caller finds none to put
// there. The clipping keeps a picture scaled to fill inside the rounded square.
static Strong<UIImageView> iconView(const CGRect& frame, CGFloat radius) {
    Strong<UIImageView> icon = UIView::make<UIImageView>(frame);
    icon->setContentMode(UIViewContentModeScaleAspectFill);
    icon->setClipsToBounds(true);
    icon->layer()->setCornerRadius(radius);
    icon->setBackgroundColor(UIColor::colorWithWhite(0.5, 0.08));
    return icon;
}

static Strong<UIImage> previewImage(const LSThemeInfo* theme) {
    // Nil both when the theme has no preview path and when the file there cannot be read as an
    // image, so callers need a single test before turning to their placeholder.
    const std::string path = LSThemePreviewPathFor(theme);
    return path.empty() ? nullptr : UIImage::imageWithContentsOfFile(path);
}

/// Shows the theme's preview or, failing that, the placeholder, else the
/// palette symbol.
static void fillIcon(UIImageView* icon, const LSThemeInfo* theme, UIColor* t4) {
    if (Strong<UIImage> image = previewImage(theme)) {
        icon->setImage(image.get());
    } else if (UIImage* placeholder = LSPlaceholderImage(NO)) {
        icon->setImage(placeholder);
    } else {
        icon->setImage(symbol("paintpalette", 18, UIImageSymbolWeightMedium));
        icon->setTintColor(t4);
        // iconView chose a mode that fills the frame, which would blow the small symbol up to the
        // edges; centred, it keeps its 18 points.
        icon->setContentMode(UIViewContentModeCenter);
    }
}

static std::string themeCountText(LSThemeCenterVC* self) {
    // Counts m_allThemes and not the filtered list, so the footer keeps naming the total while a
    // search narrows the cards above it. A list not loaded yet counts as 0.
    return formatted(kLSCentreThemeCountFormat, self->m_allThemes ? self->m_allThemes->count() : 0);
}

// --- the apply-settings card

static Strong<UIView> settingsRow(UIView* card, CGFloat y, CGFloat cw, bool first) {
    // Makes an empty row, already attached to the card, with a divider along its top unless it is
    // the first, which borders on the header. The caller fills it and moves its own y on by
    // kRowHeight.
    Strong<UIView> row = UIView::make(CGRectMake(0, y, cw, kRowHeight));
    if (!first) row->addSubview(line(CGRectMake(16, 0, cw - 32, 0.5)));
    card->addSubview(row.get());
    return row;
}

static Strong<UILabel> rowLabel(UIView* row, const char* title, CGFloat width, UIColor* t1) {
    Strong<UILabel> l = label(CGRectMake(16, 0, width, kRowHeight), title, font(14), t1);
    row->addSubview(l.get());
    return l;
}

// Maps the stored bar colour to a segment: nothing stored is 0, the transparent marker is 1, and
// whatever else is stored is 2, custom. barColorSegChanged: uses the same mapping to put the
// control back, so both agree on what a value means.
static NSInteger barSegmentFor(Arg<NSString> stored) {
    if (!stored || stored->length() == 0) return 0;
    return stored->isEqualToString(kLSCentreTransparentValue) ? 1 : 2;
}

// Builds the card at y and returns where the next content starts, 14 points below it. With y = 0
// that is 58 when closed and 44 + 504 + 14 = 562 when open. The controls are made anew from
// LSSettings on each call, so a rebuild shows the stored state.
static CGFloat buildSettingsCard(LSThemeCenterVC* self, CGFloat y, CGFloat M, CGFloat cw, UIColor* t1, UIColor* t4) {
    LSSettings* settings = LSSettings::shared();
    const bool open = self->m_settingsExpanded;
    // Twelve rows: the eight switches of kSwitchRows and the four built by hand below (bar colour,
    // list transparency, list colour, smart dark). The height is fixed before any row exists, so
    // it must be kept in step: 44 + 12 * 42 = 548.
    const CGFloat h = open ? 44 + 12 * kRowHeight : 44;
    Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
    card->setFrame(CGRectMake(M, y, cw, h));
    card->layer()->setCornerRadius(16);

    Strong<UIView> header = UIView::make(CGRectMake(0, 0, cw, 44));
    header->setTag(kLSCentreSettingsHeaderTag);
    addTap(header.get(), self, "toggleSettingsExpanded");
    header->addSubview(label(CGRectMake(16, 0, cw - 50, 44), kLSCentreApplySettings, font(14, UIFontWeightSemibold), t1));
    header->addSubview(symbolView(CGRectMake(cw - 30, 15, 14, 14), open ? "chevron.down" : "chevron.right", t4));
    card->addSubview(header.get());
    self->scroll()->addSubview(card.get());
    // A closed card ends with its header; the rows are not built at all rather than hidden. The
    // card is in the scroll view by now, so both ways out leave it on screen.
    if (!open) return y + h + 14;

    CGFloat rowY = 44;
    bool first = true;
    Strong<UIColor> green = LSColorFromHex(kGreenHex);
    for (const SwitchRow& r : kSwitchRows) {
        Strong<UIView> row = settingsRow(card.get(), rowY, cw, first);
        first = false;
        rowLabel(row.get(), r.title, cw - 100, t1);
        Strong<UISwitch> toggle = UIView::make<UISwitch>();
        toggle->setOnTintColor(green.get());
        toggle->setOn((settings->*r.get)());
        toggle->setTag(r.tag);
        toggle->addTarget(self, SEL_("tsw:"), UIControlEventValueChanged);
        // The switch decides its own size, and the frame is worked out from it: 16 points from the
        // right edge and centred in height. One 31 points high would start at (42 - 31) / 2 = 5.5.
        const CGSize size = toggle->intrinsicContentSize();
        toggle->setFrame(CGRectMake(cw - 16 - size.width, (kRowHeight - size.height) / 2, size.width, size.height));
        row->addSubview(toggle.get());
        rowY += kRowHeight;
    }

    {
        Strong<UIView> row = settingsRow(card.get(), rowY, cw, false);
        rowLabel(row.get(), kLSCentreRowBarColour, 80, t1);
        Strong<UISegmentedControl> segments =
            UISegmentedControl::makeWithTitles({kLSCentreBarDefault, kLSCentreBarTransparent, kLSCentreBarCustom});
        segments->setFrame(CGRectMake(cw - 196, 6, 180, 30));
        segments->setTag(kLSCentreBarColourTag);
        // The selection comes from the stored value, so a cancelled or refused entry shows no
        // custom choice after the next rebuild.
        segments->setSelectedSegmentIndex(barSegmentFor(settings->inputBarColorHex()));
        segments->addTarget(self, SEL_("barColorSegChanged:"), UIControlEventValueChanged);
        row->addSubview(segments.get());
        rowY += kRowHeight;
    }
    {
        Strong<UIView> row = settingsRow(card.get(), rowY, cw, false);
        rowLabel(row.get(), kLSCentreRowCellAlpha, 90, t1);
        Strong<UISlider> slider = UIView::make<UISlider>(CGRectMake(110, 8, cw - 170, 28));
        slider->setMinimumValue(0);
        slider->setMaximumValue(100);
        slider->setValue(float(settings->cellAlphaPercent()));
        slider->setMinimumTrackTintColor(green.get());
        slider->addTarget(self, SEL_("cellAlphaSliderChanged:"), UIControlEventValueChanged);
        row->addSubview(slider.get());
        Strong<UILabel> value =
            label(CGRectMake(cw - 55, 0, 40, kRowHeight),
                  formatted(kLSCentrePercentFormat, static_cast<unsigned long>(settings->cellAlphaPercent())),
                  UIFont::monospacedDigitSystemFontOfSize(12, UIFontWeightMedium), t4, NSTextAlignmentRight);
        // cellAlphaSliderChanged: finds this label by its tag among the views of the slider's own
        // row. Label and slider must therefore stay in the same row, or the figure would stop
        // following the slider.
        value->setTag(kLSCentreCellAlphaLabelTag);
        row->addSubview(value.get());
        rowY += kRowHeight;
    }
    {
        Strong<UIView> row = settingsRow(card.get(), rowY, cw, false);
        row->setTag(kLSCentreCellColourRowTag);
        addTap(row.get(), self, "cellColorTap");
        rowLabel(row.get(), kLSCentreRowCellColour, 80, t1);
        Strong<NSString> stored = settings->cellBgColorHex();
        const bool set = stored && stored->length() > 0;
        row->addSubview(label(CGRectMake(cw - 120, 0, 100, kRowHeight), set ? stored->view() : kLSCentreFollowSystem,
                              font(13), t4, NSTextAlignmentRight));
        // The swatch appears just for a stored colour. The thin grey ring keeps it visible when
        // that colour is close to the one of the card behind it.
        if (set) {
            Strong<UIView> swatch = UIView::make(CGRectMake(cw - 26, 12, 18, 18));
            swatch->setBackgroundColor(LSColorFromHex(stored.get()));
            swatch->layer()->setCornerRadius(9);
            swatch->layer()->setBorderWidth(0.5);
            swatch->layer()->setBorderColor(CGColorCreateSRGB(0.5, 0.5, 0.5, 0.3));
            row->addSubview(swatch.get());
        }
        rowY += kRowHeight;
    }
    {
        Strong<UIView> row = settingsRow(card.get(), rowY, cw, false);
        row->setTag(kLSCentreSmartDarkRowTag);
        addTap(row.get(), self, "openSmartDarkVC");
        rowLabel(row.get(), kLSCentreRowSmartDark, 100, t1);
        row->addSubview(label(CGRectMake(cw - 80, 0, 50, kRowHeight), settings->smartDarkEnabled() ? kLSCentreOn : kLSCentreOff,
                              font(12), t4, NSTextAlignmentRight));
        row->addSubview(symbolView(CGRectMake(cw - 22, 14, 8, 14), "chevron.right", t4));
    }
    // Computed from h and not from rowY, so a row missing from the height above would run into the
    // theme cards.
    return y + h + 14;
}

// --- the theme cards

static CGFloat buildGrid(LSThemeCenterVC* self, CGFloat y0, CGFloat M, CGFloat cw, UIColor* t1, UIColor* t4) {
    NSArray* themes = self->m_filteredThemes.get();
    const NSUInteger n = themes->count();
    // Two columns with a gap of 10. For a width of 343 a card is 166.5 wide, its picture 199.8
    // high and the whole card 255.8; the extra 56 hold the name and author lines.
    const CGFloat cardW = (cw - 10) / 2, imgH = 1.2 * cardW, cardH = imgH + 56;
    const std::string activeId = activeIdOf(self);
    for (NSUInteger i = 0; i < n; ++i) {
        LSThemeInfo* theme = themeAt(themes, NSInteger(i));
        // A skipped entry leaves its cell empty, since places and tags come from i. Closing the
        // gap would shift the tags away from the list positions that the handlers look up.
        if (!theme) continue;
        Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
        // Even positions go left, odd ones right, and i / 2 is a whole-number division made before
        // the cast, which gives the row. Position 3 thus lands in the right column of the second
        // row, at y0 + cardH + 10.
        card->setFrame(CGRectMake(i % 2 == 0 ? M : M + cardW + 10, y0 + CGFloat(i / 2) * (cardH + 10), cardW, cardH));
        card->layer()->setCornerRadius(14);
        card->setClipsToBounds(true);
        // The handlers subtract the base and look the rest up in m_filteredThemes. After any
        // change of that list the content must be rebuilt, or a tap would reach a different theme.
        card->setTag(kLSCentreThemeCardTag + NSInteger(i));
        addTap(card.get(), self, "themeCellTap:");
        addLongPress(card.get(), self);

        Strong<UIImageView> image = UIView::make<UIImageView>(CGRectMake(0, 0, cardW, imgH));
        image->setContentMode(UIViewContentModeScaleAspectFill);
        image->setClipsToBounds(true);
        if (Strong<UIImage> preview = previewImage(theme)) {
            image->setImage(preview.get());
        } else if (UIImage* placeholder = LSPlaceholderImage(NO)) {
            image->setImage(placeholder);
            // Unlike a real preview, which may be cropped to fill the card, the placeholder is
            // shown whole.
            image->setContentMode(UIViewContentModeScaleAspectFit);
        } else {
            image->setBackgroundColor(UIColor::colorWithWhite(0.5, 0.08));
        }
        card->addSubview(image.get());
        card->addSubview(label(CGRectMake(10, imgH + 6, cardW - 20, 18), textOr(theme->name(), kLSCentreUnknown),
                               font(12, UIFontWeightSemibold), t1));
        card->addSubview(label(CGRectMake(10, imgH + 24, cardW - 20, 14), textOr(theme->author(), kLSCentreDefaultAuthor),
                               font(10), t4));
        if (isActive(theme, activeId)) card->addSubview(inUseBadge(CGRectMake(cardW - 50, imgH + 8, 42, 20), 9, 10));
        self->scroll()->addSubview(card.get());
    }
    // Here n is made a CGFloat before halving, so that an odd count rounds up: five themes need
    // ceil(2.5) = 3 rows. Whole-number division would give 2 and put the footer on top of the last
    // card.
    const CGFloat footerY = y0 + std::ceil(CGFloat(n) / 2) * (cardH + 10);
    self->scroll()->addSubview(
        label(CGRectMake(M, footerY, cw, 30), themeCountText(self), font(11), t4, NSTextAlignmentCenter));
    return footerY + 30;
}

// Adds the sub-theme rows below the 64 points of the parent's own row. It does not resize the
// card: buildList must have made it high enough for all the children, and the card clips whatever
// stands out.
static void addChildRows(LSThemeCenterVC* self, UIView* card, NSArray* children, CGFloat cw, UIColor* t1, UIColor* t4) {
    const std::string activeId = activeIdOf(self);
    for (NSUInteger j = 0; j < children->count(); ++j) {
        LSThemeInfo* child = themeAt(children, NSInteger(j));
        if (!child) continue;
        // The first sub-theme starts at 64, right under the parent's row, and the third at 64 + 2
        // * 64 = 192.
        const CGFloat y = kCardHeight + kCardHeight * CGFloat(j);
        card->addSubview(line(CGRectMake(68, y, cw - 84, 0.5)));
        // Each row slides within its own clip, which cuts off what moves past the left edge. The
        // delete button goes in first and the row on top, so it stays hidden until a swipe.
        Strong<UIView> clip = UIView::make(CGRectMake(0, y, cw, kCardHeight));
        clip->setClipsToBounds(true);
        const bool deletable = isDeletable(child, activeId);
        if (deletable) {
            Strong<UIView> remove = deleteButton(self, cw, "childDeleteConfirm:");
            // A sub-theme has no position of its own in m_filteredThemes that a tag could name
            // here, so the button carries the id and childDeleteConfirm: looks the theme up by it.
            objc::objc_setAssociatedObject(remove.get(), kLSCentreChildIdKey, child->themeId(),
                                           objc::AssociationPolicy::RetainNonatomic);
            clip->addSubview(remove.get());
        }
        Strong<UIView> row = UIView::make(CGRectMake(0, 0, cw, kCardHeight));
        row->setBackgroundColor(cardRowColour());
        if (deletable) addSwipes(row.get(), self);
        Strong<UIImageView> icon = iconView(CGRectMake(14, 10, 44, 44), 12);
        const std::string previewPath = LSThemePreviewPathFor(child);
        // The icon gets its tap, path and name just when the picture really loads. Otherwise it
        // stays a plain grey square that does not react, as the row has no tap of its own to fall
        // back on.
        if (Strong<UIImage> image = previewPath.empty() ? nullptr : UIImage::imageWithContentsOfFile(previewPath)) {
            icon->setImage(image.get());
            objc::objc_setAssociatedObject(icon.get(), kLSCentrePreviewPathKey, NSStr(previewPath),
                                           objc::AssociationPolicy::RetainNonatomic);
            objc::objc_setAssociatedObject(icon.get(), kLSCentrePreviewNameKey, child->name(),
                                           objc::AssociationPolicy::RetainNonatomic);
            addTap(icon.get(), self, "childPreviewTap:");
        }
        row->addSubview(icon.get());
        row->addSubview(label(CGRectMake(68, 10, cw - 138, 20), textOr(child->name(), kLSCentreUnknownTheme),
                              font(15, UIFontWeightSemibold), t1));
        Strong<NSString> meta = NSString::stringWithFormat(kLSCentreChildMetaFormat,
                                                           NSStr(textOr(child->author(), kLSCentreDefaultAuthor)),
                                                           NSStr(textOr(child->version(), kLSCentreDefaultVersion)));
        row->addSubview(label(CGRectMake(68, 32, cw - 138, 14), meta.get(), font(11), t4));
        if (isActive(child, activeId)) row->addSubview(inUseBadge(CGRectMake(cw - 64, 20, 50, 24), 10, 12));
        else row->addSubview(activateButton(self, CGRectMake(cw - 68, 18, 52, 28), child));
        clip->addSubview(row.get());
        card->addSubview(clip.get());
    }
}

// Cards differ in height, so y runs along as a cursor instead of being computed from the index as
// in buildGrid. A skipped entry takes no room. The result is the lower edge of the footer, from
// which the caller knows how far the content reaches.
static CGFloat buildList(LSThemeCenterVC* self, CGFloat y, CGFloat M, CGFloat cw, UIColor* t1, UIColor* t4) {
    NSArray* themes = self->m_filteredThemes.get();
    const std::string activeId = activeIdOf(self);
    LSThemeRegistry* registry = LSThemeRegistry::shared();
    for (NSUInteger i = 0; i < themes->count(); ++i) {
        LSThemeInfo* theme = themeAt(themes, NSInteger(i));
        if (!theme) continue;
        Strong<NSArray> children = registry->childrenOfThemeId(theme->themeId());
        const NSUInteger childCount = children->count();
        const bool active = isActive(theme, activeId);
        // Open cards are remembered by theme id and not by position, so a search or a reload that
        // moves a theme keeps its card open.
        const bool open = self->m_expandedIds.count(textOf(theme->themeId())) > 0;
        const bool deletable = isDeletable(theme, activeId);
        // An id may be in m_expandedIds although the theme has no sub-themes, because a tap in the
        // grid inserts it without asking. The card then simply keeps its closed height.
        const NSUInteger k = open ? childCount : 0;

        Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
        card->setFrame(CGRectMake(M, y, cw, kCardHeight + kCardHeight * CGFloat(k)));
        card->layer()->setCornerRadius(16);
        card->setClipsToBounds(true);

        Strong<UIView> clip = UIView::make(CGRectMake(0, 0, cw, kCardHeight));
        clip->setClipsToBounds(true);
        if (deletable) {
            Strong<UIView> remove = deleteButton(self, cw, "deleteThemeConfirm:");
            // Carries the list position for deleteThemeConfirm:, with a base of its own, as the
            // gesture there belongs to the button and not to the row.
            remove->setTag(kLSCentreDeleteButtonTag + NSInteger(i));
            clip->addSubview(remove.get());
        }
        Strong<UIView> content = UIView::make(CGRectMake(0, 0, cw, kCardHeight));
        // The tag and the taps go on the row and not on the card, so that touching a sub-theme
        // further down does not fold the parent. In the grid the card itself carries the same
        // base, which lets both layouts share their handlers.
        content->setTag(kLSCentreThemeCardTag + NSInteger(i));
        content->setBackgroundColor(cardRowColour());
        addTap(content.get(), self, "themeCellTap:");
        addLongPress(content.get(), self);
        if (deletable) addSwipes(content.get(), self);

        Strong<UIImageView> icon = iconView(CGRectMake(14, 10, 44, 44), 12);
        icon->setTag(kLSCentreThemeIconTag + NSInteger(i));
        fillIcon(icon.get(), theme, t4);
        addTap(icon.get(), self, "themePreviewTap:");
        content->addSubview(icon.get());

        // Room kept free at the right for the button or badge and the chevron. In a card 343 wide,
        // an inactive theme with sub-themes has R = 84, so its texts run from 68 to 251 and the
        // button starts at 259. With no sub-themes they end at 271 and the button starts at 277.
        const CGFloat R = (childCount ? 84 : 64) - (active ? 4 : 0);
        content->addSubview(label(CGRectMake(68, 10, cw - 76 - R, 20), textOr(theme->name(), kLSCentreUnknownTheme),
                                  font(15, UIFontWeightSemibold), t1));
        std::string meta = textOr(theme->author(), kLSCentreDefaultAuthor);
        // The version is left out when there is none; the sub-theme rows show a default in its
        // place.
        if (theme->version() && theme->version()->length())
            meta += NSString::stringWithFormat(kLSCentreVersionFormat, theme->version())->str();
        if (childCount) meta += formatted(kLSCentreChildCountFormat, childCount);
        content->addSubview(label(CGRectMake(68, 32, cw - 76 - R, 14), meta, font(11), t4));
        if (childCount)
            content->addSubview(symbolView(CGRectMake(cw - 28, 26, 10, 12), open ? "chevron.down" : "chevron.right", t4));
        // The badge is 50 wide at x and the button 52 wide at x - 2, so both end at the same edge.
        // With sub-themes that is cw - 32, four points before the chevron; without them it is cw -
        // 14.
        const CGFloat x = childCount ? cw - 82 : cw - 64;
        if (active) content->addSubview(inUseBadge(CGRectMake(x, 20, 50, 24), 10, 12));
        else content->addSubview(activateButton(self, CGRectMake(x - 2, 18, 52, 28), theme));
        clip->addSubview(content.get());
        card->addSubview(clip.get());
        if (open && childCount) addChildRows(self, card.get(), children.get(), cw, t1, t4);
        self->scroll()->addSubview(card.get());
        y += card->frame().size.height + 10;
    }
    self->scroll()->addSubview(
        label(CGRectMake(M, y, cw, 30), themeCountText(self), font(11), t4, NSTextAlignmentCenter));
    return y + 30;
}

// Puts the settings card first and hangs the rest below the y it returns, so the themes move down
// when the card opens. Returns the lower edge of what was built. The two unnamed parameters are
// the W and t2 of the selector and must stay for the arguments to line up.
static CGFloat Tab_buildMyThemesTab(LSThemeCenterVC* self, SEL, CGFloat y, CGFloat, CGFloat M, CGFloat cw, UIColor* t1, UIColor*,
                             UIColor* t4) {
    y = buildSettingsCard(self, y, M, cw, t1, t4);
    // Both builders use m_filteredThemes without a nil test and rely on this one. The text tells a
    // search without a match apart from a device without themes.
    if (!self->m_filteredThemes || self->m_filteredThemes->count() == 0) {
        self->scroll()->addSubview(label(CGRectMake(M, y, cw, 60),
                                         self->m_localSearchText.empty() ? kLSCentreNoLocalThemes : kLSCentreNoMatch,
                                         font(14), t4, NSTextAlignmentCenter));
        return y + 60;
    }
    return self->m_previewMode ? buildGrid(self, y, M, cw, t1, t4) : buildList(self, y, M, cw, t1, t4);
}

// --- handlers of the settings card

static void Tab_toggleSettingsExpanded(LSThemeCenterVC* self, SEL) {
    // Opening or closing changes the card's height and thus the place of everything below it, so
    // the whole content is laid out again.
    self->m_settingsExpanded = !self->m_settingsExpanded;
    self->rebuildContent();
}

// One action for all the switches of the table, told apart by tag. The setting is stored before
// anything is refreshed, so that the reload at the end works with the new value. The switch
// already shows its new state, hence no rebuild of the tab.
static void Tab_tsw(LSThemeCenterVC*, SEL, UISwitch* sender) {
    if (sender) {
        for (const SwitchRow& r : kSwitchRows) {
            if (r.tag != sender->tag()) continue;
            const BOOL on = sender->isOn();
            (LSSettings::shared()->*r.set)(on);
            // The launch setting needs a step of its own after its setter: switching it on applies
            // the launch cache, switching it off deletes the snapshots.
            if (r.tag == kLaunchSwitchTag) {
                if (on) LSApplyLaunchCache();
                else LSDeleteSnapshots();
            }
        }
    }
    LSThemeResourceStore::shared()->reloadActiveTheme();
}

// Called from the handlers of other alerts. UIKit runs those once the alert is being closed, so
// the screen is free to present this one.
static void presentBadColour(UIViewController* self) {
    Strong<UIAlertController> alert =
        UIAlertController::alertControllerWithTitle(kLSCentreBadColourTitle, kLSCentreBadColourMessage, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreOK, UIAlertActionStyleDefault, nullptr));
    self->presentViewController(alert.get(), true);
}

/// The text of an alert's first text field, trimmed.
static Strong<NSString> enteredText(Arg<UIAlertController> alert) {
    // A vanished alert, one without fields or a field without text all end in the trimming of nil.
    // Callers take a length of 0 as nothing entered, so blanks alone count as nothing too.
    Strong<NSArray> fields = alert ? alert->textFields() : nullptr;
    auto* field = fields && fields->count() ? objc::as<UITextField>(fields->objectAtIndex(0)) : nullptr;
    return LSTrimmedString(field ? field->text() : nullptr);
}

static void addHexField(UIAlertController* alert, Arg<NSString> prefill) {
    // UIKit calls the configuration block on its own terms, so the block holds the text strongly
    // instead of the caller's borrowed argument. With nil the field stays empty and shows its
    // placeholder.
    Strong<NSString> text(prefill);
    alert->addTextFieldWithConfigurationHandler(objc::makeBlock<void(id)>([text](id object) {
                                                    auto* field = objc::as<UITextField>(object);
                                                    if (!field) return;
                                                    field->setPlaceholder(kLSCentreHexPlaceholder);
                                                    if (text) field->setText(text.get());
                                                }));
}

// The first two segments store their value at once; the third stores nothing yet and asks for a
// colour first. Until that is confirmed the old value stays in force, although the control already
// shows the third segment.
static void Tab_barColorSegChanged(LSThemeCenterVC* self, SEL, UISegmentedControl* segments) {
    LSSettings* settings = LSSettings::shared();
    const NSInteger chosen = segments ? segments->selectedSegmentIndex() : 0;
    if (chosen == 0) {
        settings->setInputBarColorHex("");
        return;
    }
    if (chosen == 1) {
        settings->setInputBarColorHex(kLSCentreTransparentValue);
        return;
    }
    Strong<NSString> stored = settings->inputBarColorHex();
    Strong<UIAlertController> alert = UIAlertController::alertControllerWithTitle(
        kLSCentreBarColourTitle, kLSCentreBarColourMessage, UIAlertControllerStyleAlert);
    // Just a custom colour is offered for editing. The transparent marker is stored in the same
    // setting and would otherwise appear in the field as if it were a colour.
    addHexField(alert.get(), barSegmentFor(stored.get()) == 2 ? stored.get() : nullptr);
    // The alert owns its actions and they own their handlers, so a strong reference to the alert
    // in a handler would keep all of them alive for good. The screen is held weakly as well, as it
    // may be gone when the button is tapped.
    Weak<UIAlertController> weakAlert(alert.get());
    Weak<UISegmentedControl> weakSegments(segments);
    Weak<LSThemeCenterVC> weak(self);
    // The control shows the stored value again when nothing new is stored.
    auto restore = [weakSegments] {
        Strong<UISegmentedControl> control = weakSegments.lock();
        const NSInteger segment = barSegmentFor(LSSettings::shared()->inputBarColorHex());
        // A stored custom colour needs no change, as the control already stands on segment 2. With
        // the transparent marker stored, a tap on custom followed by cancel brings it back to 1.
        if (control && segment != 2) control->setSelectedSegmentIndex(segment);
    };
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreConfirm, UIAlertActionStyleDefault,
                                                    [weakAlert, weak, restore](UIAlertAction*) {
                                                        Strong<NSString> text = enteredText(weakAlert.lock());
                                                        if (text->length() == 0) return;
                                                        // The text is checked before it is stored. A refused
                                                        // entry leaves the old colour in place, and the
                                                        // control goes back before the message appears, even
                                                        // when the screen itself has gone.
                                                        if (!LSIsHexColorString(text.get())) {
                                                            restore();
                                                            if (Strong<LSThemeCenterVC> screen = weak.lock())
                                                                presentBadColour(screen.get());
                                                            return;
                                                        }
                                                        LSSettings::shared()->setInputBarColorHex(text.get());
                                                    }));
    alert->addAction(
        UIAlertAction::actionWithTitle(kLSCentreCancel, UIAlertActionStyleCancel, [restore](UIAlertAction*) { restore(); }));
    self->presentViewController(alert.get(), true);
}

// Runs again and again while the finger moves. It changes the figure in place, because a rebuild
// makes a new slider and would take away the one being dragged.
static void Tab_cellAlphaSliderChanged(LSThemeCenterVC*, SEL, UISlider* slider) {
    if (!slider) return;
    // Rounds to the nearest whole per cent: 49.6 becomes 50, where a plain cast would give 49. The
    // label below then reads the setting back, so it shows what is really stored.
    const NSInteger percent = NSInteger(std::lround(slider->value()));
    LSSettings::shared()->setCellAlphaPercent(percent);
    UIView* row = slider->superview();
    if (auto* value = row ? objc::as<UILabel>(row->viewWithTag(kLSCentreCellAlphaLabelTag)) : nullptr)
        value->setText(formatted(kLSCentrePercentFormat, static_cast<unsigned long>(LSSettings::shared()->cellAlphaPercent())));
}

// Second step of the list colour, reached from the sheet of cellColorTap. A valid colour is
// stored, a bad one brings up the message, and an empty field changes nothing; clearing the colour
// is left to the sheet's other choice.
static void askCellColour(LSThemeCenterVC* self) {
    Strong<UIAlertController> alert = UIAlertController::alertControllerWithTitle(
        kLSCentreCellColourTitle, kLSCentreCellColourMessage, UIAlertControllerStyleAlert);
    addHexField(alert.get(), LSSettings::shared()->cellBgColorHex());
    Weak<UIAlertController> weakAlert(alert.get());
    Weak<LSThemeCenterVC> weak(self);
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreConfirm, UIAlertActionStyleDefault, [weakAlert, weak](UIAlertAction*) {
                         Strong<NSString> text = enteredText(weakAlert.lock());
                         Strong<LSThemeCenterVC> screen = weak.lock();
                         if (text->length() > 0) {
                             if (LSIsHexColorString(text.get())) LSSettings::shared()->setCellBgColorHex(text.get());
                             else if (screen) presentBadColour(screen.get());
                         }
                         // The row shows the colour as text and swatch, both made while building,
                         // so a new value becomes visible through a rebuild alone. The setting is
                         // stored even if the screen has gone; just the redrawing depends on it.
                         if (screen) screen->rebuildContent();
                     }));
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreCancel, UIAlertActionStyleCancel, nullptr));
    self->presentViewController(alert.get(), true);
}

static void Tab_cellColorTap(LSThemeCenterVC* self, SEL) {
    // Offers going back to the system colour or typing one. The first clears the setting and
    // redraws at once; the second leaves both to askCellColour, so that opening its alert and
    // cancelling changes nothing.
    Strong<UIAlertController> sheet =
        UIAlertController::alertControllerWithTitle(kLSCentreRowCellColour, nullptr, UIAlertControllerStyleActionSheet);
    Weak<LSThemeCenterVC> weak(self);
    sheet->addAction(UIAlertAction::actionWithTitle(kLSCentreFollowSystemDefault, UIAlertActionStyleDefault, [weak](UIAlertAction*) {
                         LSSettings::shared()->setCellBgColorHex("");
                         if (Strong<LSThemeCenterVC> screen = weak.lock()) screen->rebuildContent();
                     }));
    sheet->addAction(UIAlertAction::actionWithTitle(kLSCentreCustomColour, UIAlertActionStyleDefault, [weak](UIAlertAction*) {
                         if (Strong<LSThemeCenterVC> screen = weak.lock()) askCellColour(screen.get());
                     }));
    sheet->addAction(UIAlertAction::actionWithTitle(kLSCentreCancel, UIAlertActionStyleCancel, nullptr));
    self->presentViewController(sheet.get(), true);
}

static void Tab_openSmartDarkVC(LSThemeCenterVC* self, SEL) {
    // The smart dark screen opens once this build has it; until then the
    // row says it is still to come.
    LSOpenScreenNamed(self, kSmartDarkClassName, kLSCentreRowSmartDark);
}

// --- handlers of the theme cards

static void leaveGrid(LSThemeCenterVC* self) {
    // Switches the flag and the picture of the first bar button together, so that the button
    // matches the layout. It draws nothing itself: the caller must rebuild the content. Without
    // bar buttons just the flag changes.
    self->m_previewMode = NO;
    Strong<NSArray> items = self->navigationItem()->rightBarButtonItems();
    Strong<UIImage> image = symbol("photo.on.rectangle.angled");
    if (auto* item = items && items->count() ? objc::as<UIBarButtonItem>(items->objectAtIndex(0)) : nullptr)
        item->setImage(image.get());
}

// Serves the cards of both layouts. In the grid a tap leads back to the list with that theme open;
// in the list it opens or closes the card, leaving other open cards as they are.
static void Tab_themeCellTap(LSThemeCenterVC* self, SEL, UIGestureRecognizer* gesture) {
    LSThemeInfo* theme = themeAt(self->m_filteredThemes.get(), indexFromTag(gesture, kLSCentreThemeCardTag));
    if (!theme) return;
    const std::string themeId = textOf(theme->themeId());
    if (self->m_previewMode) {
        leaveGrid(self);
        // Inserted and not toggled: a card that was open before the grid was shown must not close
        // when its picture is tapped.
        self->m_expandedIds.insert(themeId);
        self->rebuildContent();
        return;
    }
    // A theme without sub-themes has nothing to unfold, so the tap ends here and spares the
    // rebuild.
    if (LSThemeRegistry::shared()->childrenOfThemeId(theme->themeId())->count() == 0) return;
    // erase answers how many ids it removed. 1 means the card was open and is now closed; 0 means
    // it was closed, and the id is added.
    if (!self->m_expandedIds.erase(themeId)) self->m_expandedIds.insert(themeId);
    self->rebuildContent();
}

static void showThemePreview(LSThemeCenterVC* self, LSThemeInfo* theme) {
    const std::string path = LSThemePreviewPathFor(theme);
    // A theme without a preview path opens nothing, even though its icon shows a placeholder and
    // reacts to taps.
    if (!path.empty()) self->showPreviewForPath(path, textOf(theme->name()));
}

static void Tab_themeCellLong(LSThemeCenterVC* self, SEL, UIGestureRecognizer* gesture) {
    // A long press reports its start, each movement and its end to the same action. Without this
    // test the preview would be opened several times for one press.
    if (!gesture || gesture->state() != UIGestureRecognizerStateBegan) return;
    if (LSThemeInfo* theme = themeAt(self->m_filteredThemes.get(), indexFromTag(gesture, kLSCentreThemeCardTag)))
        showThemePreview(self, theme);
}

// The gesture belongs to the icon and not to the row around it, so the position is counted from
// the icon's base. The card's base would give a wrong index.
static void Tab_themePreviewTap(LSThemeCenterVC* self, SEL, UIGestureRecognizer* gesture) {
    if (LSThemeInfo* theme = themeAt(self->m_filteredThemes.get(), indexFromTag(gesture, kLSCentreThemeIconTag)))
        showThemePreview(self, theme);
}

static void Tab_childPreviewTap(LSThemeCenterVC* self, SEL, UIGestureRecognizer* gesture) {
    UIView* view = gesture ? gesture->view() : nullptr;
    auto* path = view ? objc::as<NSString>(objc::objc_getAssociatedObject(view, kLSCentrePreviewPathKey)) : nullptr;
    // The path was noted when the row was built, and the file may have been removed since, so it
    // is looked for again at the tap.
    if (!path || path->length() == 0 || !NSFileManager::defaultManager()->fileExistsAtPath(path)) return;
    auto* name = objc::as<NSString>(objc::objc_getAssociatedObject(view, kLSCentrePreviewNameKey));
    self->showPreviewForPath(path->view(), name ? name->view() : std::string_view());
}

static void Tab_swipeRevealDelete(LSThemeCenterVC*, SEL, UIGestureRecognizer* gesture) {
    Strong<UIView> view(gesture ? gesture->view() : nullptr);
    if (!view) return;
    // The shift is absolute, so a second swipe to the left leaves the row at -80 and does not push
    // it further. The block keeps the view alive on its own. Other uncovered rows stay as they are
    // until swiped back or rebuilt.
    UIViewAnimation::animateWithDuration(0.25, 0, UIViewAnimationOptionCurveEaseOut,
                                         [view] { view->setTransform(CGAffineTransformMakeTranslation(-80, 0)); }, nullptr);
}

static void Tab_swipeHideDelete(LSThemeCenterVC*, SEL, UIGestureRecognizer* gesture) {
    Strong<UIView> view(gesture ? gesture->view() : nullptr);
    if (!view) return;
    // The identity undoes any shift, so this also suits a row that was never moved. The frame was
    // not touched by the reveal and needs no restoring.
    UIViewAnimation::animateWithDuration(0.2, [view] { view->setTransform(CGAffineTransformIdentity); });
}

// The order matters at the end: the lists are read again before the cards are built from them,
// otherwise the deleted theme would be drawn once more and the tags would point at old positions.
static void afterDeletion(LSThemeCenterVC* screen) {
    LSThemeResourceStore::shared()->reloadActiveTheme();
    screen->reloadLocalData();
    screen->rebuildContent();
}

// The right to delete was tested when the button was built and is tested again here against the
// stored active id, as the active theme may have changed since.
static void Tab_deleteThemeConfirm(LSThemeCenterVC* self, SEL, UIGestureRecognizer* gesture) {
    LSThemeInfo* found = themeAt(self->m_filteredThemes.get(), indexFromTag(gesture, kLSCentreDeleteButtonTag));
    // The active theme, or the parent of the active sub-theme, stays.
    if (!found || !isDeletable(found, textOf(LSSettings::shared()->activeThemeId()))) return;
    // Held strongly because themeAt lends a pointer into the list, which may be replaced while the
    // alert is open. The handler keeps this theme and its sub-themes for the same reason.
    Strong<LSThemeInfo> theme(found);
    Strong<NSArray> children = LSThemeRegistry::shared()->childrenOfThemeId(theme->themeId());
    Strong<NSString> title = NSString::stringWithFormat(kLSCentreDeleteTitleFormat, theme->name());
    // The extra line warns how many sub-themes go along; a theme without any gets a nil message
    // and so just the title.
    Strong<NSString> message =
        children->count() ? NSString::stringWithFormat(kLSCentreDeleteChildrenFormat, children->count()) : nullptr;
    Strong<UIAlertController> alert = UIAlertController::alertControllerWithTitle(
        title.get(), message.get(), UIAlertControllerStyleAlert);
    Weak<LSThemeCenterVC> weak(self);
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreDelete, UIAlertActionStyleDestructive,
                                                    [weak, theme, children](UIAlertAction*) {
                                                        LSThemeRegistry* registry = LSThemeRegistry::shared();
                                                        // Sub-themes first, so that none is left without its parent.
                                                        for (NSObject* child : *children) {
                                                            if (auto* info = objc::as<LSThemeInfo>(child))
                                                                registry->deleteThemeWithId(info->themeId());
                                                        }
                                                        registry->deleteThemeWithId(theme->themeId());
                                                        // The deletion itself does not need the screen. If
                                                        // that has gone meanwhile, the themes are still
                                                        // deleted and the refresh is left out.
                                                        if (Strong<LSThemeCenterVC> screen = weak.lock())
                                                            afterDeletion(screen.get());
                                                    }));
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreCancel, UIAlertActionStyleCancel, nullptr));
    self->presentViewController(alert.get(), true);
}

static void Tab_childDeleteConfirm(LSThemeCenterVC* self, SEL, UIGestureRecognizer* gesture) {
    UIView* view = gesture ? gesture->view() : nullptr;
    auto* childId = view ? objc::as<NSString>(objc::objc_getAssociatedObject(view, kLSCentreChildIdKey)) : nullptr;
    // A stale id (the sub-theme went meanwhile) names no theme and deletes nothing.
    Strong<LSThemeInfo> child = themeWithExactId(childId ? childId->str() : std::string());
    // Applies the same rule as the list did when it drew the button, with the active id read now.
    // The active sub-theme therefore stays even if its button is still showing.
    if (!child || !isDeletable(child.get(), textOf(LSSettings::shared()->activeThemeId()))) return;
    Strong<NSString> title = NSString::stringWithFormat(kLSCentreDeleteTitleFormat, child->name());
    Strong<UIAlertController> alert =
        UIAlertController::alertControllerWithTitle(title.get(), nullptr, UIAlertControllerStyleAlert);
    Weak<LSThemeCenterVC> weak(self);
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreDelete, UIAlertActionStyleDestructive, [weak, child](UIAlertAction*) {
                         LSThemeRegistry::shared()->deleteThemeWithId(child->themeId());
                         if (Strong<LSThemeCenterVC> screen = weak.lock()) afterDeletion(screen.get());
                     }));
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreCancel, UIAlertActionStyleCancel, nullptr));
    self->presentViewController(alert.get(), true);
}

// Attaches the functions to the class under the selectors that the builders above name in their
// targets and taps. A selector must be spelled the same in both places, and its colons must match
// the parameters after self and SEL: buildMyThemesTab has seven of each. The compiler checks
// neither. class_addMethod does not replace a method the class itself already has.
static void registerWith(Class cls) {
    objc::class_addMethod(cls, SEL_("buildMyThemesTab:W:M:cW:t1:t2:t4:"), &Tab_buildMyThemesTab);
    objc::class_addMethod(cls, SEL_("toggleSettingsExpanded"), &Tab_toggleSettingsExpanded);
    objc::class_addMethod(cls, SEL_("tsw:"), &Tab_tsw);
    objc::class_addMethod(cls, SEL_("barColorSegChanged:"), &Tab_barColorSegChanged);
    objc::class_addMethod(cls, SEL_("cellAlphaSliderChanged:"), &Tab_cellAlphaSliderChanged);
    objc::class_addMethod(cls, SEL_("cellColorTap"), &Tab_cellColorTap);
    objc::class_addMethod(cls, SEL_("openSmartDarkVC"), &Tab_openSmartDarkVC);
    objc::class_addMethod(cls, SEL_("themeCellTap:"), &Tab_themeCellTap);
    objc::class_addMethod(cls, SEL_("themeCellLong:"), &Tab_themeCellLong);
    objc::class_addMethod(cls, SEL_("themePreviewTap:"), &Tab_themePreviewTap);
    objc::class_addMethod(cls, SEL_("childPreviewTap:"), &Tab_childPreviewTap);
    objc::class_addMethod(cls, SEL_("swipeRevealDelete:"), &Tab_swipeRevealDelete);
    objc::class_addMethod(cls, SEL_("swipeHideDelete:"), &Tab_swipeHideDelete);
    objc::class_addMethod(cls, SEL_("deleteThemeConfirm:"), &Tab_deleteThemeConfirm);
    objc::class_addMethod(cls, SEL_("childDeleteConfirm:"), &Tab_childDeleteConfirm);
}
};

// The way in from outside. It has to run before an instance of cls is sent one of these selectors,
// since until then the class does not answer to them through this code.
void LSThemeCenterRegisterMyThemesTab(Class cls) { LSMyThemesTabImpl::registerWith(cls); }
