#pragma once
// Notifications and the default notification centre.
//
// Block observers name a queue: the main operation queue (or any other)
// receives the notification asynchronously as a block on that queue, even
// when the post happens on the main thread; no queue means the block runs
// synchronously on the posting thread. Observers removed before a queued
// delivery runs do not receive it. Target/selector observers are held
// weakly, as current Foundation holds them, and called synchronously on the
// posting thread. The `object` filter compares by identity and does not
// retain the object.

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class NSOperationQueue;

using NSNotificationName = const char*;

inline const char* const UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline const char* const UIApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline const char* const UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline const char* const UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline const char* const UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline const char* const UIApplicationUserDidTakeScreenshotNotification =
    "UIApplicationUserDidTakeScreenshotNotification";
inline const char* const UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline const char* const UIScreenCapturedDidChangeNotification = "UIScreenCapturedDidChangeNotification";

class NSNotification : public NSObject {
    OBJC_CLASS(NSNotification)
public:
    NSNotification() = default;
    static Strong<NSNotification> notificationWithName(NSStringArg name, NSObject* object,
                                                       const NSDictionary* userInfo = nullptr);

    NSString* name() const { return m_name.get(); }
    NSObject* object() const { return m_object.get(); }
    /// Nil when the poster gave none.
    NSDictionary* userInfo() const { return m_userInfo.get(); }

private:
    Strong<NSString> m_name;
    Strong<NSObject> m_object;
    Strong<NSDictionary> m_userInfo;
};

class NSNotificationCenter : public NSObject {
    OBJC_CLASS(NSNotificationCenter)
public:
    using Block = std::function<void(NSNotification*)>;

    NSNotificationCenter() = default;
    static NSNotificationCenter* defaultCenter();

    /// Registers a block for `name` (nil: every name) from `object` (nil: any
    /// sender). Answers the observer token: the centre keeps the block until
    /// the token is passed to removeObserver.
    Strong<NSObject> addObserverForName(NSStringArg name, NSObject* object, NSOperationQueue* queue, Block block);
    /// Registers `observer` (held weakly) to receive `sel` with the
    /// notification (or with no argument when the method takes none).
    void addObserver(NSObject* observer, SEL sel, NSStringArg name, NSObject* object);
    /// Removes every registration of `observer`, or the block of a token.
    void removeObserver(NSObject* observer);
    /// Removes the registrations of `observer` for `name` (nil: all names)
    /// and `object` (nil: all senders).
    void removeObserver(NSObject* observer, NSStringArg name, NSObject* object);

    void postNotification(Arg<NSNotification> notification);
    void postNotificationName(NSStringArg name, NSObject* object, const NSDictionary* userInfo = nullptr);

    /// Registrations in place (tests).
    size_t observerCount() const;

    struct Registration;

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Registration>> m_registrations;
};
