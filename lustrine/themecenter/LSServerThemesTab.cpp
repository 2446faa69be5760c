// The "主题中心" tab of the theme centre: the themes the theme server offers
// to the account, one card each that opens onto the theme itself, its
// sub-themes and its accessories, each with a download button whose look
// says whether it is installed, outdated or downloading; or, in grid mode, a
// two-column preview grid. Also the download handlers with their progress
// display, and the accessory button.
//
// One theme download runs at a time on a screen (`_downloadingId`); its
// button shows the percentage while the rest of the tab keeps its states.
// Accessory lists are fetched once per theme and cached for the screen's
// life (a failed one as none); their arrivals redraw once, 0.3 s after the
// last (scheduleCoalescedRebuild), instead of once per theme.

#include "lustrine/core/LSPreviewLoader.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "lustrine/themecenter/LSThemeAPIClient.h"
#include "lustrine/themecenter/LSThemeCenterTexts.h"
#include "lustrine/themecenter/LSThemeCenterVC.h"
#include "lustrine/themecenter/LSThemeCenterViews.h"
#include "lustrine/ui/LSGlassCard.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace lscentre;

// Draws the server tab into the screen's scroll view and answers the taps on it. The bodies take
// the screen, a selector and their arguments, and registerWith adds them to the screen's class at
// run time. Building reads the screen's filtered list, open ids, caches and download state, places
// views with fixed frames and passes on the y where the next content starts. Taps change that
// state and ask for a rebuild; tags (a base plus the list index) and associated objects lead from
// a view back to its data. Answers from the client reach the state on the main queue and hold the
// screen weakly.
const char kLSCentreGiftURLKey[] = "giftUrl";
// The runtime tells associated-object keys apart by address, not by text, so setter and getter
// must both use these arrays; an equal string elsewhere would find nothing.
const char kLSCentreDownloadIndexKey[] = "dl_theme_idx";
const char kLSCentreSubThemeKey[] = "subThemeData";
// Holds the accessory's id, whatever its text suggests. accessoryTap: reads this key and the three
// below back from the tapped button.
const char kLSCentreAccessoryIdKey[] = "accUrl";
const char kLSCentreAccessoryNameKey[] = "accName";
const char kLSCentreAccessoryThemeIdKey[] = "accThemeId";
const char kLSCentreAccessoryThemeNameKey[] = "accThemeName";

// The server tab's registered bodies and what they build with.
struct LSServerThemesTabImpl {

static constexpr const char* kUpdateRedHex = "EF4444";
static constexpr const char* kAccessoryPurpleHex = "8B5CF6";
static constexpr const char* kGiftAmberHex = "F59E0B";
static constexpr const char* kFrameBlueHex = "3B82F6";
static constexpr const char* kAccessoryGreenHex = "10B981";
static constexpr const char* kBusyGreyHex = "828A9A";
static constexpr const char* kGridSymbol = "photo.on.rectangle.angled";
static constexpr const char* kAvatarFrameType = "avatar_frame";
// An open card's height is the sum of these: with two sub-themes and three accessories it is 72 +
// 56 + 28 + 2*56 + 28 + 3*56 = 464. The rows are placed by the same numbers, so a row of another
// height needs its own addition to y.
static constexpr CGFloat kHeaderHeight = 72;
static constexpr CGFloat kRowHeight = 56;
static constexpr CGFloat kSectionHeaderHeight = 28;

static UIColor* hex(const char* value) {
    // The few colours of the tab, made once each and kept for the process
    // (main thread only).
    static auto* const s_colours = new std::map<std::string, UIColor*>();
    // operator[] makes an empty slot for a new colour and the reference lets the next line fill
    // it. leak() gives up the owning pointer, so the raw one handed out stays valid.
    UIColor*& colour = (*s_colours)[value];
    if (!colour) colour = LSColorFromHex(value).leak();
    return colour;
}

// This grey and the three below are one half white at 2, 3, 6 and 8 percent, so they darken a
// light card a little and lighten a dark one. Each is made on the first call and never released,
// so callers may keep the raw pointer.
static UIColor* headerBackground() {
    static UIColor* s_colour = UIColor::colorWithWhite(0.5, 0.02).leak();
    return s_colour;
}

static UIColor* rowBackground() {
    static UIColor* s_colour = UIColor::colorWithWhite(0.5, 0.03).leak();
    return s_colour;
}

static UIColor* separatorColour() {
    static UIColor* s_colour = UIColor::colorWithWhite(0.5, 0.06).leak();
    return s_colour;
}

static UIColor* doneBackground() {
    static UIColor* s_colour = UIColor::colorWithWhite(0.5, 0.08).leak();
    return s_colour;
}

// The caller's frame sets the thickness, 0.5 points throughout this tab.
static Strong<UIView> separator(const CGRect& frame) {
    Strong<UIView> v = UIView::make(frame);
    v->setBackgroundColor(separatorColour());
    return v;
}

// --- reading server items (typed: null or a wrong type counts as missing)

static std::string text(NSDictionary* item, const char* key) { return NSTyped::stringValueFor(item, key, ""); }

/// A whole, non-negative number of the item; 0 when missing or not one.
static long long count(NSDictionary* item, const char* key) {
    NSNumber* n = NSTyped::numberFor(item, key);
    // A JSON true also arrives as a number and would otherwise count as 1.
    if (!n || n->kind() == NSNumber::Kind::Bool) return 0;
    const double value = n->doubleValue();
    // The finite test keeps NaN and infinity from the cast, where the result would be undefined. A
    // fraction is cut, so 12.9 gives 12, and a negative value gives 0.
    return std::isfinite(value) && value > 0 ? static_cast<long long>(value) : 0;
}

// Null for a missing list, an index outside it and an entry that is not an object, so callers need
// a single test.
static NSDictionary* itemAt(NSArray* list, NSInteger i) {
    return list && i >= 0 && NSUInteger(i) < list->count() ? NSTyped::dictAt(list, NSUInteger(i)) : nullptr;
}

/// The sub-theme entries of an item that are objects.
static std::vector<NSDictionary*> subThemesOf(NSDictionary* item) {
    // The pointers are borrowed from the item and hold only as long as it does. Entries that are
    // not objects are dropped, so a position in this vector can differ from the one in
    // "sub_themes"; the button tags and the progress lookup both count in this vector and
    // therefore agree.
    std::vector<NSDictionary*> out;
    NSArray* subs = NSTyped::arrayFor(item, "sub_themes");
    for (NSUInteger j = 0; subs && j < subs->count(); ++j) {
        if (NSDictionary* sub = NSTyped::dictAt(subs, j)) out.push_back(sub);
    }
    return out;
}

/// A sub-theme's own id: "variant_theme_id", else "theme_id".
static std::string subThemeId(NSDictionary* sub) {
    // Empty when both keys are missing; isInstalled and startDownload both turn an empty id away.
    std::string id = text(sub, "variant_theme_id");
    return id.empty() ? text(sub, "theme_id") : id;
}

/// "262 KB", "1.4 MB": a file's size as the system's file lists write it
/// (units of 1000; bytes below that).
static std::string fileSizeText(long long bytes) {
    if (bytes < 1000) return formatted("%ld B", static_cast<unsigned long>(bytes));
    const char* units[] = {"KB", "MB", "GB", "TB"};
    // Each step up divides by 1000. The limit in the loop is 999.5 because a KB value is printed
    // without decimals: 999600 bytes would read "1000 KB", but moves on to 0.9996 and reads "1.0
    // MB". 1400000 bytes go 1400, then 1.4, and read "1.4 MB". The unit stops at TB, the last
    // entry of the table.
    double value = double(bytes) / 1000;
    int unit = 0;
    while (value >= 999.5 && unit < 3) value /= 1000, ++unit;
    // KB has no decimals, MB one, and GB and TB two, so larger units keep a useful precision.
    const int decimals = unit == 0 ? 0 : unit == 1 ? 1 : 2;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f %s", decimals, value, units[unit]);
    return buffer;
}

/// An accessory's size: "%.1f KB" above 1024 bytes, else "%ld B".
static std::string accessorySizeText(long long bytes) {
    // Units of 1024 here, unlike fileSizeText. Exactly 1024 bytes still prints as bytes, and 1536
    // gives 1.5 KB. A missing size arrives as 0 and is printed as 0 bytes.
    if (bytes > 1024) return NSString::stringWithFormat(kLSCentreAccessoryKBFormat, double(bytes) / 1024)->str();
    return formatted(kLSCentreAccessoryBytesFormat, static_cast<unsigned long>(bytes));
}

static std::string percentText(double progress) {
    // Takes progress as a fraction of 1 and cuts instead of rounding, so 0.999 shows 99 and the
    // full 100 waits for 1.0. Binary fractions can land one lower: 0.29 * 100 is just under 29 and
    // shows 28.
    return formatted(kLSCentrePercentFormat, static_cast<unsigned long>(static_cast<long>(progress * 100)));
}

// An empty id counts as not installed without a look at the set.
static bool isInstalled(LSThemeCenterVC* self, const std::string& id) { return !id.empty() && self->m_installed.ids.count(id); }

/// The update rule of a sub-theme: its own id and its own version.
static BOOL subThemeHasUpdate(LSThemeCenterVC* self, NSDictionary* sub) {
    // The probe has the keys of a theme item, so themes and sub-themes go through one rule. The
    // sub-theme cannot be passed as it is, since its own id may sit under "variant_theme_id" while
    // the probe needs it under "theme_id".
    Strong<NSDictionary> probe = NSDictionary::fromPairs({{"theme_id", NSStr(subThemeId(sub))}, {"version", NSStr(text(sub, "version"))}});
    return self->themeHasUpdate(probe.get());
}

// --- views

/// An image view that shows a remote picture once it arrives, if the view
/// is still there then.
static Strong<UIImageView> remoteImage(const CGRect& frame, const std::string& url, CGFloat radius, CGFloat alpha) {
    // `alpha` is the strength of the grey placeholder behind the picture, which stays visible when
    // there is no URL or no image comes.
    Strong<UIImageView> icon = UIView::make<UIImageView>(frame);
    icon->setContentMode(UIViewContentModeScaleAspectFill);
    // Aspect fill draws past the frame when the proportions differ, and the corner radius alone
    // does not cut the picture, so both need the clipping.
    icon->setClipsToBounds(true);
    if (radius > 0) icon->layer()->setCornerRadius(radius);
    icon->setBackgroundColor(UIColor::colorWithWhite(0.5, alpha));
    if (!url.empty()) {
        // A rebuild can discard this view while its picture is still loading. The weak reference
        // lets it go, where a strong one would keep it until the answer.
        Weak<UIImageView> weak(icon.get());
        LSLoadPreviewImage(url, [weak](UIImage* image) {
            Strong<UIImageView> view = weak.lock();
            // A null image leaves the placeholder in place.
            if (view && image) view->setImage(image);
        });
    }
    return icon;
}

// The callers pass frames 28 high, so the radius of 14 gives fully round ends. Title, colours,
// target and enabled state are left to them.
static Strong<UIButton> rowButton(const CGRect& frame) {
    Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setFrame(frame);
    button->layer()->setCornerRadius(14);
    button->setClipsToBounds(true);
    button->titleLabel()->setFont(font(11, UIFontWeightSemibold));
    return button;
}

/// The download button rule: downloading, outdated, not installed, installed.
static void applyButtonState(LSThemeCenterVC* self, UIButton* button, const std::string& id, BOOL installed, BOOL update,
                      const char* action, UIColor* t4) {
    // Tested first because a theme being updated is also installed and outdated, and the
    // percentage must win over both. The other buttons keep their look and stay tappable;
    // startDownload ignores their taps while an id is set.
    if (self->m_downloadingId && !id.empty() && self->m_downloadingId->view() == id) {
        const std::string percent = percentText(self->m_downloadingProgress);
        button->setBackgroundColor(hex(kBusyGreyHex));
        button->setTitle(percent, UIControlStateNormal);
        // Title and colour are set for both states since the button ends up disabled; the look
        // then does not hang on what a system button falls back to in that state.
        button->setTitle(percent, UIControlStateDisabled);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateDisabled);
        button->setEnabled(false);
        return;
    }
    // `update` decides before `installed`: an outdated theme is installed and still needs a live
    // button. Only this branch adds a target, and it does so once per button because each build
    // makes new ones.
    if (update || !installed) {
        button->setBackgroundColor(hex(update ? kUpdateRedHex : kAccentHex));
        button->setTitle(update ? kLSCentreUpdate : kLSCentreDownload, UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        // `action` must be a selector that registerWith adds, or the tap ends in an unrecognised
        // message.
        button->addTarget(self, objc::sel_registerName(action), UIControlEventTouchUpInside);
        return;
    }
    // Installed and current: nothing left to do, so the button is disabled and works as a label.
    button->setBackgroundColor(doneBackground());
    button->setTitle(kLSCentreDownloaded, UIControlStateNormal);
    button->setTitle(kLSCentreDownloaded, UIControlStateDisabled);
    button->setTitleColor(t4, UIControlStateNormal);
    button->setTitleColor(t4, UIControlStateDisabled);
    button->setEnabled(false);
}

static Strong<UILabel> makeTagLabel(LSThemeCenterVC* self, const char* tagText, UIColor* colour) {
    // The local owner keeps the string alive during the send, which takes only a raw pointer.
    Strong<NSString> shown = NSStr(tagText);
    // Sent as a message, so the method the class holds under this selector draws the tag, not
    // necessarily the function in this struct.
    return objc::send<Strong<UILabel>>(self, SEL_("makeTagLabel:bg:"), shown.get(), colour);
}

static Strong<UIView> sectionHeader(CGFloat y, CGFloat cw, const std::string& title, UIColor* t4) {
    // The height is fixed, so callers must add kSectionHeaderHeight to their y after it.
    Strong<UIView> header = UIView::make(CGRectMake(0, y, cw, kSectionHeaderHeight));
    header->addSubview(separator(CGRectMake(26, 0, cw - 42, 0.5)));
    header->addSubview(label(CGRectMake(26, 0, cw - 52, kSectionHeaderHeight), title, font(11, UIFontWeightSemibold), t4));
    return header;
}

/// The accessory's file as it would be stored for this theme; nil when the
/// ids cannot name one.
static Strong<NSString> accessoryFile(const std::string& themeId, const std::string& themeName, const std::string& accessoryId) {
    // Only forms the path; whether the file exists is for the caller to test.
    return LSThemeAPIAccessoryPath(themeId, themeName, accessoryId);
}

static CGFloat addAccessoryRows(LSThemeCenterVC* self, UIView* card, NSDictionary* item, NSArray* accessories, CGFloat y, CGFloat cw,
                         UIColor* t1, UIColor* t4) {
    const std::string themeId = text(item, "theme_id"), themeName = text(item, "name");
    // The objects are gathered before anything is drawn, so the number in the section header
    // equals the number of rows below it. `accessories` must not be null here; addOpenCard calls
    // this for a list with at least one entry.
    std::vector<NSDictionary*> rows;
    for (NSUInteger k = 0; k < accessories->count(); ++k) {
        if (NSDictionary* a = NSTyped::dictAt(accessories, k)) rows.push_back(a);
    }
    card->addSubview(sectionHeader(y, cw, formatted(kLSCentreAccessoryHeaderFormat, rows.size()), t4));
    y += kSectionHeaderHeight;
    for (NSDictionary* accessory : rows) {
        const std::string accId = text(accessory, "accessory_id"), name = text(accessory, "name");
        // Whatever is not an avatar frame, a missing type included, gets the banner's icon, colour
        // and chip.
        const bool frame = text(accessory, "type") == kAvatarFrameType;
        Strong<UIView> row = UIView::make(CGRectMake(0, y, cw, kRowHeight));
        row->setBackgroundColor(rowBackground());
        row->addSubview(separator(CGRectMake(74, 0, cw - 90, 0.5)));
        const std::string preview = text(accessory, "preview_url");
        if (!preview.empty()) {
            row->addSubview(remoteImage(CGRectMake(26, 8, 40, 40), preview, 10, 0.06));
        } else {
            Strong<UIImageView> icon = symbolView(CGRectMake(26, 8, 40, 40), frame ? "person.crop.circle" : "rectangle.portrait",
                                                  hex(frame ? kFrameBlueHex : kGiftAmberHex), 16, UIImageSymbolWeightMedium);
            // Centre mode keeps the symbol at its 16 point size; the fill mode of the pictures
            // would stretch it over the 40 point square.
            icon->setContentMode(UIViewContentModeCenter);
            row->addSubview(icon.get());
        }
        Strong<UILabel> chip = label(CGRectMake(72, 30, 36, 14), frame ? kLSCentreAvatarFrame : kLSCentreBanner,
                                     font(8, UIFontWeightMedium), UIColor::whiteColor(), NSTextAlignmentCenter);
        chip->setBackgroundColor(hex(frame ? kFrameBlueHex : kGiftAmberHex));
        chip->layer()->setCornerRadius(7);
        chip->setClipsToBounds(true);
        row->addSubview(chip.get());
        // The width leaves the button free: the text ends at 74 + cw - 154 = cw - 80, and the
        // button starts at cw - 72. With cw at 343 that is 263 and 271. The size label below
        // starts at 112, right of the chip, and ends at the same x.
        row->addSubview(label(CGRectMake(74, 8, cw - 154, 18), name, font(13, UIFontWeightMedium), t1));
        row->addSubview(label(CGRectMake(112, 30, cw - 192, 14), accessorySizeText(count(accessory, "file_size")), font(10), t4));

        Strong<UIButton> button = rowButton(CGRectMake(cw - 72, 12, 56, 28));
        Strong<NSString> file = accessoryFile(themeId, themeName, accId);
        // The disk is asked at each build, so no separate record of downloaded accessories has to
        // be kept in step. Versions are not compared, so an accessory has no outdated look. A nil
        // path means it cannot be stored yet and counts as not there.
        if (file && NSFileManager::defaultManager()->fileExistsAtPath(file)) {
            button->setTitle(kLSCentreDownloaded, UIControlStateNormal);
            button->setTitle(kLSCentreDownloaded, UIControlStateDisabled);
            button->setTitleColor(t4, UIControlStateNormal);
            button->setTitleColor(t4, UIControlStateDisabled);
            button->setBackgroundColor(doneBackground());
            button->setEnabled(false);
        } else {
            button->setTitle(kLSCentreDownload, UIControlStateNormal);
            button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
            button->setBackgroundColor(hex(kAccessoryGreenHex));
            // The tap handler receives only the button, so it carries the four strings it needs.
            // They are retained with the button and stay right even if the list changes before the
            // tap.
            objc::objc_setAssociatedObject(button.get(), kLSCentreAccessoryIdKey, NSStr(accId), objc::AssociationPolicy::RetainNonatomic);
            objc::objc_setAssociatedObject(button.get(), kLSCentreAccessoryNameKey, NSStr(name), objc::AssociationPolicy::RetainNonatomic);
            objc::objc_setAssociatedObject(button.get(), kLSCentreAccessoryThemeIdKey, NSStr(themeId),
                                           objc::AssociationPolicy::RetainNonatomic);
            objc::objc_setAssociatedObject(button.get(), kLSCentreAccessoryThemeNameKey, NSStr(themeName),
                                           objc::AssociationPolicy::RetainNonatomic);
            button->addTarget(self, SEL_("accessoryTap:"), UIControlEventTouchUpInside);
        }
        row->addSubview(button.get());
        card->addSubview(row.get());
        y += kRowHeight;
    }
    return y;
}

/// The open part of card i below its header; answers the card's height.
static CGFloat addOpenCard(LSThemeCenterVC* self, UIView* card, NSDictionary* item, NSInteger i, CGFloat cw, UIColor* t1, UIColor* t4) {
    // Views are placed in the card's own coordinates, below the header that is already there. The
    // card has no final frame yet, since its height is this function's result.
    const std::string id = text(item, "theme_id");
    card->addSubview(separator(CGRectMake(14, kHeaderHeight, cw - 28, 0.5)));

    // The theme itself.
    Strong<UIView> themeRow = UIView::make(CGRectMake(0, kHeaderHeight, cw, kRowHeight));
    // A fainter grey than that of the rows below, which sets the theme's own row apart.
    themeRow->setBackgroundColor(headerBackground());
    themeRow->addSubview(remoteImage(CGRectMake(26, 8, 40, 40), text(item, "preview_url"), 10, 0.06));
    themeRow->addSubview(label(CGRectMake(74, 8, cw - 154, 18), textOr(NSStr(text(item, "name")), kLSCentreThemeFallback),
                               font(13, UIFontWeightMedium), t1));
    std::string meta = NSString::stringWithFormat("v%@", NSStr(textOr(NSStr(text(item, "version")), kLSCentreDefaultVersion)))->str();
    // A missing or zero size is left out, not printed as 0.
    if (long long size = count(item, "file_size"); size >= 1) meta += " · " + fileSizeText(size);
    themeRow->addSubview(label(CGRectMake(74, 28, cw - 154, 14), meta, font(10), t4));
    Strong<UIButton> download = rowButton(CGRectMake(cw - 72, 14, 58, 28));
    // The tag lets the progress display find this button; the index below serves the tap. They are
    // separate ways back to the same item.
    download->setTag(kLSCentreServerDownloadTag + i);
    // The index points into m_onlineFilteredThemes, so a change of that list must be followed by a
    // rebuild before taps mean the right theme again.
    objc::objc_setAssociatedObject(download.get(), kLSCentreDownloadIndexKey, NSNumber::numberWithInteger(i),
                                   objc::AssociationPolicy::RetainNonatomic);
    // The state is worked out anew in each build, so installed, outdated and downloading looks
    // need no upkeep between builds apart from the moving percentage.
    applyButtonState(self, download.get(), id, isInstalled(self, id) ? YES : NO, self->themeHasUpdate(item), "downloadThemeTap:", t4);
    themeRow->addSubview(download.get());
    card->addSubview(themeRow.get());
    // 72 + 56 = 128; sub-themes and accessories follow from here and each part moves y on by what
    // it draws.
    CGFloat y = kHeaderHeight + kRowHeight;

    // Its sub-themes.
    const std::vector<NSDictionary*> subs = subThemesOf(item);
    // Without sub-themes there is no section header either, and the accessories move up directly
    // below the theme's row.
    if (!subs.empty()) {
        card->addSubview(sectionHeader(y, cw, formatted(kLSCentreSubThemeHeaderFormat, subs.size()), t4));
        y += kSectionHeaderHeight;
        for (size_t j = 0; j < subs.size(); ++j) {
            NSDictionary* sub = subs[j];
            Strong<UIView> row = UIView::make(CGRectMake(0, y, cw, kRowHeight));
            row->setBackgroundColor(rowBackground());
            row->addSubview(separator(CGRectMake(62, 0, cw - 78, 0.5)));
            const std::string preview = text(sub, "preview_url");
            if (!preview.empty()) {
                row->addSubview(remoteImage(CGRectMake(26, 8, 40, 40), preview, 10, 0.06));
            } else {
                Strong<UIImageView> brush = symbolView(CGRectMake(26, 8, 40, 40), "paintbrush", t4, 14, UIImageSymbolWeightMedium);
                brush->setContentMode(UIViewContentModeCenter);
                row->addSubview(brush.get());
            }
            row->addSubview(label(CGRectMake(74, 8, cw - 154, 18), textOr(NSStr(text(sub, "name")), kLSCentreSubThemeFallback),
                                  font(13, UIFontWeightMedium), t1));
            std::string subMeta =
                NSString::stringWithFormat("v%@", NSStr(textOr(NSStr(text(sub, "version")), kLSCentreDefaultVersion)))->str();
            if (const std::string description = text(sub, "description"); !description.empty()) subMeta += " · " + description;
            Strong<UILabel> metaLabel = label(CGRectMake(74, 28, cw - 154, 14), subMeta, font(10), t4);
            // The description comes from the server at any length, so the one line ends in an
            // ellipsis instead of running under the button.
            metaLabel->setLineBreakMode(NSLineBreakByTruncatingTail);
            row->addSubview(metaLabel.get());
            Strong<UIButton> button = rowButton(CGRectMake(cw - 72, 14, 56, 28));
            // Theme 3 with sub-theme 7 gives the base plus 307.
            // Server_updateDownloadProgressUIForTheme must use the same formula. It searches from
            // the card downwards, so within one card j is what tells the buttons apart.
            button->setTag(kLSCentreServerSubDownloadTag + 100 * i + NSInteger(j));
            // The button retains the sub-theme itself, not an index, so subDownloadTap: does not
            // need the list.
            objc::objc_setAssociatedObject(button.get(), kLSCentreSubThemeKey, sub, objc::AssociationPolicy::RetainNonatomic);
            const std::string subId = subThemeId(sub);
            // Each sub-theme is judged by its own id, so one can be installed while its theme is
            // not.
            applyButtonState(self, button.get(), subId, isInstalled(self, subId) ? YES : NO, subThemeHasUpdate(self, sub),
                             "subDownloadTap:", t4);
            row->addSubview(button.get());
            card->addSubview(row.get());
            y += kRowHeight;
        }
    }

    // Its accessories: loading, none, or their rows.
    NSArray* accessories = id.empty() ? nullptr : objc::as<NSArray>(self->m_accessoriesCache->objectForKey(id));
    // Null means not fetched yet, while an empty array means fetched and none: the latter draws
    // nothing and must not start another load.
    if (!accessories) {
        // An empty id is never in the loading set, so an item without one takes the other branch,
        // where the load returns at once.
        if (self->m_accessoriesLoading.count(id)) {
            Strong<UIView> loading = UIView::make(CGRectMake(0, y, cw, 36));
            loading->addSubview(separator(CGRectMake(26, 0, cw - 42, 0.5)));
            Strong<UIActivityIndicatorView> spinner = UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyleMedium);
            // The spinner sits on the middle of the 36 point row and the text starts 14 points to
            // the right of that, clear of it.
            spinner->setCenter(CGPointMake(cw / 2, 18));
            spinner->startAnimating();
            loading->addSubview(spinner.get());
            loading->addSubview(label(CGRectMake(cw / 2 + 14, 0, 100, 36), kLSCentreAccessoriesLoading, font(11), t4));
            card->addSubview(loading.get());
            y += 36;
        } else {
            Strong<NSString> themeId = NSStr(id);
            // Reached when a card is open and no list was asked for, which a tap avoids by
            // starting the load itself. The loading row is not part of this pass; a later build
            // draws it if the answer is still out.
            objc::send<void>(self, SEL_("loadAccessoriesForThemeId:"), themeId.get());
        }
    } else if (accessories->count() > 0) {
        y = addAccessoryRows(self, card, item, accessories, y, cw, t1, t4);
    }
    return y;
}

// The line goes on the scroll view, not on a card, and the result is the y below it, which becomes
// the result of the whole tab.
static CGFloat addFooter(LSThemeCenterVC* self, CGFloat y, CGFloat M, CGFloat cw, UIColor* t4) {
    self->scroll()->addSubview(label(CGRectMake(M, y, cw, 30),
                                     formatted(kLSCentreThemeCountFormat, self->m_onlineFilteredThemes->count()), font(11),
                                     t4, NSTextAlignmentCenter));
    return y + 30;
}

static CGFloat buildServerList(LSThemeCenterVC* self, CGFloat y, CGFloat M, CGFloat cw, UIColor* t1, UIColor* t4) {
    NSArray* themes = self->m_onlineFilteredThemes.get();
    for (NSUInteger index = 0; index < themes->count(); ++index) {
        NSDictionary* item = NSTyped::dictAt(themes, index);
        if (!item) continue;
        // The position in the list, not a count of drawn cards: an entry that is not an object
        // leaves a gap in the tags, and the tags of the others still point to their items.
        const NSInteger i = NSInteger(index);
        const std::string id = text(item, "theme_id");
        const BOOL update = self->themeHasUpdate(item);
        const std::vector<NSDictionary*> subs = subThemesOf(item);
        // The entries themselves are counted when present; the server's stated count serves only
        // for a theme sent without them.
        const long long n = subs.empty() ? count(item, "sub_theme_count") : static_cast<long long>(subs.size());
        // Open cards are remembered by id, so they stay open through rebuilds and when filtering
        // moves them to another index. An entry without an id is drawn closed.
        const bool open = !id.empty() && self->m_onlineExpandedIds.count(id);
        const std::string gift = text(item, "gift_url");

        Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
        card->layer()->setCornerRadius(16);
        // Header and rows have square corners and would stick out of the rounded card without
        // clipping.
        card->setClipsToBounds(true);
        card->setTag(kLSCentreServerCardTag + i);

        Strong<UIView> header = UIView::make(CGRectMake(0, 0, cw, kHeaderHeight));
        // Card and header have different bases: the tap handler reads the header's tag and the
        // progress display looks for the card's. Only the header has the tap, so touching the rows
        // of an open card does not close it.
        header->setTag(kLSCentreServerHeaderTag + i);
        addTap(header.get(), self, "onlineCardTap:");
        header->addSubview(remoteImage(CGRectMake(14, 8, 56, 56), text(item, "preview_url"), 12, 0.08));
        // Space kept free on the right. The chevron starts at cw - 24 and the gift button at cw -
        // 86, so 28 and 90 each leave a gap of 4 points after the text.
        const CGFloat g = gift.empty() ? 28 : 90;
        header->addSubview(label(CGRectMake(78, 10, cw - 78 - g, 20), textOr(NSStr(text(item, "name")), kLSCentreUnknownTheme),
                                 font(15, UIFontWeightSemibold), t1));
        std::string meta = text(item, "author");
        if (n >= 1) meta += formatted(kLSCentreServerSubCountFormat, static_cast<unsigned long>(n));
        if (long long size = count(item, "file_size"); size >= 1) meta += " · " + fileSizeText(size);
        header->addSubview(label(CGRectMake(78, 32, cw - 78 - g, 14), meta, font(11), t4));
        CGFloat tagX = 78;
        if (update) {
            Strong<UILabel> tag = makeTagLabel(self, kLSCentreHasUpdate, hex(kUpdateRedHex));
            // The tag comes sized to its text; only its place is set here and the width is kept.
            tag->setFrame(CGRectMake(tagX, 50, tag->frame().size.width, 16));
            header->addSubview(tag.get());
            // The next tag starts 4 points after this one, or at 78 when no update tag was drawn.
            tagX += tag->frame().size.width + 4;
        }
        // Only a list already in the cache counts, so the tag shows up with the rebuild that
        // follows the list's arrival.
        NSArray* accessories = id.empty() ? nullptr : objc::as<NSArray>(self->m_accessoriesCache->objectForKey(id));
        if (accessories && accessories->count() > 0) {
            Strong<UILabel> tag = makeTagLabel(self, kLSCentreHasAccessories, hex(kAccessoryPurpleHex));
            tag->setFrame(CGRectMake(tagX, 50, tag->frame().size.width, 16));
            header->addSubview(tag.get());
        }
        if (!gift.empty()) {
            Strong<UIButton> giftButton = UIButton::buttonWithType(UIButtonTypeSystem);
            giftButton->setFrame(CGRectMake(cw - 86, 24, 56, 22));
            giftButton->setTitle(kLSCentreViewGift, UIControlStateNormal);
            giftButton->titleLabel()->setFont(font(10, UIFontWeightMedium));
            giftButton->setTitleColor(hex(kGiftAmberHex), UIControlStateNormal);
            giftButton->setBackgroundColor(hex(kGiftAmberHex)->colorWithAlphaComponent(0.1));
            giftButton->layer()->setCornerRadius(11);
            // The URL travels with the button, since a handler is given nothing but its sender.
            objc::objc_setAssociatedObject(giftButton.get(), kLSCentreGiftURLKey, NSStr(gift), objc::AssociationPolicy::RetainNonatomic);
            // The gift popup comes with the theme detail screen; until a
            // build has it, the button shows the gift without acting.
            if (objc::class_respondsToSelector(objc::object_getClass(self), SEL_("copyGiftTap:")))
                giftButton->addTarget(self, SEL_("copyGiftTap:"), UIControlEventTouchUpInside);
            header->addSubview(giftButton.get());
        }
        header->addSubview(symbolView(CGRectMake(cw - 24, 28, 12, 14), open ? "chevron.down" : "chevron.right", t4));
        card->addSubview(header.get());

        // addOpenCard fills the card and returns its height, so the frame can only be set after
        // it. A closed card is just its header.
        const CGFloat h = open ? addOpenCard(self, card.get(), item, i, cw, t1, t4) : kHeaderHeight;
        card->setFrame(CGRectMake(M, y, cw, h));
        self->scroll()->addSubview(card.get());
        // 10 points between cards; the last one leaves the same gap before the footer.
        y += h + 10;
    }
    return addFooter(self, y, M, cw, t4);
}

static CGFloat buildServerGrid(LSThemeCenterVC* self, CGFloat y0, CGFloat M, CGFloat cw, UIColor* t1, UIColor* t4) {
    NSArray* themes = self->m_onlineFilteredThemes.get();
    const NSUInteger n = themes->count();
    // Two columns with a gap of 10. With cw at 343 a card is 166.5 wide, its picture 199.8 high
    // and the card 255.8, the last 56 points being the text strip.
    const CGFloat cardW = (cw - 10) / 2, imgH = 1.2 * cardW, cardH = imgH + 56;
    for (NSUInteger index = 0; index < n; ++index) {
        NSDictionary* item = NSTyped::dictAt(themes, index);
        if (!item) continue;
        const std::string id = text(item, "theme_id");
        Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
        // Even indexes go left and odd ones right, and the integer division gives the row: index 3
        // is right in row 1, at M + 176.5 and y0 + 265.8 for the widths above. The place comes
        // from the list index, so a skipped entry leaves its cell empty.
        card->setFrame(CGRectMake(index % 2 == 0 ? M : M + cardW + 10, y0 + CGFloat(index / 2) * (cardH + 10), cardW, cardH));
        card->layer()->setCornerRadius(14);
        card->setClipsToBounds(true);
        // The whole card is the tap target here, so it carries the header's tag and onlineCardTap:
        // reads an index from grid and list in the same way.
        card->setTag(kLSCentreServerHeaderTag + NSInteger(index));
        addTap(card.get(), self, "onlineCardTap:");
        card->addSubview(remoteImage(CGRectMake(0, 0, cardW, imgH), text(item, "preview_url"), 0, 0.08));
        Strong<UILabel> name = label(CGRectMake(10, imgH + 6, cardW - 20, 18), textOr(NSStr(text(item, "name")), kLSCentreUnknown),
                                     font(12, UIFontWeightSemibold), t1);
        name->setLineBreakMode(NSLineBreakByTruncatingTail);
        card->addSubview(name.get());
        card->addSubview(label(CGRectMake(10, imgH + 24, cardW - 70, 14), text(item, "author"), font(10), t4));
        const BOOL update = self->themeHasUpdate(item);
        // The grid has no download button; a theme that is not installed simply has no badge.
        if (update || isInstalled(self, id)) {
            Strong<UILabel> badge = label(CGRectMake(cardW - 50, imgH + 8, 42, 20), update ? kLSCentreUpdate : kLSCentreDownloaded,
                                          font(9, update ? UIFontWeightSemibold : UIFontWeightMedium),
                                          update ? UIColor::whiteColor() : t4, NSTextAlignmentCenter);
            badge->setBackgroundColor(update ? hex(kUpdateRedHex) : doneBackground());
            badge->layer()->setCornerRadius(10);
            badge->setClipsToBounds(true);
            card->addSubview(badge.get());
        }
        self->scroll()->addSubview(card.get());
    }
    // Rounding up counts a half-filled last row: 5 themes make 3 rows. With no gap left over, the
    // footer starts 10 points below the last card.
    return addFooter(self, y0 + std::ceil(CGFloat(n) / 2) * (cardH + 10), M, cw, t4);
}

// --- runtime methods

static CGFloat Server_buildThemeCenterTab(LSThemeCenterVC* self, SEL, CGFloat y, CGFloat W, CGFloat M, CGFloat cw, UIColor* t1,
                                   UIColor*, UIColor* t4) {
    // Returns the y below whatever it drew, in each of its branches. The second text colour is
    // part of the selector's arguments but has no use here.
    UIScrollView* scroll = self->scroll();
    // Tested before the list, so a list from an earlier load is not drawn while a new one is on
    // its way.
    if (self->m_onlineLoading) {
        Strong<UIActivityIndicatorView> spinner = UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyleMedium);
        spinner->setTag(kLSCentreServerSpinnerTag);
        spinner->setCenter(CGPointMake(W / 2, y + 40));
        spinner->startAnimating();
        scroll->addSubview(spinner.get());
        return y + 80;
    }
    if (!self->m_onlineFilteredThemes || self->m_onlineFilteredThemes->count() == 0) {
        Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
        card->setTag(kLSCentreServerEmptyTag);
        card->setFrame(CGRectMake(M, y, cw, 100));
        card->layer()->setCornerRadius(16);
        // The two texts separate a server that offers nothing from a search that matches nothing.
        card->addSubview(label(CGRectMake(0, 20, cw, 30),
                               self->m_onlineSearchText.empty() ? kLSCentreServerEmpty : kLSCentreNoMatch, font(14), t4,
                               NSTextAlignmentCenter));
        scroll->addSubview(card.get());
        return y + 110;
    }
    return self->m_previewMode ? buildServerGrid(self, y, M, cw, t1, t4) : buildServerList(self, y, M, cw, t1, t4);
}

static Strong<UILabel> Server_makeTagLabel(LSThemeCenterVC*, SEL, NSString* tagText, UIColor* colour) {
    Strong<UILabel> tag = UIView::make<UILabel>(CGRectZero);
    // "%@" prints a nil object as "(null)", so a missing text becomes an empty one first.
    Strong<NSString> shown = tagText ? Strong<NSString>(tagText) : NSStr("");
    tag->setText(NSString::stringWithFormat(" %@ ", shown.get()));
    tag->setFont(font(9, UIFontWeightMedium));
    tag->setTextColor(UIColor::whiteColor());
    tag->setTextAlignment(NSTextAlignmentCenter);
    tag->setBackgroundColor(colour);
    // Must come after text and font, since it measures both. The next line adds 6 points to the
    // spaces around the text and fixes the height at 16, twice the corner radius, for round ends.
    tag->sizeToFit();
    tag->setFrame(CGRectMake(0, 0, tag->frame().size.width + 6, 16));
    tag->layer()->setCornerRadius(8);
    tag->setClipsToBounds(true);
    return tag;
}

static void Server_onlineCardTap(LSThemeCenterVC* self, SEL, UIGestureRecognizer* gesture) {
    UIView* view = gesture ? gesture->view() : nullptr;
    if (!view || !self->m_onlineFilteredThemes) return;
    // Undoes the tag set while building. The range check that follows covers a list that has
    // become shorter since the cards were drawn.
    const NSInteger i = view->tag() - kLSCentreServerHeaderTag;
    if (i < 0 || NSUInteger(i) >= self->m_onlineFilteredThemes->count()) return;
    const std::string id = text(itemAt(self->m_onlineFilteredThemes.get(), i), "theme_id");
    if (self->m_previewMode) {
        // The grid gives way to the list, with the tapped card open.
        self->m_previewMode = NO;
        Strong<NSArray> items = self->navigationItem()->rightBarButtonItems();
        // The first item on the right is taken to be the grid switch, and its icon must follow the
        // mode changed here. A missing item is tolerated.
        if (auto* grid = items && items->count() ? objc::as<UIBarButtonItem>(items->objectAtIndex(0)) : nullptr) {
            Strong<UIImage> image = symbol(kGridSymbol);
            grid->setImage(image.get());
        }
    } else if (self->m_onlineExpandedIds.count(id)) {
        // Closing needs no accessories, so this path redraws and leaves before the id is put back
        // below.
        self->m_onlineExpandedIds.erase(id);
        self->rebuildContent();
        return;
    }
    // Shared by a closed card in the list and any card in the grid. A theme already open before
    // the grid was shown stays open, as inserting its id again changes nothing.
    self->m_onlineExpandedIds.insert(id);
    // Asked for before the rebuild, so the loading set already has the id and the card opens with
    // its loading row. Cached lists and requests under way are not fetched again.
    if (!id.empty() && !self->m_accessoriesCache->objectForKey(id) && !self->m_accessoriesLoading.count(id))
    {
        Strong<NSString> themeId = NSStr(id);
        objc::send<void>(self, SEL_("loadAccessoriesForThemeId:"), themeId.get());
    }
    self->rebuildContent();
}

static void Server_loadAccessoriesForThemeId(LSThemeCenterVC* self, SEL, NSString* themeId) {
    const std::string id = themeId ? themeId->str() : std::string();
    // Stops a second request while one is out, but does not look at the cache; the callers do
    // that.
    if (id.empty() || self->m_accessoriesLoading.count(id)) return;
    // Entered before the request goes out, so a build or a further call in between sees it as
    // running.
    self->m_accessoriesLoading.insert(id);
    Weak<LSThemeCenterVC> weak(self);
    LSThemeAPIClient::shared()->fetchAccessoriesForThemeId(id, [weak, id](NSArray* items, NSError*) {
        // The previews are warmed from the client's queue; the state waits
        // for the main queue.
        Strong<NSArray> list(items);
        for (NSUInteger i = 0; list && i < list->count(); ++i) {
            const std::string url = NSTyped::stringValueFor(NSTyped::dictAt(list.get(), i), "preview_url", "");
            if (!url.empty()) LSLoadPreviewImage(url, [](UIImage*) {});
        }
        // The block owns `list` because a raw argument need not outlive the callback.
        dispatch_async(dispatch_get_main_queue(), [weak, id, list] {
            Strong<LSThemeCenterVC> screen = weak.lock();
            if (!screen) return;
            // Leaving the loading set and entering the cache happen in one block on the main
            // queue, so no build finds the theme in neither and starts a second load.
            screen->m_accessoriesLoading.erase(id);
            // A failed load is remembered as none, and not tried again while the screen lives.
            Strong<NSArray> kept = list ? list : NSArray::array();
            screen->m_accessoriesCache->setObject(kept.get(), id);
            screen->scheduleCoalescedRebuild();
        });
    });
}

static void presentAlert(LSThemeCenterVC* self, NSStringArg title, NSStringArg message) {
    Strong<UIAlertController> alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreOK, UIAlertActionStyleDefault, nullptr));
    self->presentViewController(alert.get(), true);
}

/// Starts the download of a theme or sub-theme and shows how it goes.
/// `successFormat` takes the name shown in the success alert.
static void startDownload(LSThemeCenterVC* self, const std::string& id, const std::string& shownName, const char* successFormat) {
    // One download at a time on the screen.
    if (id.empty() || self->m_downloadingId) return;
    // The id doubles as the lock for the whole screen. It is set before the request and cleared in
    // `done`, on success and failure alike, so no other download can start until the client calls
    // that.
    self->m_downloadingId = NSStr(id);
    self->m_downloadingProgress = 0;
    // Shows 0 percent at once instead of waiting for the first report.
    self->updateDownloadProgressUIForTheme(id);
    Weak<LSThemeCenterVC> weak(self);
    // A theme without a name is announced by its id.
    const std::string name = shownName.empty() ? id : shownName;
    auto progress = [weak, id](double value) {
        dispatch_async(dispatch_get_main_queue(), [weak, id, value] {
            Strong<LSThemeCenterVC> screen = weak.lock();
            // A report can reach the main queue after `done` has cleared the id, or when another
            // download has begun; without this test it would paint a stale percentage.
            if (!screen || !screen->m_downloadingId || screen->m_downloadingId->view() != id) return;
            screen->m_downloadingProgress = value;
            screen->updateDownloadProgressUIForTheme(id);
        });
    };
    // `successFormat` is captured as a bare pointer and read long after this function returns, so
    // it must be a constant that lives for the process.
    auto done = [weak, name, successFormat](NSString*, NSDictionary*, NSError* error) {
        Strong<NSError> failure(error);
        dispatch_async(dispatch_get_main_queue(), [weak, name, successFormat, failure] {
            Strong<LSThemeCenterVC> screen = weak.lock();
            if (!screen) return;
            // Cleared before any rebuild, or applyButtonState would draw the finished theme as
            // still downloading.
            screen->m_downloadingId = nullptr;
            screen->m_downloadingProgress = 0;
            if (failure) {
                presentAlert(screen.get(), kLSCentreDownloadFailed, failure->localizedDescription());
                // The progress display changed the button directly, so only a rebuild gives it
                // back its live look for another try.
                screen->rebuildContent();
                return;
            }
            // Registry, local data and installed ids are all brought up to date first; the rebuild
            // comes last because the cards read their states from them.
            LSThemeRegistry::shared()->reload();
            screen->reloadLocalData();
            screen->refreshInstalledIds();
            screen->rebuildContent();
            Strong<NSString> shownName = NSStr(name);
            Strong<UIAlertController> alert = UIAlertController::alertControllerWithTitle(
                kLSCentreDownloadDone, NSString::stringWithFormat(successFormat, shownName.get()),
                UIAlertControllerStyleAlert);
            // The screen holds the alert while it shows and the alert holds its actions, so a
            // strong capture would close a circle.
            Weak<LSThemeCenterVC> again(screen.get());
            alert->addAction(UIAlertAction::actionWithTitle(kLSCentreGoActivate, UIAlertActionStyleDefault, [again](UIAlertAction*) {
                Strong<LSThemeCenterVC> s = again.lock();
                if (!s) return;
                // Changes to the first tab; the rebuild then draws that one.
                s->m_tabIndex = 0;
                s->rebuildContent();
            }));
            alert->addAction(UIAlertAction::actionWithTitle(kLSCentreLater, UIAlertActionStyleCancel, nullptr));
            screen->presentViewController(alert.get(), true);
        });
    };
    LSThemeAPIClient::shared()->downloadThemeWithId(id, LSCurrentWxid(), progress, done);
}

static void Server_downloadThemeTap(LSThemeCenterVC* self, SEL, UIButton* sender) {
    auto* index = sender ? objc::as<NSNumber>(objc::objc_getAssociatedObject(sender, kLSCentreDownloadIndexKey)) : nullptr;
    if (!index) return;
    // The item is looked up at the time of the tap, and an index the list no longer has gives null
    // and ends it.
    NSDictionary* item = itemAt(self->m_onlineFilteredThemes.get(), NSInteger(index->longLongValue()));
    if (!item) return;
    startDownload(self, text(item, "theme_id"), text(item, "name"), kLSCentreDownloadDoneFormat);
}

static void Server_subDownloadTap(LSThemeCenterVC* self, SEL, UIButton* sender) {
    auto* sub = sender ? objc::as<NSDictionary>(objc::objc_getAssociatedObject(sender, kLSCentreSubThemeKey)) : nullptr;
    if (!sub) return;
    // Same path as a whole theme, with the sub-theme's id and another success text, so the
    // one-download lock covers both.
    startDownload(self, subThemeId(sub), text(sub, "name"), kLSCentreSubDownloadDoneFormat);
}

static void Server_updateDownloadProgressUIForTheme(LSThemeCenterVC* self, SEL, NSString* themeId) {
    NSArray* themes = self->m_onlineFilteredThemes.get();
    const std::string id = themeId ? themeId->str() : std::string();
    // Changes only the affected buttons, without a rebuild, so frequent progress reports leave the
    // other views alone.
    if (id.empty() || !themes || themes->count() == 0) return;
    for (NSUInteger index = 0; index < themes->count(); ++index) {
        NSDictionary* item = NSTyped::dictAt(themes, index);
        const std::vector<NSDictionary*> subs = subThemesOf(item);
        // The id can be the theme's own or that of one of its sub-themes, and which one decides
        // the button. j ends at subs.size() when no sub-theme matches.
        const bool own = text(item, "theme_id") == id;
        size_t j = 0;
        while (j < subs.size() && subThemeId(subs[j]) != id) ++j;
        if (!own && j == subs.size()) continue;
        const NSInteger i = NSInteger(index);
        UIView* card = self->scroll()->viewWithTag(kLSCentreServerCardTag + i);
        // In the grid the cards carry the header's tag instead, so nothing is found there and the
        // progress stays in the screen's fields alone.
        if (!card) return;
        const std::string percent = percentText(self->m_downloadingProgress);
        // The button takes the downloading look at once, not only at the
        // next rebuild: grey, disabled, the share as its title.
        auto show = [&](NSInteger tag) {
            // A closed card has no such button. When it is opened during the download,
            // applyButtonState gives the new button the same look from the same fields.
            if (auto* button = objc::as<UIButton>(card->viewWithTag(tag))) {
                button->setTitle(percent, UIControlStateNormal);
                button->setTitle(percent, UIControlStateDisabled);
                button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
                button->setTitleColor(UIColor::whiteColor(), UIControlStateDisabled);
                button->setBackgroundColor(hex(kBusyGreyHex));
                button->setEnabled(false);
            }
        };
        if (own) show(kLSCentreServerDownloadTag + i);
        if (j < subs.size()) show(kLSCentreServerSubDownloadTag + 100 * i + NSInteger(j));
        // The search ends at the first theme that has the id; later entries are not visited.
        return;
    }
}

static void Server_accessoryTap(LSThemeCenterVC* self, SEL, UIButton* sender) {
    if (!sender) return;
    auto read = [sender](const char* key) {
        // A value that is missing or not a string reads as empty.
        auto* value = objc::as<NSString>(objc::objc_getAssociatedObject(sender, key));
        return value ? value->str() : std::string();
    };
    const std::string accessoryId = read(kLSCentreAccessoryIdKey), name = read(kLSCentreAccessoryNameKey);
    if (accessoryId.empty()) return;
    // Disabled before the request, so the same button cannot start a second one. Accessories do
    // not touch m_downloadingId and can therefore load beside a theme or beside each other.
    sender->setEnabled(false);
    sender->setTitle(kLSCentreBusyTitle, UIControlStateNormal);
    sender->setTitle(kLSCentreBusyTitle, UIControlStateDisabled);
    Weak<LSThemeCenterVC> weak(self);
    // The strong capture keeps the button until the answer, even if a rebuild has taken it off the
    // screen by then. The screen itself is held weakly.
    Strong<UIButton> button(sender);
    LSThemeAPIClient::shared()->downloadAccessory(
        accessoryId, read(kLSCentreAccessoryThemeIdKey), read(kLSCentreAccessoryThemeNameKey),
        [weak, button, name](NSString*, NSError* error) {
            Strong<NSError> failure(error);
            dispatch_async(dispatch_get_main_queue(), [weak, button, name, failure] {
                Strong<LSThemeCenterVC> screen = weak.lock();
                if (!screen) return;
                // Enabled for the failure path, which leaves it ready for another try; success
                // disables it again below.
                button->setEnabled(true);
                if (failure) {
                    button->setTitle(kLSCentreDownload, UIControlStateNormal);
                    presentAlert(screen.get(), kLSCentreDownloadFailed, failure->localizedDescription());
                    return;
                }
                // The button is changed in place without a rebuild. The next build finds the file
                // on disk and arrives at the same state, with the theme's own text colour in place
                // of the plain grey used here.
                button->setTitle(kLSCentreDownloaded, UIControlStateNormal);
                button->setTitle(kLSCentreDownloaded, UIControlStateDisabled);
                button->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
                button->setTitleColor(UIColor::grayColor(), UIControlStateDisabled);
                button->setBackgroundColor(doneBackground());
                button->setEnabled(false);
                Strong<NSString> shownName = NSStr(name);
                presentAlert(screen.get(), kLSCentreDownloadDone,
                             NSString::stringWithFormat(kLSCentreAccessoryDoneFormat, shownName.get()));
            });
        });
}

static void registerWith(Class cls) {
    // The seven colons match the seven arguments after self and the selector; a signature and its
    // selector must change together. class_addMethod does not replace a method the class already
    // defines itself. The strings must equal those used with SEL_ and applyButtonState above.
    objc::class_addMethod(cls, SEL_("buildThemeCenterTab:W:M:cW:t1:t2:t4:"), &Server_buildThemeCenterTab);
    objc::class_addMethod(cls, SEL_("makeTagLabel:bg:"), &Server_makeTagLabel);
    objc::class_addMethod(cls, SEL_("onlineCardTap:"), &Server_onlineCardTap);
    objc::class_addMethod(cls, SEL_("loadAccessoriesForThemeId:"), &Server_loadAccessoriesForThemeId);
    objc::class_addMethod(cls, SEL_("downloadThemeTap:"), &Server_downloadThemeTap);
    objc::class_addMethod(cls, SEL_("subDownloadTap:"), &Server_subDownloadTap);
    objc::class_addMethod(cls, SEL_("updateDownloadProgressUIForTheme:"), &Server_updateDownloadProgressUIForTheme);
    objc::class_addMethod(cls, SEL_("accessoryTap:"), &Server_accessoryTap);
}
};

// Has to run before a screen of this class builds the tab or receives one of these messages, since
// the methods do not exist on it until then.
void LSThemeCenterRegisterServerTab(Class cls) { LSServerThemesTabImpl::registerWith(cls); }
