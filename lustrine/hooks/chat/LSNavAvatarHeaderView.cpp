/*
 * Builds the avatar header, lays it out and fills it from a picture handed in, from a fetched
 * address or from a material the user picks. Configuring sets the texts and the hidden flags and
 * then asks for a layout, which reads those flags and resizes the header to fit. The isSelf flag
 * picks the offsets, rules out the online row and decides where a picked material is stored, so it
 * must be set before configuring. A fetched picture is applied only while m_currentURL still
 * equals the address it was asked for.
 */
#include "lustrine/hooks/chat/LSNavAvatarHeaderView.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSNavAvatarFiles.h"
#include "lustrine/hooks/loader/LSSessionListNames.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIText.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <memory>
#include <mutex>

// The header's registered bodies.
struct LSNavAvatarHeaderViewImpl {
    static void LSNavAvatarHeaderView_setupClass(Class cls);


// Longest time one fetch may block its worker; a slower reply counts as no picture.
static constexpr double kAvatarWaitSeconds = 8;


// Sizes are rounded up so that a fraction of a point does not clip the text, and then capped. Text
// of 41.2 by 16.7 with limits 160 and 32 gives 42 by 17. A label without text measures as an empty
// string.
static CGSize measure(UILabel* label, CGFloat maxWidth, CGFloat maxHeight) {
    Strong<NSMutableDictionary> attributes = NSMutableDictionary::dictionary();
    if (UIFont* font = label->font()) attributes->setObject(font, NSStr(NSFontAttributeName));
    const CGSize size = NSStringSizeWithAttributes(label->text() ? label->text()->view() : std::string_view(), attributes.get());
    return CGSizeMake(std::min(std::ceil(size.width), maxWidth), std::min(std::ceil(size.height), maxHeight));
}

// A colour that is unset, empty or not understood by LSColorFromHex gives the fallback, so the
// views always have a colour to draw with.
static Strong<UIColor> colourOr(const Strong<NSString>& hex, UIColor* fallback) {
    if (hex && hex->length() > 0) {
        if (Strong<UIColor> c = LSColorFromHex(hex.get())) return c;
    }
    return Strong<UIColor>(fallback);
}

static Strong<UIView> Header_initWithFrame(LSNavAvatarHeaderView* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, LSNavAvatarHeaderView::class_(), SEL_("initWithFrame:"), frame);
    if (!v) return v;
    LSSettings* settings = LSSettings::shared();
    self->m_avatarIV = UIView::make<UIImageView>();
    self->m_avatarIV->setClipsToBounds(true);
    self->m_avatarIV->setContentMode(UIViewContentModeScaleAspectFill);
    // Image views ignore touches by default; without this the tap recognizer would never fire.
    self->m_avatarIV->setUserInteractionEnabled(true);
    Strong<UITapGestureRecognizer> tap = UITapGestureRecognizer::initWithTarget(self, SEL_("avatarTapped"));
    self->m_avatarIV->addGestureRecognizer(tap.get());
    self->addSubview(self->m_avatarIV.get());
    self->m_nickLabel = UIView::make<UILabel>();
    self->m_nickLabel->setFont(UIFont::systemFontOfSize(CGFloat(settings->navAvatarNicknameFontSize()), UIFontWeightMedium));
    Strong<UIColor> nickColour = colourOr(settings->navAvatarNicknameColorHex(), UIColor::labelColor());
    self->m_nickLabel->setTextColor(nickColour.get());
    self->addSubview(self->m_nickLabel.get());
    // One colour serves both the dot and the online text beside it.
    Strong<UIColor> dot = colourOr(settings->navAvatarOnlineDotColorHex(), UIColor::systemGreenColor());
    self->m_dotView = UIView::make(CGRectMake(0, 0, 6, 6));
    // Half of the 6 point side, which turns the square into a circle.
    self->m_dotView->layer()->setCornerRadius(3);
    self->m_dotView->setBackgroundColor(dot.get());
    self->addSubview(self->m_dotView.get());
    self->m_onlineLabel = UIView::make<UILabel>();
    self->m_onlineLabel->setFont(UIFont::systemFontOfSize(10));
    self->m_onlineLabel->setTextColor(dot.get());
    self->m_onlineLabel->setText(settings->navAvatarOnlineText());
    self->addSubview(self->m_onlineLabel.get());
    self->m_countLabel = UIView::make<UILabel>();
    self->m_countLabel->setFont(UIFont::systemFontOfSize(CGFloat(settings->navAvatarNicknameFontSize())));
    self->m_countLabel->setTextColor(UIColor::secondaryLabelColor());
    // Stays hidden until a configure call brings a group count; the layout reads this flag to
    // decide whether the count takes up room.
    self->m_countLabel->setHidden(true);
    self->addSubview(self->m_countLabel.get());
    self->m_currentURL = NSStr("");
    return v;
}

// Works from left to right: `right` and `bottom` follow the space used so far and become the
// header's size, while its origin stays. With scale 1, offsets 0, a nickname of 42 by 17 and an
// online text 20 wide, the name ends at 32 + 8 + 42 = 82 and the online text at 70, so the header
// becomes 86 by 44.
static void Header_refreshLayout(LSNavAvatarHeaderView* self, SEL) {
    LSSettings* settings = LSSettings::shared();
    const CGFloat s = 32 * CGFloat(settings->navAvatarScale());
    const CGFloat ox = CGFloat(self->m_isSelf ? settings->navAvatarHomeOffsetX() : settings->navAvatarChatOffsetX());
    const CGFloat oy = CGFloat(self->m_isSelf ? settings->navAvatarHomeOffsetY() : settings->navAvatarChatOffsetY());
    self->m_avatarIV->setFrame(CGRectMake(ox, oy, s, s));
    // 100 percent gives half the side, a full circle; with a side of 32, 50 percent gives a radius
    // of 8.
    self->m_avatarIV->layer()->setCornerRadius(s / 2 * CGFloat(settings->navAvatarCornerPercent()) / 100);
    self->m_avatarIV->layer()->setBorderWidth(CGFloat(settings->navAvatarBorderWidth()));
    // The label's hidden flag is the only record of whether the online row is shown. It is set by
    // the configure step, so a layout on its own keeps the last decision.
    const bool online = !self->m_onlineLabel->isHidden();
    const bool nick = settings->navAvatarShowNickname() && self->m_nickLabel->text() && self->m_nickLabel->text()->length() > 0;
    self->m_nickLabel->setHidden(!nick);
    CGFloat right = ox + s;
    CGFloat bottom = oy + s;
    if (nick) {
        const CGSize measured = measure(self->m_nickLabel.get(), 160, s);
        // With an online row the nickname is centred in the upper half of the avatar's height and
        // the row takes the lower half; otherwise it is centred on the full height.
        const CGFloat block = online ? s / 2 : s;
        const CGRect nickFrame = CGRectMake(ox + s + 8, oy + (block - measured.height) / 2, std::min<CGFloat>(measured.width, 160),
                                            measured.height);
        self->m_nickLabel->setFrame(nickFrame);
        right = CGRectGetMaxX(nickFrame);
        if (!self->m_countLabel->isHidden()) {
            const CGSize count = measure(self->m_countLabel.get(), 80, s);
            // The count shares the nickname's top edge and starts 4 points after it, so it has to
            // be placed once the nickname's frame is known.
            self->m_countLabel->setFrame(CGRectMake(right + 4, nickFrame.origin.y, count.width, count.height));
            right = CGRectGetMaxX(self->m_countLabel->frame());
        }
        if (online) {
            // The online text may be 14 points high from the same starting line, so 4 more points
            // centre the 6 point dot on it: (14 - 6) / 2 = 4.
            self->m_dotView->setFrame(CGRectMake(ox + s + 8, oy + s / 2 + 2 + 4, 6, 6));
            const CGSize text = measure(self->m_onlineLabel.get(), 60, 14);
            self->m_onlineLabel->setFrame(CGRectMake(ox + s + 8 + 10, oy + s / 2 + 2, text.width, text.height));
            // The online text can end before the nickname does, and the wider of the two rows sets
            // the width.
            right = std::max(right, CGRectGetMaxX(self->m_onlineLabel->frame()));
        }
        CGRect f = self->frame();
        // The height has a floor: an avatar of 32 at offset 0 still gives a header 44 high.
        f.size = CGSizeMake(right + 4, std::max<CGFloat>(bottom, 44));
        self->setFrame(f);
        return;
    }
    CGRect f = self->frame();
    // Without a nickname the header fits the avatar alone, with no trailing gap and no least
    // height: 32 by 32 at scale 1 and offsets 0.
    f.size = CGSizeMake(right, bottom);
    self->setFrame(f);
}

static void Header_configure(LSNavAvatarHeaderView* self, SEL, UIImage* image, NSString* nickname, BOOL isGroup, NSString* count) {
    LSSettings* settings = LSSettings::shared();
    // Without an image the host's default head picture is set, so a header that is configured
    // again does not keep the previous person's avatar.
    self->m_avatarIV->setImage(image ? Strong<UIImage>(image) : UIImage::imageNamed(LSSessionListHostNameText(LSSessionListHostName::DefaultHeadImageName)));
    self->m_nickLabel->setText(nickname ? NSStringArg(nickname) : NSStringArg(""));
    // The group count and the online row exclude each other. The count needs a group, its setting
    // and a non-empty text; when one of these is lacking, the other branch decides about the
    // online row.
    const bool showCount = isGroup && settings->navAvatarShowGroupCount() && count && count->length() > 0;
    if (showCount) {
        self->m_countLabel->setText("(" + count->str() + ")");
        self->m_countLabel->setHidden(false);
        self->m_dotView->setHidden(true);
        self->m_onlineLabel->setHidden(true);
    } else {
        self->m_countLabel->setHidden(true);
        const bool online = settings->navAvatarShowOnline() && !self->m_isSelf;
        self->m_dotView->setHidden(!online);
        self->m_onlineLabel->setHidden(!online);
    }
    // Comes last because the layout measures the texts and reads the hidden flags set above.
    objc::send<void>(self, SEL_("refreshLayout"));
}

/// Loads `address` on a worker, waiting at most `seconds`; nil without a picture.
static Strong<UIImage> loadPicture(const Strong<NSString>& address, double seconds, Strong<NSData>* bytes = nullptr) {
    Strong<NSURL> url = NSURL::URLWithString(address.get());
    if (!url) return nullptr;
    // Owned jointly by this function and the completion block. When the wait times out this
    // function returns first, and the late reply still needs a living mutex and data field to
    // write to.
    struct Received {
        std::mutex mutex;
        Strong<NSData> data;
    };
    auto received = std::make_shared<Received>();
    // Starts at zero, so the wait blocks until the completion signals. A failed request signals as
    // well, with no data, and so ends the wait early.
    dispatch_semaphore_t done = dispatch_semaphore_create(0);
    Strong<NSURLSessionDataTask> task = NSURLSession::sharedSession()->dataTaskWithURL(
        url, [received, done](NSData* data, NSURLResponse*, NSError*) {
            {
                std::lock_guard lock(received->mutex);
                received->data = data;
            }
            dispatch_semaphore_signal(done);
        });
    // Session tasks are created suspended; without this the wait would run its full time for
    // nothing.
    task->resume();
    // A reply after the wait is left to the task; nobody looks at it.
    dispatch_semaphore_wait(done.get(), dispatch_time(DISPATCH_TIME_NOW, int64_t(seconds * NSEC_PER_SEC)));
    Strong<NSData> data;
    {
        // After a timeout the completion may be storing its data at this very moment, so the read
        // takes the same lock.
        std::lock_guard lock(received->mutex);
        data = received->data;
    }
    // A timeout, a failed request and an empty body all end here. A body that is no picture gives
    // nil from the decoding below, after `bytes` has been filled.
    if (!data || data->length() == 0) return nullptr;
    if (bytes) *bytes = data;
    return UIImage::imageWithData(data.get());
}

static void Header_updateAvatarFromURL(LSNavAvatarHeaderView* self, SEL, NSString* address) {
    // Recorded before any early return, so that a fetch still running for an earlier address finds
    // a different one here and drops its picture. An empty address stops there and leaves the
    // shown picture alone.
    self->m_currentURL = address ? NSStr(address->view()) : NSStr("");
    if (!address || address->length() == 0) return;
    // A hit is shown at once, without a worker. The key is the full address, so the same picture
    // under two addresses is held twice.
    Strong<NSObject> hit = LSRemoteAvatarCache()->objectForKey(address->view());
    if (auto* cached = objc::as<UIImage>(hit.get())) {
        self->m_avatarIV->setImage(cached);
        return;
    }
    // Only a web address is fetched: no file or other scheme from a contact's data.
    if (!LSIsLoadableAvatarAddress(address)) return;
    Weak<LSNavAvatarHeaderView> weak(self);
    // The block runs after this call has returned, so it holds its own string and not the caller's
    // pointer.
    Strong<NSString> requested = NSStr(address->view());
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), [weak, requested] {
        Strong<UIImage> image = loadPicture(requested, kAvatarWaitSeconds);
        // Cached even when the header is gone or has moved on to another address, so the next
        // request for this one is a hit.
        if (image) LSRemoteAvatarCache()->setObject(image.get(), requested->view());
        // Views may be changed only on the main thread. The address is compared there as well,
        // right before the picture is set, so no newer address can slip in between.
        dispatch_async(dispatch_get_main_queue(), [weak, requested, image] {
            Strong<LSNavAvatarHeaderView> header = weak.lock();
            // A header given another address meanwhile keeps its newer picture.
            if (!header || !image || !header->m_currentURL || header->m_currentURL->str() != requested->str()) return;
            header->m_avatarIV->setImage(image.get());
        });
    });
}

static void showPicture(LSNavAvatarHeaderView* self, NSString* path) {
    // A missing path or an unreadable file leaves the present picture in place.
    if (Strong<UIImage> image = path ? UIImage::imageWithContentsOfFile(path) : nullptr) self->m_avatarIV->setImage(image.get());
}

static void Header_avatarTapped(LSNavAvatarHeaderView* self, SEL) {
    // A contact's choice is stored under the account id, so without one there is nothing to open
    // the grid for. The own header needs no id.
    if (!self->m_isSelf && (!self->m_wxid || self->m_wxid->length() == 0)) return;
    // The grid class is looked up by name at run time; when it is not registered, or no controller
    // can present it, the tap does nothing.
    Class gridClass = objc::objc_getClass("LSNavAvatarMaterialGridController");
    UIViewController* top = LSNavAvatarTopController();
    if (!gridClass || !top) return;
    Strong<UIViewController> grid = UIViewController::createOfClass(gridClass);
    Strong<NSString> selected = self->m_isSelf ? NSUserDefaults::standardUserDefaults()->stringForKey(kLSSelfAvatarChoiceKey)
                                               : LSContactAvatarChoice(self->m_wxid.get());
    // The class is known only by name here, so its properties are set through key-value coding. An
    // empty name stands for no selection.
    grid->setValueForKey(selected ? selected : NSStr(""), "selectedName");
    Weak<LSNavAvatarHeaderView> weak(self);
    // Taken at the time of the tap: the header may be given another contact or be released while
    // the grid is open, and the choice must still go to the account that was tapped.
    const bool own = self->m_isSelf;
    Strong<NSString> wxid = self->m_wxid;
    auto chosen = objc::makeBlock<void(NSString*)>([weak, own, wxid](NSString* name) {
        Strong<LSNavAvatarHeaderView> header = weak.lock();
        if (own) {
            Strong<NSString> path = LSSelfAvatarPath();
            // The store comes first in the condition, so the choice is saved even when the header
            // is gone; only showing it needs a header.
            if (LSStoreSelfAvatarChoice(name) && header) showPicture(header.get(), path.get());
        } else if (LSStoreContactAvatarChoice(wxid.get(), name) && header) {
            Strong<NSString> path = LSMaterialFilePath(name);
            showPicture(header.get(), path.get());
        }
    });
    grid->setValueForKey(chosen.get(), "onSelect");
    Strong<UINavigationController> nav = UINavigationController::initWithRootViewController(grid.get());
    top->presentViewController(nav.get(), true);
}

/// The own header's content: the chosen picture, else the own avatar that
/// the extension's settings show too (held, from its cache file, or fetched
/// once per process), with the own nickname.
static void Header_fillHomeHeader(LSNavAvatarHeaderView* self, SEL) {
    LSSettings* settings = LSSettings::shared();
    Strong<UIImage> image;
    // Both the setting and the file are needed. A file that does not decode leaves `image` empty,
    // and the own avatar below takes over.
    if (settings->navAvatarSelfCustomEnabled() && NSFileManager::defaultManager()->fileExistsAtPath(LSSelfAvatarPath()))
        image = UIImage::imageWithContentsOfFile(LSSelfAvatarPath());
    Strong<NSString> nickname = LSSelfNickname();
    // Runs before the own avatar is known, so the nickname and the layout are there at once, with
    // the default head picture in the meantime.
    self->configure(image.get(), nickname ? NSStringArg(nickname.get()) : NSStringArg(""), false, NSStringArg(nullptr));
    if (image) return;
    Weak<LSNavAvatarHeaderView> weak(self);
    LSSelfAvatarImage([weak, nickname](UIImage* avatar) {
        Strong<LSNavAvatarHeaderView> header = weak.lock();
        if (!header || !avatar) return;
        // Configures again with the nickname read above, which the block holds, so only the
        // picture differs from the first pass.
        header->configure(avatar, nickname ? NSStringArg(nickname.get()) : NSStringArg(""), false, NSStringArg(nullptr));
    });
}

// Only stores the flag; the offsets follow at the next layout and the online row at the next
// configure call.
static void Header_setIsSelf(LSNavAvatarHeaderView* self, SEL, BOOL value) { self->m_isSelf = value; }
static BOOL Header_isSelf(LSNavAvatarHeaderView* self, SEL) { return self->m_isSelf; }
// Nil clears the id, after which a tap on a contact's header does nothing.
static void Header_setWxid(LSNavAvatarHeaderView* self, SEL, NSString* wxid) { self->m_wxid = wxid ? NSStr(wxid->view()) : nullptr; }
static NSString* Header_wxid(LSNavAvatarHeaderView* self, SEL) { return self->m_wxid.get(); }
static NSString* Header_currentURL(LSNavAvatarHeaderView* self, SEL) { return self->m_currentURL.get(); }

};

void LSNavAvatarHeaderView::configure(UIImage* image, NSStringArg nickname, bool isGroup, NSStringArg memberCount) {
    // Nil and empty stay distinct on the way to the registered method. The two local strings live
    // until the send returns, which keeps the raw pointers passed to it valid.
    Strong<NSString> nick = nickname.isNil() ? nullptr : NSStr(nickname.view());
    Strong<NSString> count = memberCount.isNil() ? nullptr : NSStr(memberCount.view());
    objc::send<void>(this, SEL_("configureWithImage:nickname:isGroup:memberCount:"), image, nick.get(), BOOL(isGroup), count.get());
}

// Ties each selector to its function above. Senders give the argument types by hand and nothing
// checks them, so a changed signature must be changed at each send too. "avatarTapped" has no
// colon because its function takes no sender.
OBJC_CLASS_IMPL_WITH(LSNavAvatarHeaderView, UIView, LSNavAvatarHeaderViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Header_initWithFrame);
    objc::class_addMethod(cls, SEL_("refreshLayout"), &Header_refreshLayout);
    objc::class_addMethod(cls, SEL_("configureWithImage:nickname:isGroup:memberCount:"), &Header_configure);
    objc::class_addMethod(cls, SEL_("updateAvatarFromURL:"), &Header_updateAvatarFromURL);
    objc::class_addMethod(cls, SEL_("avatarTapped"), &Header_avatarTapped);
    objc::class_addMethod(cls, SEL_("lsFillHomeHeader"), &Header_fillHomeHeader);
    objc::class_addMethod(cls, SEL_("setIsSelf:"), &Header_setIsSelf);
    objc::class_addMethod(cls, SEL_("isSelf"), &Header_isSelf);
    objc::class_addMethod(cls, SEL_("setWxid:"), &Header_setWxid);
    objc::class_addMethod(cls, SEL_("wxid"), &Header_wxid);
    objc::class_addMethod(cls, SEL_("currentURL"), &Header_currentURL);
}

NSCache* LSRemoteAvatarCache() {
    // Made once, on first use, and never released, so the plain pointer stays valid for the whole
    // process. Workers and the main thread both call this; the static's initialization and NSCache
    // itself allow for that.
    static NSCache* s_cache = [] {
        Strong<NSCache> cache = objc::make<NSCache>();
        cache->setCountLimit(32);
        return cache.leak();
    }();
    return s_cache;
}

UIViewController* LSNavAvatarTopController() {
    UIWindow* window = UIApplication::sharedApplication()->keyWindow();
    UIViewController* top = window ? objc::as<UIViewController>(window->rootViewController()) : nullptr;
    // Goes one step down per round until no step applies: a presented controller first, because it
    // covers the rest, then the selected tab, then the top of a navigation stack. Tabs whose
    // selected navigation controller shows page P give P; when the tabs present a sheet S, the
    // result starts from S and P is not visited.
    for (;;) {
        if (!top) return nullptr;
        if (auto* presented = objc::as<UIViewController>(top->presentedViewController())) {
            top = presented;
            continue;
        }
        if (auto* tabs = objc::as<UITabBarController>(top)) {
            if (UIViewController* selected = tabs->selectedViewController()) {
                top = selected;
                continue;
            }
        }
        if (auto* nav = objc::as<UINavigationController>(top)) {
            if (UIViewController* shown = nav->topViewController()) {
                top = shown;
                continue;
            }
        }
        return top;
    }
}
