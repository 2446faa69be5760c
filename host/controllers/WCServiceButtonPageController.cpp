#include "host/controllers/WCServiceButtonPageController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void ButtonPage_build(MMUIBaseViewController* vc) {
    vc->setTitle("收付款");
    const char* titles[] = {"二维码收款", "群收款", "面对面红包", "转账到银行卡"};
    for (int i = 0; i < 4; ++i) {
        Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
        b->setTitle(titles[i], UIControlStateNormal);
        b->setImage(UIImage::imageNamed("wcpay_records").get(), UIControlStateNormal);
        b->setBackgroundColor(HostColor("BG_2").get());
        b->setFrame(CGRectMake(16, 120 + i * 72, 361, 60));
        vc->view()->addSubview(b.get());
    }
}
OBJC_CLASS_IMPL(WCServiceButtonPageController, MMUIBaseViewController) {
    pageBuilders()[cls] = &ButtonPage_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCServiceButtonPageController>);
}
