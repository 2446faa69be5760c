#pragma once
// UINavigationBarAppearance lives with the other bar appearances.
#include "platform/uikit/UIBarAppearance.h"
