#pragma once
// The one queue on which the JSON files of installed themes' folders
// ("info.json", "theme_config.json") are read, compared and rewritten.
//
// Installation, the colour sync of the theme list and the configuration sync
// all rewrite the same two files from background queues of the URL loading
// system. Each of them reads a file, merges and writes it back, so two of
// them running at once could lose one another's change; running every such
// read-modify-write on this serial queue keeps them whole.

#include "platform/foundation/Dispatch.h"

/// A serial queue, made on first use and kept for the process.
OS_dispatch_queue* LSThemeFolderQueue();
