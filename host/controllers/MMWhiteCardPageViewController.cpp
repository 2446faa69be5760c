#include "host/controllers/MMWhiteCardPageViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void WhiteCard_build(MMUIBaseViewController* vc) {
    vc->setTitle("个人信息");
    Strong<UIView> card = UIView::make(CGRectMake(0, 100, viewWidth(vc), 220));
    card->setBackgroundColor(UIColor::whiteColor());
    vc->view()->addSubview(card.get());
}
OBJC_CLASS_IMPL(MMWhiteCardPageViewController, MMPageViewController) {
    pageBuilders()[cls] = &WhiteCard_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMWhiteCardPageViewController>);
}
