#pragma once
// What every file of hook bodies needs: the runtime with its typed original
// slots, and the UIKit and QuartzCore types that hooked methods take. Hook
// bodies reach host classes only through these platform types and `id`.

#include "platform/coregraphics/CGColor.h"
#include "platform/coregraphics/CGGeometry.h"
#include "platform/objc/Runtime.h"
#include "platform/quartzcore/CALayer.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIGeometry.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"
