#pragma once
// Everything of the QuartzCore stand-in.

#include "platform/quartzcore/CAAnimation.h"
#include "platform/quartzcore/CABackdropLayer.h"
#include "platform/quartzcore/CADisplayLink.h"
#include "platform/quartzcore/CAEmitterLayer.h"
#include "platform/quartzcore/CAFilter.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/quartzcore/CALayer.h"
#include "platform/quartzcore/CAReplicatorLayer.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/quartzcore/CATextLayer.h"
#include "platform/quartzcore/CATransaction.h"
#include "platform/quartzcore/CATransform3D.h"
#include "platform/quartzcore/CAValue.h"
