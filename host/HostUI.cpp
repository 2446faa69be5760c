/*
 * Makes the plain labels and image views of the host's screens, and turns a timestamp into short
 * text chosen by its age.
 */
#include "host/HostUI.h"

#include "host/data/HostData.h"

#include <cstdio>
#include <ctime>

#include "platform/uikit/UIFont.h"

namespace host {

Strong<UILabel> label(CGFloat fontSize, Arg<UIColor> color, bool bold) {
    Strong<UILabel> l = UIView::make<UILabel>();
    l->setFont(bold ? UIFont::boldSystemFontOfSize(fontSize) : UIFont::systemFontOfSize(fontSize));
    if (color) l->setTextColor(color);
    return l;
}

Strong<UIImageView> imageView(std::string_view imageName, CGRect frame) {
    Strong<UIImageView> v = UIView::make<UIImageView>(frame);
    if (!imageName.empty()) v->setImage(UIImage::imageNamed(imageName));
    return v;
}

} // namespace host

std::string host::shortTime(double seconds) {
    const double age = kHostDataNow - seconds;
    std::time_t t = static_cast<std::time_t>(seconds) + 8 * 3600;   // the host shows China time
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    // The limits are elapsed hours, not calendar days: an age of 8 hours gives a clock time, 10
    // hours gives 昨天, and 33 hours or more a date. A negative age gives a clock time.
    if (age < 9 * 3600) std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
    else if (age < 33 * 3600) std::snprintf(buf, sizeof buf, "昨天");
    else std::snprintf(buf, sizeof buf, "%d月%d日", tm.tm_mon + 1, tm.tm_mday);
    return buf;
}
