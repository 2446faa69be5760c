#pragma once
// The host's WeUI colour table, which the theme's and the user's colours are
// merged into.

#include "platform/foundation/NSDictionary.h"

/// The host's colour table (the `colorDic` of the shared `WCColorMgr`), or nil
/// when the host has no colour manager, no shared one, or no table. Never
/// raises: a host whose manager answers otherwise keeps its own colours.
Strong<NSMutableDictionary> LSHostColourTable();
