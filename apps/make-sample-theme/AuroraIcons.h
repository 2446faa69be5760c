#pragma once
// The sample theme's icons for the host's own image names: the Discover and
// Me rows, the wallet's entry card and function rows (by the host's own
// names) and its service rows (by the names their titles stand for), the
// enterprise entry and the system accounts' avatars. Each is a rounded
// tile in two of the palette's colours with a white mark, drawn at 3x into
// "icons/", light and dark.

#include "apps/make-sample-theme/AuroraPalette.h"
#include "apps/make-sample-theme/ZipPackage.h"

/// Adds every icon for one appearance to `files`.
void AuroraAddHostIcons(PackageFiles& files, const AuroraPalette& palette);
