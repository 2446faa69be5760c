#pragma once
// Everything in platform/uikit/.

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIBezierPath.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGeometry.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIText.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewAnimation.h"
#include "platform/uikit/UIWindow.h"
