#pragma once
// The host's theme manager: icons and images by name, from the app's image
// catalogue and its SVG icons. A service of MMServiceCenter. Instance methods,
// each answering a new image or nil:
//   imageNamed:                                        (NSString*)
//   imageNamed:warnIfNotFound:                         (NSString*, BOOL)
//   imageNamed:Alpha:Suffix:                           (NSString*, CGFloat, NSString*)
//   svgImageNamed:size:color:alpha:angle:ignoreNotFound: (NSString*, CGSize, UIColor*, CGFloat, CGFloat, BOOL)

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

class MMThemeManager : public NSObject {
    OBJC_CLASS(MMThemeManager)
public:
    MMThemeManager() = default;
    /// The centre's instance.
    static MMThemeManager* shared();

    Strong<UIImage> imageNamed(NSStringArg name) const;
    Strong<UIImage> svgImageNamed(NSStringArg name, CGSize size, UIColor* color) const;
    /// The names asked for that had no image ("m_missingNames").
    NSMutableArray* missingNames() const { return m_missingNames.get(); }

private:
    friend struct MMThemeManagerImpl;

    /// Names asked for that had no image (the host warns about them once).
    Strong<NSMutableArray> m_missingNames = NSMutableArray::array();
};
