#include "host/views/HostMenus.h"

#include "host/services/WCSVGImage.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>

using namespace host;

namespace {

constexpr CGFloat kMenuItemWidth = 56, kMenuItemHeight = 64, kMenuInset = 6;
constexpr CGFloat kPlusItemWidth = 160, kPlusItemHeight = 52;

Strong<NSDictionary> itemOf(const HostMenuEntry& entry) {
    Strong<NSMutableDictionary> item = NSMutableDictionary::dictionary();
    item->setObject(HostStr(entry.title), "title");
    item->setObject(HostStr(entry.icon), "icon");
    return item;
}

} // namespace

// --- the long-press menu

struct MMMenuViewImpl {
    static void MMMenuView_setupClass(Class cls);
    static void build(MMMenuView* self) {
        self->setBackgroundColor(HostLightDark("#4C4C4C", "#2C2C2C"));
        self->layer()->setCornerRadius(8);
        self->setClipsToBounds(true);
    }
    static void layout(MMMenuView* self) {
        CGFloat x = kMenuInset;
        for (const auto& item : self->m_items) {
            item->setFrame(CGRectMake(x, 0, kMenuItemWidth, kMenuItemHeight));
            x += kMenuItemWidth;
        }
    }
};
OBJC_CLASS_IMPL_WITH(MMMenuView, UIView, MMMenuViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMMenuView, &MMMenuViewImpl::build>);
    override_(cls, "layoutSubviews", &afterSuper<MMMenuView, &MMMenuViewImpl::layout>);
}
void MMMenuView::setEntries(const std::vector<HostMenuEntry>& entries) {
    for (const auto& item : m_items) item->removeFromSuperview();
    m_items.clear();
    CGFloat x = kMenuInset;
    for (const HostMenuEntry& entry : entries) {
        Strong<MMMenuItemView> item = UIView::make<MMMenuItemView>(CGRectMake(x, 0, kMenuItemWidth, kMenuItemHeight));
        addSubview(item.get());
        Strong<NSDictionary> described = itemOf(entry);
        objc::send<void>(item.get(), SEL_("updateWithItem:"), described.get());
        m_items.push_back(item);
        x += kMenuItemWidth;
    }
    setNeedsLayout();
}
CGSize MMMenuView::fittingSize() const { return CGSizeMake(2 * kMenuInset + kMenuItemWidth * CGFloat(m_items.size()), kMenuItemHeight); }

// --- the "+" menu

struct MMPlusMenuViewImpl {
    static void MMPlusMenuView_setupClass(Class cls);
    static void build(MMPlusMenuView* self) {
        self->setBackgroundColor(HostLightDark("#FFFFFF", "#2C2C2C"));
        self->layer()->setCornerRadius(8);
        self->setClipsToBounds(true);
    }
    static void layout(MMPlusMenuView* self) {
        CGFloat y = 0;
        for (const auto& item : self->m_items) {
            item->setFrame(CGRectMake(0, y, width(self), kPlusItemHeight));
            y += kPlusItemHeight;
        }
    }
    // The icons are drawn for one appearance.
    static void traits(MMPlusMenuView* self, UITraitCollection*) {
        for (size_t i = 0; i < self->m_items.size() && i < HostPlusMenuEntries().size(); ++i) dress(self->m_items[i].get(), HostPlusMenuEntries()[i]);
    }
    static void dress(MMPlusMenuItemButton* button, const HostMenuEntry& entry) {
        button->setImage(WCSVGImage::imageNamed(entry.icon, CGSizeMake(24, 24), HostColor("FG_0")), UIControlStateNormal);
        button->setTitleColor(HostColor("FG_0"), UIControlStateNormal);
        button->setTitleColor(HostColor("FG_1"), UIControlStateHighlighted);
    }
};
OBJC_CLASS_IMPL_WITH(MMPlusMenuView, UIView, MMPlusMenuViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMPlusMenuView, &MMPlusMenuViewImpl::build>);
    override_(cls, "layoutSubviews", &afterSuper<MMPlusMenuView, &MMPlusMenuViewImpl::layout>);
    override_(cls, "traitCollectionDidChange:", &host::afterSuperTraits<MMPlusMenuView, &MMPlusMenuViewImpl::traits>);
}
void MMPlusMenuView::setEntries(const std::vector<HostMenuEntry>& entries) {
    for (const auto& item : m_items) item->removeFromSuperview();
    m_items.clear();
    CGFloat y = 0;
    for (const HostMenuEntry& entry : entries) {
        Strong<MMPlusMenuItemButton> button = UIButton::buttonWithTypeOf<MMPlusMenuItemButton>(UIButtonTypeCustom);
        button->setFrame(CGRectMake(0, y, kPlusItemWidth, kPlusItemHeight));
        button->setTitle(HostStr(entry.title), UIControlStateNormal);
        if (UILabel* title = button->titleLabel()) title->setFont(UIFont::systemFontOfSize(16));
        MMPlusMenuViewImpl::dress(button.get(), entry);
        addSubview(button.get());
        m_items.push_back(button);
        y += kPlusItemHeight;
    }
    setNeedsLayout();
}
CGSize MMPlusMenuView::fittingSize() const { return CGSizeMake(kPlusItemWidth, kPlusItemHeight * CGFloat(m_items.size())); }

// --- presentation

struct MMMenuPresentationImpl {
    static void MMMenuPresentationViewController_setupClass(Class cls);
    static void viewDidLoad(MMMenuPresentationViewController* self) {
        UIView* root = self->view();
        root->setBackgroundColor(UIColor::clearColor());
        root->addGestureRecognizer(UITapGestureRecognizer::initWithTarget(self, SEL_("onBackgroundTapped:")));
        if (self->m_menuView) root->addSubview(self->m_menuView.get());
    }
    static void viewDidLayoutSubviews(MMMenuPresentationViewController* self) {
        if (!self->m_menuView) return;
        UIView* root = self->view();
        UIWindow* window = root->window();
        const CGRect frame = window ? root->convertRectFromView(self->m_menuFrame, window) : self->m_menuFrame;
        self->m_menuView->setFrame(frame);
    }
    static void onBackgroundTapped(MMMenuPresentationViewController* self, SEL, NSObject*) {
        self->dismissViewControllerAnimated(false);
    }
};
OBJC_CLASS_IMPL_WITH(MMMenuPresentationViewController, UIViewController, MMMenuPresentationImpl) {
    override_(cls, "viewDidLoad", &afterSuper<MMMenuPresentationViewController, &MMMenuPresentationImpl::viewDidLoad>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMMenuPresentationViewController, &MMMenuPresentationImpl::viewDidLayoutSubviews>);
    HostAddMethod(cls, "onBackgroundTapped:", &MMMenuPresentationImpl::onBackgroundTapped);
}

bool HostPresentMenu(UIViewController* presenter, Strong<UIView> menu, CGRect frame) {
    if (!presenter || !menu) return false;
    UIViewController* root = presenter;
    while (root->parentViewController()) root = root->parentViewController();
    if (root->presentedViewController()) return false;
    Strong<MMMenuPresentationViewController> holder = UIViewController::create<MMMenuPresentationViewController>();
    holder->m_menuView = std::move(menu);
    holder->m_menuFrame = frame;
    holder->setModalPresentationStyle(UIModalPresentationOverFullScreen);
    presenter->presentViewController(holder.get(), false);
    return root->presentedViewController() == holder.get();
}

const std::vector<HostMenuEntry>& HostPlusMenuEntries() {
    static const std::vector<HostMenuEntry> s_entries = {
        {"发起群聊", "icons_outlined_chats"},
        {"添加朋友", "icons_outlined_contacts"},
        {"扫一扫", "icons_outlined_scan"},
        {"收付款", "icons_outlined_wallet"},
    };
    return s_entries;
}

const std::vector<HostMenuEntry>& HostMessageMenuEntries() {
    static const std::vector<HostMenuEntry> s_entries = {
        {"转发", "icons_outlined_chats"},
        {"收藏", "icons_outlined_star"},
        {"提醒", "icons_outlined_mute"},
        {"搜一搜", "icons_outlined_search"},
        {"多选", "icons_outlined_more"},
    };
    return s_entries;
}

bool HostShowPlusMenu(UIViewController* page) {
    if (!page || !page->viewIfLoaded()) return false;
    Strong<MMPlusMenuView> menu = UIView::make<MMPlusMenuView>();
    menu->setEntries(HostPlusMenuEntries());
    const CGSize size = menu->fittingSize();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat top = UIScreen::mainScreen()->safeAreaInsets().top + 44 + 4;
    menu->setFrame(CGRectMake(screen.size.width - size.width - 8, top, size.width, size.height));
    return HostPresentMenu(page, menu, menu->frame());
}

bool HostShowMessageMenu(UIViewController* chat, UIView* messageView) {
    if (!chat || !messageView || !messageView->window()) return false;
    Strong<MMMenuView> menu = UIView::make<MMMenuView>();
    menu->setEntries(HostMessageMenuEntries());
    const CGSize size = menu->fittingSize();
    const CGRect anchor = messageView->superview()->convertRectToView(messageView->frame(), messageView->window());
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // Above the message, or below it when there is no room above.
    const CGFloat safeTop = UIScreen::mainScreen()->safeAreaInsets().top + 44;
    CGFloat y = anchor.origin.y - size.height - 8;
    if (y < safeTop) y = anchor.origin.y + anchor.size.height + 8;
    const CGFloat x = std::clamp(anchor.origin.x + (anchor.size.width - size.width) / 2, CGFloat(8), screen.size.width - size.width - 8);
    return HostPresentMenu(chat, menu, CGRectMake(x, y, size.width, size.height));
}

UIView* HostVisibleMenu(UIViewController* presenter) {
    if (!presenter) return nullptr;
    UIViewController* root = presenter;
    while (root->parentViewController()) root = root->parentViewController();
    auto* holder = objc::as<MMMenuPresentationViewController>(root->presentedViewController());
    return holder ? holder->menuView() : nullptr;
}
