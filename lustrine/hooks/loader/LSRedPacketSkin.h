#pragma once
// The theme's skin of the red-packet cover: its picture in the cover's
// card, the card's other pictures blanked, the sender-name and greeting
// labels in the theme's colours. Main thread only.

class UIImage;
class UIView;

/// One skin pass over the cover view `view` with the theme's `cover`.
void LSSkinRedPacketCover(UIView* view, UIImage* cover);
/// Skins now, and again 0.5 s and 1 s later on the main queue (the host
/// lays the cover out while it opens), holding the view weakly and the
/// picture strongly.
void LSScheduleRedPacketCoverSkin(UIView* view, UIImage* cover);
