#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The Discover tab: rows of entries, each with its coloured glyph.
HOST_PAGE(MMDiscoverViewController, MMUIBaseViewController) };
