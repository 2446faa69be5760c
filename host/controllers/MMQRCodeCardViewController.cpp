/*
 * Builds a page with a card in the middle and a button of its own in place of the hidden
 * navigation bar. The builder makes the views with provisional places, and the layout step, run
 * after the inherited one, puts button and card where the view's size and safe area ask for them.
 */
#include "host/controllers/MMQRCodeCardViewController.h"

#include "host/controllers/HostPages.h"
#include "host/services/HostServices.h"
#include "host/services/WCSVGImage.h"

using namespace host;

struct MMQRCodeCardViewControllerImpl {
    static void MMQRCodeCardViewController_setupClass(Class cls);

static void QRCard_build(MMUIBaseViewController* vc) {
    auto* self = page<MMQRCodeCardViewController>(vc);
    self->setTitle("我的二维码");
    self->setNavigationBarHidden(true);
    // The width leaves 32 points on each side, so a view 393 wide gets a card of 329. The y of 200
    // lasts only until the layout step centres the card.
    self->m_cardView = UIView::make(CGRectMake(32, 200, viewWidth(self) - 64, 420));
    self->m_cardView->setBackgroundColor(HostColor("BG_2"));
    self->m_cardView->layer()->setCornerRadius(8);
    self->view()->addSubview(self->m_cardView.get());
    Strong<UILabel> name = host::label(18, HostColor("FG_0"), true);
    MMContactMgr* mgr = HostContactMgr();
    WCContact* me = mgr ? mgr->selfContact() : nullptr;
    name->setText(me ? me->nickName() : nullptr);
    name->setFrame(CGRectMake(24, 24, 240, 24));
    self->m_cardView->addSubview(name.get());
    // The code itself: a square of dark modules on the card.
    Strong<UIView> code = UIView::make(CGRectMake(54, 90, 222, 222));
    // The square's place in the card is fixed: on a card 329 wide it leaves 54 points on the left
    // and 53 on the right.
    code->setBackgroundColor(HostColor("FG_0"));
    self->m_cardView->addSubview(code.get());
    self->m_closeButton = UIButton::buttonWithType(MMBarButton::class_(), UIButtonTypeCustom);
    self->m_closeButton->setImage(WCSVGImage::imageNamed("icons_outlined_back", CGSizeMake(24, 24), HostColor("FG_0")),
                                  UIControlStateNormal);
    // The button is added to the page and not to the card, so it does not move when the card is
    // centred.
    self->view()->addSubview(self->m_closeButton.get());
}
static void QRCard_layout(MMQRCodeCardViewController* self) {
    if (self->m_closeButton) self->m_closeButton->setFrame(CGRectMake(8, self->view()->safeAreaInsets().top, 44, 44));
    // Setting the centre moves the card but keeps the size it was built with.
    if (self->m_cardView) self->m_cardView->setCenter(CGPointMake(viewWidth(self) / 2, self->view()->bounds().size.height / 2));
}
};

OBJC_CLASS_IMPL_WITH(MMQRCodeCardViewController, MMUIBaseViewController, MMQRCodeCardViewControllerImpl) {
    pageBuilders()[cls] = &QRCard_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMQRCodeCardViewController, &QRCard_layout>);
}
