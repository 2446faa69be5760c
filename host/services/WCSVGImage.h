#pragma once
// The host's SVG icon loader. Every method is a class method answering a new
// image (nil for a name without an SVG icon):
//   +imageNamed:                              (NSString*)
//   +imageNamed:color:                        (NSString*, UIColor*)
//   +imageNamed:color:alpha:                  (NSString*, UIColor*, CGFloat)
//   +imageNamed:color:alpha:rotate:           (NSString*, UIColor*, CGFloat, CGFloat degrees)
//   +imageNamed:size:color:                   (NSString*, CGSize, UIColor*)
//   +imageNamed:size:color:alpha:rotate:      (NSString*, CGSize, UIColor*, CGFloat, CGFloat)
// A nil colour draws in the label colour; a zero size draws 24 × 24 points.

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

class WCSVGImage : public NSObject {
    OBJC_CLASS(WCSVGImage)
public:
    WCSVGImage() = default;
    static Strong<UIImage> imageNamed(NSStringArg name);
    static Strong<UIImage> imageNamed(NSStringArg name, Arg<UIColor> color);
    static Strong<UIImage> imageNamed(NSStringArg name, CGSize size, Arg<UIColor> color);
};
