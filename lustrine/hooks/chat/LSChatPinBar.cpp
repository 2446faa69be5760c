#include "lustrine/hooks/chat/LSChatPinBar.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSChatPinNames.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationItem.h"

#include <algorithm>
#include <string>

const char lsPinWxidKey[] = "pinWxid";

namespace {

const std::string& name(LSChatPinHostName n) { return LSChatPinHostNameText(n); }

/// A string value of a host object by key; nil when it has none or raised.
Strong<NSString> stringValue(const NSObject* object, LSChatPinHostName key) {
    if (!object) return nullptr;
    try {
        return objc::as<NSString>(object->valueForKey(name(key)));
    } catch (const NSException&) {
        return nullptr;
    }
}

bool isNonEmpty(const NSString* s) { return s && !s->view().empty(); }

/// The answer to a message when the receiver takes it; nil otherwise.
Strong<NSObject> sendIfAnswered(const NSObject* receiver, const std::string& selector, std::span<NSObject* const> args = {}) {
    if (!receiver) return nullptr;
    SEL sel = objc::sel_registerName(selector.c_str());
    if (!objc::respondsToSelector(receiver, sel)) return nullptr;
    return objc::sendBoxed(const_cast<NSObject*>(receiver), sel, args);
}

/// The host's contact manager through its service centre; nil when either
/// is missing. May raise.
Strong<NSObject> contactManager() {
    Class centre = objc::objc_getClass(name(LSChatPinHostName::ServiceCenter).c_str());
    Class manager = objc::objc_getClass(name(LSChatPinHostName::ContactManager).c_str());
    if (!centre || !manager) return nullptr;
    Strong<NSObject> shared = sendIfAnswered(centre, "defaultCenter");
    NSObject* const args[] = {manager};
    return sendIfAnswered(shared.get(), "getService:", args);
}

/// The contact of a chat id through the manager; nil when there is none. May raise.
Strong<NSObject> contactFor(const NSObject* manager, NSString* wxid) {
    NSObject* const args[] = {wxid};
    return sendIfAnswered(manager, name(LSChatPinHostName::ContactLookup), args);
}

/// The chat's own contact (the controller's GetContact); nil without one.
Strong<NSObject> chatContact(UIViewController* chat) {
    try {
        return sendIfAnswered(chat, LSChatHostNameText(LSChatHostName::GetContact));
    } catch (const NSException&) {
        return nullptr;
    }
}

bool isWebAddress(NSStringArg address) {
    if (address.isNil() || address.view().empty()) return false;
    Strong<NSURL> url = NSURL::URLWithString(NSStr(address.view()));
    if (!url || !url->scheme() || !url->host() || url->host()->length() == 0) return false;
    Strong<NSString> scheme = url->scheme()->lowercaseString();
    return scheme->isEqualToString("http") || scheme->isEqualToString("https");
}

/// The session of the avatar downloads: the deadline bounds the whole
/// transfer, so a server that drips its reply is given up as well.
NSURLSession* avatarSession() {
    static NSURLSession* const s_session = [] {
        Strong<NSURLSessionConfiguration> config = NSURLSessionConfiguration::ephemeralSessionConfiguration();
        config->setTimeoutIntervalForRequest(kLSPinAvatarDeadline);
        config->setTimeoutIntervalForResource(kLSPinAvatarDeadline);
        return NSURLSession::sessionWithConfiguration(config).leak();
    }();
    return s_session;
}

constexpr CGFloat kButtonSize = 26, kButtonGap = 3, kPillPadding = 8, kPillHeight = 34, kBarHeight = 44, kMinWidth = 140;

Strong<UIButton> makePinButton(UIViewController* chat, NSString* wxid, NSUInteger index) {
    Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(kPillPadding + CGFloat(index) * (kButtonSize + kButtonGap), 4, kButtonSize, kButtonSize));
    button->layer()->setCornerRadius(kButtonSize / 2);
    button->setClipsToBounds(true);
    button->setBackgroundColor(UIColor::colorWithWhite(0.3, 1));
    button->addTarget(chat, SEL_("lsPinBarButtonTapped:"), UIControlEventTouchUpInside);
    objc::objc_setAssociatedObject(button.get(), lsPinWxidKey, wxid, objc::AssociationPolicy::CopyNonatomic);
    return button;
}

/// Starts the avatar of one pin; the button keeps its grey until it comes,
/// and a button gone by then is left alone.
void loadAvatar(UIButton* button, NSString* address) {
    Weak<UIButton> weak(button);
    LSLoadPinAvatar(address, [weak](UIImage* image) {
        Strong<UIButton> b = weak.lock();
        if (!b || !image) return;
        b->setImage(image, UIControlStateNormal);
        if (UIImageView* view = b->imageView()) view->setContentMode(UIViewContentModeScaleAspectFill);
        b->setTitle(static_cast<NSString*>(nullptr), UIControlStateNormal);
    });
}

} // namespace

Strong<NSString> LSPinButtonWxid(const NSObject* button) {
    if (!button) return nullptr;
    return objc::as<NSString>(objc::objc_getAssociatedObject(const_cast<NSObject*>(button), lsPinWxidKey));
}

void LSLoadPinAvatar(NSStringArg address, std::function<void(UIImage* image)> completion) {
    auto deliver = [completion](Strong<UIImage> image) {
        dispatch_async(dispatch_get_main_queue(), [completion, image] {
            if (completion) completion(image.get());
        });
    };
    // A contact's data names the address: only a web address is fetched,
    // never a file or another scheme.
    if (!isWebAddress(address)) return deliver(nullptr);
    Strong<NSString> text = NSStr(address.view());
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), [text, deliver] {
        Strong<NSURL> url = NSURL::URLWithString(text);
        if (!url) return deliver(nullptr);
        Strong<NSMutableURLRequest> request = NSMutableURLRequest::requestWithURL(url);
        request->setValue("identity", "Accept-Encoding");
        Strong<NSURLSessionDataTask> task =
            avatarSession()->dataTaskWithRequest(request, [deliver](NSData* data, NSURLResponse* response, NSError* error) {
                // An error page that happens to be a picture is no avatar.
                auto* http = objc::as<NSHTTPURLResponse>(response);
                const bool ok = !error && http && http->statusCode() >= 200 && http->statusCode() < 300;
                // Decoded here, on the session's queue, so that the main
                // thread only sets a finished picture.
                deliver(ok && data && data->length() > 0 ? UIImage::imageWithData(data) : nullptr);
            });
        task->setMaximumBytesToReceive(kLSPinAvatarMaxBytes);
        task->resume();
    });
}

void LSBuildPinBar(UIViewController* chat) {
    if (!chat) return;
    LSSettings* settings = LSSettings::shared();
    Strong<NSArray> ids = settings->pinBarWxids();
    if (!settings->pinBarEnabled() || !ids || ids->count() == 0) return;
    const NSUInteger n = std::min<NSUInteger>(ids->count(), kLSPinBarMaxButtons);
    const CGFloat w = kButtonSize * CGFloat(n) + kButtonGap * CGFloat(n - 1) + 2 * kPillPadding;
    const CGFloat width = std::max(kMinWidth, w);

    Strong<UIView> container = UIView::make(CGRectMake(0, 0, width, kBarHeight));
    container->setTag(kLSPinBarTag);
    Strong<UIView> pill = UIView::make(CGRectMake((width - w) / 2, 1, w, kPillHeight));
    pill->setBackgroundColor(UIColor::colorWithWhite(0.08, 0.92));
    pill->layer()->setCornerRadius(kPillHeight / 2);
    pill->layer()->setShadowColor(UIColor::blackColor()->CGColor());
    pill->layer()->setShadowOffset(CGSizeMake(0, 2));
    pill->layer()->setShadowOpacity(0.3f);
    pill->layer()->setShadowRadius(6);
    // Not clipped, so that the shadow shows.
    pill->setClipsToBounds(false);

    try {
        Strong<NSObject> manager = contactManager();
        for (NSUInteger i = 0; i < n; ++i) {
            auto* wxid = objc::as<NSString>(ids->objectAtIndex(i));
            Strong<UIButton> button = makePinButton(chat, wxid, i);
            pill->addSubview(button.get());
            if (!wxid || !manager) continue;
            Strong<NSObject> contact = contactFor(manager.get(), wxid);
            Strong<NSString> address = stringValue(contact.get(), LSChatPinHostName::HeadImageKey);
            if (isNonEmpty(address.get())) loadAvatar(button.get(), address.get());
        }
    } catch (const NSException&) {
        // The buttons made so far stay; the bar is still shown.
    }
    container->addSubview(pill.get());

    Strong<NSObject> own = chatContact(chat);
    Strong<NSString> title = stringValue(own.get(), LSChatPinHostName::DisplayNameKey);
    Strong<UILabel> label = UIView::make<UILabel>(CGRectMake(0, 36, width, 12));
    label->setText(isNonEmpty(title.get()) ? Strong<NSString>(title) : NSStr(""));
    label->setFont(UIFont::systemFontOfSize(10, UIFontWeightMedium));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setTextColor(UIColor::secondaryLabelColor());
    container->addSubview(label.get());
    chat->navigationItem()->setTitleView(container.get());
}

void LSOpenPinnedChat(UIViewController* chat, NSObject* button) {
    Strong<NSString> wxid = LSPinButtonWxid(button);
    if (!chat || !isNonEmpty(wxid.get())) return;
    try {
        Class opener = objc::objc_getClass(name(LSChatPinHostName::ChatOpener).c_str());
        SEL open = objc::sel_registerName(name(LSChatPinHostName::OpenChat).c_str());
        if (opener && objc::respondsToSelector(opener, open)) {
            NSObject* const args[] = {wxid.get(), chat};
            objc::sendBoxed(opener, open, args);
            return;
        }
        // Without the host's opener: a chat controller of the host's own
        // class with the contact, pushed like the host pushes one.
        Strong<NSObject> manager = contactManager();
        Strong<NSObject> contact = contactFor(manager.get(), wxid.get());
        Class chatClass = LSHostClass(LSHostRole::ChatPage);
        UINavigationController* nav = chat->navigationController();
        if (!contact || !chatClass || !nav) return;
        Strong<UIViewController> next = UIViewController::createOfClass(chatClass);
        if (!next) return;
        if (const objc::Ivar* ivar = objc::class_getInstanceVariable(chatClass, name(LSChatPinHostName::ContactIvar).c_str()))
            objc::object_setIvar(next.get(), ivar, contact.get());
        nav->pushViewController(next.get(), true);
    } catch (const NSException&) {
        // A host that raised keeps the user where they are.
    }
}

namespace {

/// The picture the user chose for a contact: its file name in
/// contacts.plist, read only as one file of the materials folder.
Strong<UIImage> chosenAvatar(NSString* wxid) {
    Strong<NSDictionary> choices = NSDictionary::dictionaryWithContentsOfFile(LSContactsPlistPath());
    auto* name = choices ? objc::as<NSString>(choices->objectForKey(wxid->view())) : nullptr;
    if (!isNonEmpty(name)) return nullptr;
    Strong<NSString> path = LSPathInFolder(LSMaterialsPath(), name);
    if (!path || !NSFileManager::defaultManager()->fileExistsAtPath(path)) return nullptr;
    return UIImage::imageWithContentsOfFile(path);
}

/// The number of a group's members as text, nil without a member list.
Strong<NSString> memberCount(const NSObject* contact) {
    Strong<NSString> members = stringValue(contact, LSChatPinHostName::MemberListKey);
    if (!isNonEmpty(members.get())) return nullptr;
    const std::string_view list = members->view();
    const size_t parts = size_t(std::count(list.begin(), list.end(), ';')) + 1;
    return NSStr(std::to_string(parts));
}

} // namespace

void LSApplyChatAvatarHeader(UIViewController* chat) {
    LSSettings* settings = LSSettings::shared();
    if (!chat || !settings->navAvatarEnabled() || !settings->navAvatarShowChat()) return;
    Class headerClass = objc::objc_getClass("LSNavAvatarHeaderView");
    if (!headerClass) return;
    try {
        Strong<NSObject> contact = sendIfAnswered(chat, LSChatHostNameText(LSChatHostName::GetContact));
        if (!contact) return;
        Strong<NSString> user = stringValue(contact.get(), LSChatPinHostName::UserNameKey);
        Strong<NSString> wxid = user ? user : NSStr("");
        const bool group = wxid->hasSuffix("@chatroom");

        Strong<NSString> nickname;
        if (settings->navAvatarNicknameType() == 1) nickname = stringValue(contact.get(), LSChatPinHostName::RemarkKey);
        if (!isNonEmpty(nickname.get())) nickname = stringValue(contact.get(), LSChatPinHostName::NickNameKey);
        if (!isNonEmpty(nickname.get())) nickname = wxid;
        Strong<NSString> count = group ? memberCount(contact.get()) : nullptr;
        Strong<UIImage> image =
            settings->navAvatarContactCustomEnabled() && isNonEmpty(wxid.get()) ? chosenAvatar(wxid.get()) : nullptr;

        Strong<UIView> header = UIView::makeOfClass(headerClass, CGRectMake(0, 0, 280, 44));
        objc::send<void>(header.get(), SEL_("setIsSelf:"), BOOL(NO));
        objc::send<void>(header.get(), SEL_("setWxid:"), wxid.get());
        objc::send<void>(header.get(), SEL_("configureWithImage:nickname:isGroup:memberCount:"), image.get(), nickname.get(),
                         BOOL(group), count.get());
        if (!image) {
            Strong<NSString> address = stringValue(contact.get(), LSChatPinHostName::HeadImageKey);
            if (isNonEmpty(address.get())) objc::send<void>(header.get(), SEL_("updateAvatarFromURL:"), address.get());
        }
        chat->navigationItem()->setTitleView(header.get());
    } catch (const NSException&) {
        // The pin bar, or the host's title, stays.
    }
}
