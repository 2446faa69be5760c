#pragma once
// Everything of the CoreGraphics and ImageIO stand-in that callers outside
// platform/ may use. CGCairo.h is the extra bridge for code inside platform/.

#include "platform/coregraphics/CGColor.h"
#include "platform/coregraphics/CGContext.h"
#include "platform/coregraphics/CGGeometry.h"
#include "platform/coregraphics/CGGradient.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/CGPath.h"
#include "platform/coregraphics/CGSVG.h"
#include "platform/coregraphics/ImageIO.h"
