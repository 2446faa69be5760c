#pragma once
// The fixed tables of the cell and item icon hooks, and the marks they leave
// on the host's icon image views.

#include <functional>
#include <map>
#include <string>

/// On a settings-style cell's icon image view: the theme icon (always
/// original) that the cell's wallet row put there. While it is set and the
/// page background feature is on, the host's own setImage: shows it instead,
/// as long as the cell's title is still the row's.
extern const char lsThemedIconKey;
/// Beside the mark: the row title it was made for.
extern const char lsThemedIconTitleKey;
/// Beside the mark: the image the host last set, shown again when the mark
/// is taken off.
extern const char lsHostIconKey;

/// Row title → host image name of the wallet and service rows (30 titles).
const std::map<std::string, std::string, std::less<>>& LSWalletRowIcons();
/// Label text → host image name of the enterprise entries (3 entries).
const std::map<std::string, std::string, std::less<>>& LSEnterpriseItemIcons();
/// Account name → host image name of the system accounts' avatars (13 accounts).
const std::map<std::string, std::string, std::less<>>& LSSystemAccountIcons();
