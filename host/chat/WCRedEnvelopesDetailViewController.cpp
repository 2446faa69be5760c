/*
 * Shows an opened red packet as a page and finds the packet to open in a chat. HostOpenRedPacket
 * goes through the chat's messages, tells the chat that the cover was tapped, then makes the page
 * for the first red packet and pushes it. The message has to be stored before the view loads,
 * because viewDidLoad reads it once to fill the head; layout only places the two views.
 */
#include "host/chat/WCRedEnvelopesDetailViewController.h"

#include "host/chat/ChatControllers.h"
#include "host/services/HostModel.h"

#include "platform/uikit/UINavigationController.h"

using namespace host;

struct WCRedEnvelopesDetailImpl {
    static void WCRedEnvelopesDetailViewController_setupClass(Class cls);
    static void viewDidLoad(WCRedEnvelopesDetailViewController* self) {
        UIView* root = self->view();
        root->setBackgroundColor(HostColor("BG_2"));
        self->setTitle("红包详情");
        self->m_layoutView = addTo(root, UIView::make<WCRedEnvelopesLayoutView>());
        self->m_tipsView = addTo(root, UIView::make<WCTipsButtonContainerView>());
        self->m_tipsView->addTipButton("已存入零钱");
        self->m_tipsView->addTipButton("回复到聊天");
        WCMessageWrap* m = self->m_message.get();
        // Both texts have a fallback: without a message or a sender contact the title reads
        // "我的红包", and an empty greeting gives way to the fixed wish.
        WCContact* writer = m ? m->m_oSenderContact.get() : nullptr;
        const std::string who = writer ? HostText(writer->displayName()) : std::string("我");
        const std::string greeting = m && !HostIsEmpty(m->m_nsContent) ? HostText(m->m_nsContent) : std::string("恭喜发财，大吉大利");
        self->m_layoutView->setSender(HostStr(who + "的红包"), HostStr(greeting), "8.88元");
    }
    static void viewDidLayoutSubviews(WCRedEnvelopesDetailViewController* self) {
        UIView* root = self->view();
        const CGFloat w = width(root), top = root->safeAreaInsets().top;
        // With a top inset of 91 the head covers 91 to 241 and the tips row 253 to 301, 12 points
        // below it.
        self->m_layoutView->setFrame(CGRectMake(0, top, w, kRedEnvelopeHeadHeight));
        self->m_tipsView->setFrame(CGRectMake(0, top + kRedEnvelopeHeadHeight + 12, w, kRedEnvelopeTipsHeight));
    }
};
OBJC_CLASS_IMPL_WITH(WCRedEnvelopesDetailViewController, MMUIBaseViewController, WCRedEnvelopesDetailImpl) {
    override_(cls, "viewDidLoad", &afterSuper<WCRedEnvelopesDetailViewController, &WCRedEnvelopesDetailImpl::viewDidLoad>);
    override_(cls, "viewDidLayoutSubviews",
              &afterSuper<WCRedEnvelopesDetailViewController, &WCRedEnvelopesDetailImpl::viewDidLayoutSubviews>);
}

Strong<WCRedEnvelopesDetailViewController> WCRedEnvelopesDetailViewController::makeForMessage(WCMessageWrap* message) {
    Strong<WCRedEnvelopesDetailViewController> page = UIViewController::create<WCRedEnvelopesDetailViewController>();
    page->m_message = message;
    return page;
}

bool HostOpenRedPacket(WCChatContentViewController* chat) {
    if (!chat || !chat->messageNodes() || !chat->navigationController()) return false;
    for (NSUInteger s = 0; s < chat->messageNodes()->count(); ++s) {
        auto* m = dynamic_cast<WCMessageWrap*>(chat->messageNodes()->objectAtIndex(s));
        if (!m || m->m_uiAppMsgKind != WCAppMessageRedEnvelope) continue;
        // Sent before the push, so the chat handles the tap before the page covers it.
        objc::send<void>(chat, SEL_("onRedEnvelopeCoverTapped:"), static_cast<NSObject*>(nullptr));
        Strong<WCRedEnvelopesDetailViewController> page = WCRedEnvelopesDetailViewController::makeForMessage(m);
        // The packet's page goes over the chat, as the host's does once the
        // packet is opened; back leads to the chat again.
        chat->navigationController()->pushViewController(page.get(), false);
        return true;
    }
    return false;
}
