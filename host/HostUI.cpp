#include "host/HostUI.h"

#include "platform/uikit/UIFont.h"

namespace host {

Strong<UILabel> label(CGFloat fontSize, UIColor* color, bool bold) {
    Strong<UILabel> l = UIView::make<UILabel>();
    l->setFont(bold ? UIFont::boldSystemFontOfSize(fontSize).get() : UIFont::systemFontOfSize(fontSize).get());
    if (color) l->setTextColor(color);
    return l;
}

Strong<UIImageView> imageView(std::string_view imageName, CGRect frame) {
    Strong<UIImageView> v = UIView::make<UIImageView>(frame);
    if (!imageName.empty()) v->setImage(UIImage::imageNamed(imageName).get());
    return v;
}

} // namespace host
