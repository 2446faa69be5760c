#pragma once
// Chat wallpapers. A service of MMServiceCenter.
//   getChatBackgroundViewForUser:  (NSString* userName) → Strong<UIView>: an image
//       view showing the wallpaper chosen for that chat (no image, in the chat
//       background colour, when none was chosen)
//   addBgMaskToImageView:          (UIImageView*) → void: darkens a wallpaper in the
//       dark appearance with a mask view tagged kHostChatBgMaskTag

#include "platform/foundation/NSDictionary.h"
#include "platform/uikit/UIImageView.h"

inline constexpr NSInteger kHostChatBgMaskTag = 7301;

class MMChatBackgroundMgr : public NSObject {
    OBJC_CLASS(MMChatBackgroundMgr)
public:
    MMChatBackgroundMgr() = default;
    Strong<UIView> chatBackgroundViewForUser(NSStringArg userName) {
        return objc::send<Strong<UIView>>(this, SEL_("getChatBackgroundViewForUser:"), NSString::make(userName.view()));
    }
    /// Chooses a wallpaper (a host image name) for a chat; nil clears it.
    void setWallpaper(NSStringArg userName, NSStringArg imageName);

private:
    friend struct MMChatBackgroundMgrImpl;

    /// user name -> host image name of the chosen wallpaper
    Strong<NSMutableDictionary> m_dicWallpapers = NSMutableDictionary::dictionary();
};
