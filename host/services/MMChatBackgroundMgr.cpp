/*
 * Builds the background view of a chat from the wallpaper table and darkens wallpapers in the dark
 * appearance. Each request makes a new view from the table's state at that moment, so a later
 * setWallpaper does not alter views already handed out.
 */
#include "host/services/MMChatBackgroundMgr.h"

#include "host/HostSupport.h"
#include "host/services/WCColorMgr.h"

struct MMChatBackgroundMgrImpl {
    static void MMChatBackgroundMgr_setupClass(Class cls);

static Strong<UIView> ChatBg_viewForUser(MMChatBackgroundMgr* self, SEL, NSString* userName) {
    Strong<UIImageView> view = UIView::make<UIImageView>(CGRectMake(0, 0, 393, 852));
    view->setContentMode(UIViewContentModeScaleAspectFill);
    view->setClipsToBounds(true);
    view->setUserInteractionEnabled(false);
    // The starting frame is only provisional; the view follows its parent's size once it is added.
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view->setBackgroundColor(HostColor("Chat_BG"));
    auto* imageName = userName ? dynamic_cast<NSString*>(self->m_dicWallpapers->objectForKey(userName->view())) : nullptr;
    if (imageName) view->setImage(UIImage::imageNamed(imageName));
    // Must follow setImage, since the mask step skips a view without an image. Sending the
    // selector lets a replaced method take effect.
    objc::send<void>(self, SEL_("addBgMaskToImageView:"), view.get());
    return view;
}

static void ChatBg_addMask(MMChatBackgroundMgr*, SEL, UIImageView* imageView) {
    if (!imageView || !imageView->image()) return;
    // Finding an earlier mask by its tag keeps repeated calls from stacking masks and darkening
    // the picture further.
    UIView* mask = imageView->viewWithTag(kHostChatBgMaskTag);
    if (!mask) {
        Strong<UIView> made = UIView::make(imageView->bounds());
        made->setTag(kHostChatBgMaskTag);
        made->setUserInteractionEnabled(false);
        made->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        imageView->addSubview(made.get());
        mask = made.get();
    }
    // The colour is worked out for the traits in force, so one mask serves both appearances: black
    // at 0.35 in dark, fully transparent in light.
    mask->setBackgroundColor(UIColor::colorWithDynamicProvider([](UITraitCollection* traits) -> Strong<UIColor> {
                                 const bool dark = traits->userInterfaceStyle() == UIUserInterfaceStyleDark;
                                 return UIColor::colorWithWhite(0, dark ? 0.35 : 0);
                             }));
}

};

OBJC_CLASS_IMPL_WITH(MMChatBackgroundMgr, NSObject, MMChatBackgroundMgrImpl) {
    HostAddMethod(cls, "getChatBackgroundViewForUser:", &ChatBg_viewForUser);
    HostAddMethod(cls, "addBgMaskToImageView:", &ChatBg_addMask);
    objc::class_addIvar(cls, "m_dicWallpapers", &MMChatBackgroundMgr::m_dicWallpapers);
}

void MMChatBackgroundMgr::setWallpaper(NSStringArg userName, NSStringArg imageName) {
    // Removing the entry brings the plain Chat_BG background back for views made afterwards.
    if (imageName.isNil()) {
        m_dicWallpapers->removeObjectForKey(userName.view());
        return;
    }
    m_dicWallpapers->setObject(HostStr(imageName.view()), userName.view());
}
