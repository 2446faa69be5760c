#pragma once
// The native widget card: draws the element list that a widget script makes
// (LSWidgetEngine) as views and layers, resolves colour strings and image
// sources.
//
// Elements whose geometry is not usable (a position or size that is not a
// number, is infinite or beyond ±10,000 points, a negative size) are skipped;
// font sizes, line and border widths and corner radii are held to sensible
// ranges, so no script value becomes absurd view geometry.

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"

#include <string>

/// Largest magnitude a position or size of an element may have.
inline constexpr double kLSWidgetMaxCoordinate = 10000;
/// Images downloaded for scripts: at most this many bytes, in at most this many seconds.
inline constexpr int64_t kLSWidgetImageMaxBytes = 10 * 1024 * 1024;
inline constexpr double kLSWidgetImageTimeout = 15;

class LSWidgetCanvasView : public UIView {
    OBJC_CLASS(LSWidgetCanvasView)
public:
    LSWidgetCanvasView() = default;

    /// Clears the canvas and draws what the script makes on a card of that size.
    void renderWithScript(NSStringArg script, double width, double height);
    /// Clears the canvas and draws the elements.
    void renderElements(Arg<const NSArray> elements);
    /// How many elements the last render drew (skipped ones not counted).
    size_t drawnCount() const { return m_drawn; }

private:
    friend struct LSWidgetCanvasViewImpl;

    size_t m_drawn = 0;
};

/// The colour of a colour string: a name of the colour table, else hex
/// digits with an optional "#" (RRGGBBAA or RRGGBB); clear for empty, the
/// label colour for any other length. Never nil.
Strong<UIColor> LSWidgetColorFromString(NSStringArg text);

/// The image of a source: an http(s) address (from the file cache, else nil
/// while a download starts), an absolute path, or a path under the widget
/// root. Decoded images are kept in a memory cache of 30 entries.
Strong<UIImage> LSWidgetImageForSource(NSStringArg source);
/// The cache file of an address: "LSWidgetImg/<SHA-256 hex>.img" in the temporary folder.
Strong<NSString> LSWidgetImageCacheFile(NSStringArg source);
/// Downloads under way (tests wait for them).
size_t LSWidgetImageDownloadsInFlight();
/// Empties the memory cache (tests).
void LSWidgetClearImageMemoryCache();
