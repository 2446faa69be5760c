#include "lustrine/settings/LSOwnAccount.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/UIApplication.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include <span>
#include <string>

namespace {

// Host names, stored scrambled as the loader's host-name table stores them
// and turned into text only for the lookup that needs them.
const uint8_t kStoredContextClass[] = {0xE7, 0x73, 0x91, 0x33, 0x7C, 0xB3, 0xE7, 0x56, 0x99};
const uint8_t kStoredServiceCenterClass[] = {0x15, 0xA1, 0xD3, 0x7F, 0xB4, 0x09, 0x55, 0x8F,
                                             0xF3, 0x01, 0xA9, 0x16, 0x59, 0x8D, 0xE6};
const uint8_t kStoredAccountServiceClass[] = {0x38, 0x44, 0xDC, 0x46, 0xAC, 0x16, 0x5A, 0x85,
                                              0xD4, 0x08, 0x90, 0xD3, 0x2C, 0x7E, 0xA4, 0x14};
const uint8_t kStoredContactManagerClass[] = {0x4C, 0xD8, 0x6A, 0xDC, 0x07, 0x6A, 0xB8, 0xE2, 0x5F, 0xAB, 0x1D, 0x5A};
const uint8_t kStoredUserNameKey[] = {0x89, 0xC7, 0x50, 0x80, 0xF8, 0x3A, 0x71, 0xF2, 0x30, 0x94, 0xC8};
const uint8_t kStoredNicknameKey[] = {0x6C, 0xEA, 0x35, 0x63, 0x84, 0x36, 0x6C, 0xD2, 0x25, 0x61, 0xC5, 0x39};
const uint8_t kStoredAvatarKey[] = {0x56, 0xB0, 0xFB, 0x39, 0x4C, 0xF6, 0x5E, 0x83, 0xDB, 0x4F, 0xB1, 0xD1, 0x52, 0xB5};
const uint8_t kStoredAvatarKey2[] = {0x18, 0x76, 0xA1, 0xF7, 0x76, 0xA8, 0x18, 0x45,
                                     0x84, 0x1F, 0xAF, 0x1B, 0x4D, 0x8D, 0x06, 0x41};

Class hostClass(std::span<const uint8_t> stored) { return objc::objc_getClass(LSUnscrambleHostName(stored).c_str()); }

/// An object-valued message without knowing whether the host hands the
/// result over or keeps it: the boxed send answers either kind. Nil when the
/// receiver does not answer the selector.
Strong<NSObject> sendForObject(const NSObject* receiver, const char* selector, std::span<NSObject* const> args = {}) {
    if (!receiver) return nullptr;
    SEL sel = objc::sel_registerName(selector);
    if (!objc::respondsToSelector(receiver, sel)) return nullptr;
    return objc::sendBoxed(const_cast<NSObject*>(receiver), sel, args);
}

Strong<NSObject> sendForObject(const NSObject* receiver, const char* selector, NSObject* argument) {
    NSObject* const args[] = {argument};
    return sendForObject(receiver, selector, std::span<NSObject* const>(args));
}

/// The value of a host object for a stored key when it is a string.
Strong<NSString> stringForKey(const NSObject* object, std::span<const uint8_t> storedKey) {
    if (!object) return nullptr;
    return objc::as<NSString>(object->valueForKey(LSUnscrambleHostName(storedKey)));
}

bool isNonEmpty(const NSString* s) { return s && !s->view().empty(); }

Strong<NSObject> hostContext() {
    if (Class context = hostClass(kStoredContextClass)) {
        if (Strong<NSObject> current = sendForObject(context, "currentContext")) return current;
    }
    if (Class center = hostClass(kStoredServiceCenterClass)) return sendForObject(center, "defaultCenter");
    return nullptr;
}

/// The own contact: the context's contact manager's self contact.
Strong<NSObject> selfContact() {
    Strong<NSObject> context = hostContext();
    Class manager = hostClass(kStoredContactManagerClass);
    if (!context || !manager) return nullptr;
    Strong<NSObject> contacts = sendForObject(context.get(), "getService:", manager);
    return sendForObject(contacts.get(), "getSelfContact");
}

// --- avatar state, main thread only

Strong<UIImage> s_avatar;
Strong<NSString> s_avatarAddress;
bool s_downloading = false;
/// Callers that asked while a download was under way: each gets the avatar
/// it brings, since the screen that asked may have been built again since.
std::vector<LSAvatarCompletion>& waitingForDownload() {
    static auto* s_waiting = new std::vector<LSAvatarCompletion>();
    return *s_waiting;
}

constexpr double kAvatarRecheckDelay = 2.0;
constexpr double kAvatarDownloadWait = 10.0;
/// The most bytes an avatar picture may bring.
constexpr int64_t kAvatarMaxBytes = 8 << 20;

/// The avatar's own session: the wait bounds the whole transfer, so a
/// dripping server gives up its connection when the wait ends.
NSURLSession* avatarSession() {
    static NSURLSession* const s_session = [] {
        Strong<NSURLSessionConfiguration> config = NSURLSessionConfiguration::ephemeralSessionConfiguration();
        config->setTimeoutIntervalForRequest(kAvatarDownloadWait);
        config->setTimeoutIntervalForResource(kAvatarDownloadWait);
        return NSURLSession::sessionWithConfiguration(config).leak();
    }();
    return s_session;
}

Strong<NSString> avatarAddress() {
    try {
        Strong<NSObject> contact = selfContact();
        Strong<NSString> address = stringForKey(contact.get(), kStoredAvatarKey);
        if (!isNonEmpty(address.get())) address = stringForKey(contact.get(), kStoredAvatarKey2);
        if (isNonEmpty(address.get())) return address;
    } catch (const NSException&) {
    }
    return nullptr;
}

/// Fetches `address` on a worker, which waits for the transfer; the result
/// comes back to the main queue.
void downloadAvatar(Strong<NSString> address, LSAvatarCompletion completion) {
    s_downloading = true;
    Strong<NSString> cacheFile = LSAvatarCacheFilePath();
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), [address, cacheFile, completion] {
        struct Received {
            std::mutex mutex;
            Strong<NSData> data;
        };
        auto received = std::make_shared<Received>();
        if (Strong<NSURL> url = NSURL::URLWithString(address)) {
            dispatch_semaphore_t done = dispatch_semaphore_create(0);
            Strong<NSMutableURLRequest> request = NSMutableURLRequest::requestWithURL(url);
            request->setValue("identity", "Accept-Encoding");
            Strong<NSURLSessionDataTask> task = avatarSession()->dataTaskWithRequest(
                request, [received, done](NSData* data, NSURLResponse* response, NSError* error) {
                    // An error page that happens to be a picture is not the
                    // avatar: only a successful reply is taken.
                    auto* http = objc::as<NSHTTPURLResponse>(response);
                    bool ok = !error && http && http->statusCode() >= 200 && http->statusCode() < 300;
                    {
                        std::lock_guard lock(received->mutex);
                        received->data = ok ? data : nullptr;
                    }
                    dispatch_semaphore_signal(done);
                });
            task->setMaximumBytesToReceive(kAvatarMaxBytes);
            task->resume();
            const auto wait = static_cast<int64_t>(kAvatarDownloadWait * NSEC_PER_SEC);
            if (dispatch_semaphore_wait(done.get(), dispatch_time(DISPATCH_TIME_NOW, wait)) != 0) task->cancel();
        }
        Strong<NSData> data;
        {
            std::lock_guard lock(received->mutex);
            data = received->data;
        }
        Strong<UIImage> image;
        if (data && data->length() > 0) image = UIImage::imageWithData(data.get());
        if (image) {
            LSEnsureDirectory(cacheFile->stringByDeletingLastPathComponent());
            data->writeToFile(cacheFile, true);
        }
        dispatch_async(dispatch_get_main_queue(), [address, completion, image] {
            s_downloading = false;
            std::vector<LSAvatarCompletion> waiting;
            waiting.swap(waitingForDownload());
            if (!image) return;
            s_avatar = image;
            s_avatarAddress = NSString::make(address->view());
            if (completion) completion(image.get());
            for (const LSAvatarCompletion& next : waiting) next(image.get());
        });
    });
}

// --- placeholders: 96 × 96 PNGs

const char* const kGreenPlaceholderPNG =
    "iVBORw0KGgoAAAANSUhEUgAAAGAAAABgCAYAAADimHc4AAADo0lEQVR42u2dv4vVQBDH01mms32df4L/gXUa+1hYWV9timvsHlwt"
    "PLCwPbGzkkMsLI5ccaCF8E6wEBQ8ELGwWPOVDTz0JZeXH/Mj+Q5M9S7JZj67M7sze9kkGSC3zh6klWaVFpW+rrSsNMxcy/iuRXz3"
    "NJGW+ODTBRi7q8IWmZThtzR4o24nAVHddBWHHY3cTWGr1VjGzyv9TqMerLBZPtT4axpysK77Gn9D442mG/Z8LyMh+nwabBrNu8x2"
    "GHCnDcyrNgCcagpMUdsWWTSQjGb7AHCFK7hiZu+3NAqYWNNJ4O2mlGkQHU3pfrTdUCwsmG3k3fPH4ejj83Dy+VU4u37/V5uk/h1/"
    "i2twrXEAhbm5/+23j8LDD0/Dy2/n4fr3zzBUcA/cC/fEvc2tCayUEe9dPAnPvrwJUwuegWdZKW8mFgzf5lamEjzTAohE09VI9Pgu"
    "I0LTNSVagfXq19dgRdAWrYAtDgDB0KqgbbMGYNn4WhASSbfjRSTdUSIVcC35/C4xQSowiwA4vnoRvAnaPAsA6EljrGilBW2WGAWT"
    "A0BOxqug7e4BIA/jVdB29wA8up9dN+QegHchAAKgC2IQZhDmNJQLMS7EmIpgMo7JOKajWZBhQYYlSRblWZTnthT3ALgxywiAWqVc"
    "krGtiTYATJmuML45Vx9Al1QFfkfPneH2dH0AN6UptIPkrAG09X705Dvvjmb/XzKqAPZNQy9+fDIVJGcLAL3738WQxkp0sQDq3g8X"
    "hDgwZz9vDgBczBICrFkA6PFLCLCuVsIEQPUPAAEV83e4mPuXJy5Wol1S55id4Z3wbmPvFRoVQFuKAAEX6QGrc3xMBtA2tLFOe0js"
    "lhMB0FQEQZKsHi2SQRnPwjPxbLTh0EzsLAA0Jd3qZBqG/RijBffAvepvTVjbL2oKQJMgPQG3gB4Lg+5bO9QupO7VuMbDhl0XALoY"
    "weuOaQIgAAIgAAIgAAIgAAIgAAIgAAIgAAIgAAJYFoCSANQAlKN+upgA+n26uBi7rKeRk9esRQz9ePfkn6+XqEpZrMZ1/Xy9ygEO"
    "Y9dlvdSj/zvAwdIRJkN2JjjckXHq5hCfLntzHO5JyniMlZ5ueZCbpd7PowyFjy3hYZ5q2n6YJ4+znVxzHuisp2seaa6nm77nynMk"
    "SPf8hpjAwNwv4ObJGBJnR5yiHjDVvHG20xNExhVz+wq3cZE1AQieQbyTWBMx/B4QaYRRxGFXLsDYZXzXIr57OsSGfwCvp/P8nU6H"
    "WQAAAABJRU5ErkJggg==";

const char* const kBluePlaceholderPNG =
    "iVBORw0KGgoAAAANSUhEUgAAAGAAAABgCAYAAADimHc4AAADnUlEQVR42u2dv27UQBDG/QZ+hHsEXoAXoHKX1gUvwAOA3FAhpKsQ"
    "FboGShRR0IaOJhLuUCqugjYSBflDksUfWksnODt79np2xv5Gmiq59Xp+uzM7sytvlo2QB09/5Y0WjVaNfmq0btTNXGv/rpV/9zyT"
    "Fv/g4wUYO1Rhi0LK8FsavFO3k4BoGl35aUcjhylstYpl/LLRcxr1YIXNyrHGX9OQo3U91PgbGi+abjjyrcwE7/NpsGm0DFntMOBO"
    "G5hXfQC41BRYovYlWTSQjBb7ADDDFcyYOfo1zQIW1tIU8HZLyjRIGs3pflK7Ib+xoLaTR68u3YuP1+7t59/u9NvtX+2S9u/4X/wG"
    "v1UOoFK39n/4/MI9e3/lTr7euJ8Xd26soA20hTbRtrqcQMs24uM3l+7Dlxs3teAZeJaW7c1Mg+H73MpUgmdqAJGldDUSIz5kRqR0"
    "TVmqwPr9/M5pEfQlVcAWB4BgqFXQt1kD0Gz8VBAySbdjRSTdUSYVcDX5/JCYIBWYRQC8Prl21gR9ngUAjKQYGa20oM8Ss2ByAKjJ"
    "WBX03TwA1GGsCvpuHoBF97PrhswDsC4EQAB0QQzCDMJchjIRYyLGUgSLcSzGsRzNDRluyHBLkpvy3JTnsRTzAHgwSwmAVqVckrKj"
    "iToATFmuUH44Nz2AkFIF/o6RO8Pj6ekB3FemSB0kZw2gb/RjJD96OV/DqwCwbxl69uNWVZCcLQCM7n+ToRSZ6GIBtKMfLghxYM5+"
    "Xh0AuJglBFi1ADDilxBgTWXCBEC1DwABFet3uJgn765MZKIhpXOszvBOeLfYZ4WiAugrESDgojygdY2PxQD6hj62ZQ+J03IiALo2"
    "QVAka2eLZFDGs/BMPBt9OLQSOwsAXUW3tpiGaR9jtqANtNV+a0LbeVFVALoE5Qm4BYxYGHRf7tC6kHZU4zcWDuyaABBiBKsnpgmA"
    "AAiAAAiAAAiAAAiAAAiAAAiAAAiAAAhgWQBqAkgGoI766WICGPbp4ir2tl6KmnzKvYixH++e/PP1ErtSGnfjQj9fn+QCh9j7slb2"
    "o/+7wEHTFSZjTiYYPJFxbOYSn5CzOQbPJBW8xiqdbnmRm6bRz6sMha8t4WWeybT/Mk9eZzu5lrzQOZ2ueaV5Ot0MvVeeM0F65HfE"
    "BAbmYQG3zGKIXx1xiXrAUvPe1c5AEAUz5v4MtzPJmgAE7yDeKayJGH4PiNzDqPy0qxdg7Nq/a+XfPR9jwz9A0ABiDNtH4QAAAABJ"
    "RU5ErkJggg==";

constexpr CGFloat kPlaceholderScale = 2;

Strong<UIImage> decodePlaceholder(const char* base64) {
    Strong<NSData> data = NSData::initWithBase64EncodedString(base64);
    return data ? UIImage::imageWithData(data.get(), kPlaceholderScale) : nullptr;
}

} // namespace

Strong<NSObject> LSHostContext() {
    try {
        return hostContext();
    } catch (const NSException&) {
        return nullptr;
    }
}

Strong<NSString> LSSelfNickname() {
    try {
        Strong<NSObject> contact = selfContact();
        Strong<NSString> nickname = stringForKey(contact.get(), kStoredNicknameKey);
        if (isNonEmpty(nickname.get())) return nickname;
    } catch (const NSException&) {
    }
    return NSString::make("微信用户");
}

Strong<NSString> LSCurrentWxid() {
    try {
        if (Class context = hostClass(kStoredContextClass)) {
            auto name = objc::as<NSString>(sendForObject(context, "currentUserName"));
            if (isNonEmpty(name.get())) return name;
        }
        Strong<NSObject> contact = selfContact();
        if (Strong<NSString> name = stringForKey(contact.get(), kStoredUserNameKey)) return name;
    } catch (const NSException&) {
    }
    return NSString::make("");
}

Strong<NSString> LSCurrentAccountWxid() {
    try {
        Class center = hostClass(kStoredServiceCenterClass);
        Class service = hostClass(kStoredAccountServiceClass);
        if (center && service) {
            Strong<NSObject> shared = sendForObject(center, "defaultCenter");
            Strong<NSObject> accounts = sendForObject(shared.get(), "getService:", service);
            Strong<NSObject> account = sendForObject(accounts.get(), "getCurrentAccount");
            if (Strong<NSString> name = stringForKey(account.get(), kStoredUserNameKey)) return name;
        }
    } catch (const NSException&) {
    }
    return NSString::make("");
}

void LSSelfAvatarImage(LSAvatarCompletion completion) {
    if (s_avatar) {
        if (completion) completion(s_avatar.get());
        return;
    }
    if (Strong<UIImage> cached = UIImage::imageWithContentsOfFile(LSAvatarCacheFilePath())) {
        s_avatar = cached;
        if (completion) completion(cached.get());
    }
    if (s_downloading) {
        if (completion) waitingForDownload().push_back(std::move(completion));
        return;
    }

    Strong<NSString> address = avatarAddress();
    if (!address) {
        // The host fills in the own contact some time after launch.
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kAvatarRecheckDelay * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), [completion] {
                           if (!s_avatar && !s_downloading) LSSelfAvatarImage(completion);
                       });
        return;
    }
    if (s_avatar && s_avatarAddress && s_avatarAddress->isEqualToString(address->view())) return;
    downloadAvatar(address, std::move(completion));
}

Strong<NSString> LSAvatarCacheFilePath() {
    return LSDocumentsPath()->stringByAppendingPathComponent("Lustrine")->stringByAppendingPathComponent(".avatar_cache.jpg");
}

UIWindow* LSKeyWindow() {
    for (const Strong<NSObject>& scene : UIApplication::sharedApplication()->connectedScenes()) {
        auto* windowScene = objc::as<UIWindowScene>(scene.get());
        if (!windowScene) continue;
        for (const Strong<UIWindow>& window : windowScene->windows()) {
            if (window->isKeyWindow()) return window.get();
        }
    }
    return nullptr;
}

UIImage* LSPlaceholderImage(BOOL green) {
    // Kept for the life of the process; callers hold them without retaining.
    static UIImage* const s_green = decodePlaceholder(kGreenPlaceholderPNG).leak();
    static UIImage* const s_blue = decodePlaceholder(kBluePlaceholderPNG).leak();
    return green ? s_green : s_blue;
}

void LSResetSelfAvatarForTesting() {
    s_avatar = nullptr;
    s_avatarAddress = nullptr;
    s_downloading = false;
    waitingForDownload().clear();
}
