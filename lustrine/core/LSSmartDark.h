#pragma once
// Smart dark: in the dark appearance a theme that ships only light pictures
// has them darkened instead of shown at full brightness. The user chooses,
// per area of the screen, whether that happens and how strongly; the
// resource store decides when to ask (dark appearance, light resource only)
// and caches the results under the resource and the strength.

#include "platform/foundation/Foundation.h"

class UIImage;

/// Areas of the screen that smart dark tells apart.
enum : NSInteger {
    kLSSmartDarkNone = 0,
    kLSSmartDarkBubbles = 1,
    kLSSmartDarkBackgrounds = 2,
    kLSSmartDarkTopBars = 3,
    kLSSmartDarkBottomBars = 4,
};

/// The area of a picture, from its alias or file name (case-sensitive
/// prefixes); kLSSmartDarkNone for an empty name or any other picture.
NSInteger LSSmartDarkCategoryForName(NSStringArg name);

/// The darkening strength in percent for an area, read from the settings at
/// each call: 0 (do not darken) when smart dark is off, the area is switched
/// off, or the category is none.
NSInteger LSSmartDarkIntensityForCategory(NSInteger category);

/// The picture with black of `intensity` percent (held to 0...100) laid over
/// its own pixels only, so transparent parts stay transparent. Same size and
/// scale; every frame of an animated picture is darkened. The picture itself
/// when it has no area or cannot be drawn; nil only for nil.
Strong<UIImage> LSDarkenImage(UIImage* image, NSInteger intensity);
