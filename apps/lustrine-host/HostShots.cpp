/*
 * Renders single screens to PNG files and writes the HTML page that shows them side by side. The
 * two functions do not call each other: the caller renders first and passes the resulting file
 * names in a HostShotSet, where an empty name stands for a picture that was not made. Both report
 * failure through `fail`.
 */
#include "apps/lustrine-host/HostShots.h"

#include "host/launcher/HostScreens.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/render/Renderer.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// One pass over the bytes, so an ampersand it adds is not escaped again: "a<b" becomes "a&lt;b".
// UTF-8 text passes unchanged. Single quotes are not escaped, so attributes built from the result
// need double quotes.
std::string escapeHTML(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The name is used for both link and picture as given, so a relative one is resolved from the
// folder of the index.
std::string imageCell(const std::string& file, const std::string& alt) {
    if (file.empty()) return "<td class=\"none\">not rendered</td>";
    return "<td><a href=\"" + escapeHTML(file) + "\"><img src=\"" + escapeHTML(file) + "\" alt=\"" +
           escapeHTML(alt) + "\"></a></td>";
}

} // namespace

bool HostRenderScreen(const std::string& screen, HostAppearance appearance, const std::string& file, double scale,
                      std::string* error) {
    // The appearance first, then the screen: it appears in the appearance it
    // is shown in, as it does when a person opens it.
    std::string reason;
    HostSetAppearance(appearance);
    if (!HostShowScreen(screen, &reason)) return fail(error, reason);
    // What the screen scheduled when it appeared (a second pass over its
    // bars, the end of an animation) is part of how it looks.
    HostRunUntilSettled();

    UIWindow* window = HostKeyWindow();
    if (!window) return fail(error, "the host has no key window");
    // Draws the key window's layer alone; content in other windows is not in the picture.
    CGImageRef image = LSRenderLayer(window->layer(), scale);
    if (!image) return fail(error, "the key window rendered to nothing");
    std::vector<uint8_t> png = CGImageCreatePNGData(image);
    // Checked before the file is opened, so a failed encoding does not truncate an earlier picture
    // of that name.
    if (png.empty()) return fail(error, "could not encode " + screen + " as PNG");

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) return fail(error, "could not write " + file);
    return true;
}

bool HostWriteShotIndex(const HostShotSet& set, const std::string& file, std::string* error) {
    // The page is put together in memory, and the file is opened only when it is complete.
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<title>Lustrine host screens</title>\n<style>\n"
         << "body { font-family: sans-serif; margin: 24px; background: #f2f2f2; color: #191919; }\n"
         << "table { border-collapse: collapse; }\n"
         << "th, td { padding: 8px 16px; vertical-align: top; text-align: left; }\n"
         << "td img { width: 320px; border: 1px solid #ccc; background: #fff; }\n"
         << "td.none, tr.pending td { color: #888; }\n"
         << "</style>\n</head>\n<body>\n<h1>Lustrine host screens</h1>\n"
         << "<p>Rendered at scale " << set.scale << ". Each picture links to the full-size PNG.</p>\n"
         << "<table>\n<tr><th>screen</th><th>light</th><th>dark</th></tr>\n";
    for (const HostShotRow& row : set.rows) {
        std::string heading = "<th>" + escapeHTML(row.title) + "<br><code>" + escapeHTML(row.name) + "</code></th>";
        // A pending row fills both picture columns with one note, whatever file names it carries.
        if (row.pending) {
            html << "<tr class=\"pending\">" << heading << "<td colspan=\"2\">not available in this build yet</td></tr>\n";
            continue;
        }
        html << "<tr>" << heading << imageCell(row.lightFile, row.title + " (light)")
             << imageCell(row.darkFile, row.title + " (dark)") << "</tr>\n";
    }
    html << "</table>\n</body>\n</html>\n";

    std::ofstream out(file, std::ios::trunc);
    out << html.str();
    // Closed before the check, so that an error while flushing is reported too.
    out.close();
    if (!out) return fail(error, "could not write " + file);
    return true;
}
