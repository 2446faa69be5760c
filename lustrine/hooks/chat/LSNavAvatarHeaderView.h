#pragma once
// The avatar header in the host's navigation bar: the avatar, the nickname,
// an online dot with its text and a group's member count. On the session
// list it shows the user's own avatar (tag 91900); a tap on the avatar opens
// the grid of avatar materials and stores the one chosen.
//
// Main thread, except the downloads behind updateAvatarFromURL:, which hold
// the header weakly and apply their picture on the main queue.

#include "platform/foundation/NSCache.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIViewController.h"

class LSNavAvatarHeaderView : public UIView {
    OBJC_CLASS(LSNavAvatarHeaderView)
public:
    LSNavAvatarHeaderView() = default;

    void configure(UIImage* image, NSStringArg nickname, bool isGroup, NSStringArg memberCount);
    void updateAvatarFromURL(NSStringArg address) {
        Strong<NSString> text = address.isNil() ? nullptr : NSStr(address.view());
        objc::send<void>(this, SEL_("updateAvatarFromURL:"), text.get());
    }
    void refreshLayout() { objc::send<void>(this, SEL_("refreshLayout")); }

    UIImageView* avatarIV() const { return m_avatarIV.get(); }
    UILabel* nickLabel() const { return m_nickLabel.get(); }
    UIView* dotView() const { return m_dotView.get(); }
    UILabel* onlineLabel() const { return m_onlineLabel.get(); }
    UILabel* countLabel() const { return m_countLabel.get(); }
    bool isSelf() const { return m_isSelf; }
    NSString* currentURL() const { return m_currentURL.get(); }
    NSString* wxid() const { return m_wxid.get(); }

private:
    friend struct LSNavAvatarHeaderViewImpl;

    Strong<UIImageView> m_avatarIV;
    Strong<UILabel> m_nickLabel, m_onlineLabel, m_countLabel;
    Strong<UIView> m_dotView;
    bool m_isSelf = false;
    Strong<NSString> m_currentURL;
    Strong<NSString> m_wxid;
};

/// The cache of remote avatar pictures by address (at most 32), shared by
/// every header.
NSCache* LSRemoteAvatarCache();
/// The controller the header presents from: the top of the key window's.
UIViewController* LSNavAvatarTopController();
