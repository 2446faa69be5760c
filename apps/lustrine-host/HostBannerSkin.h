#pragma once
// The runner's sample banner skin: a picture of its own drawing that it puts
// among the user's banner assets of the container, so that the banner-skin
// shot shows the extension's skin on the in-app banner.

#include <string>

/// The skin's file name in the banner assets folder.
inline constexpr const char* kHostBannerSkinFile = "aurora_banner.png";

/// Writes the skin into Documents/Lustrine/Beautify/BannerAssets of the
/// container at `containerRoot`, unless a file of that name is there already.
/// Answers false with the reason when the file cannot be written.
bool HostProvideBannerSkin(const std::string& containerRoot, std::string* error);
