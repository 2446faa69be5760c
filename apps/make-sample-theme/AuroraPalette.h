#pragma once
// The colours of the sample theme. The light appearance is a dusk sky in
// periwinkle, lavender and peach with pale mint and lilac ribbons; the dark
// appearance is a night sky in deep navy with green, teal and violet ribbons.
// Images and the configuration file both take their colours from here, so a
// bubble's text colour always belongs to the bubble it is drawn on.

#include <cstdint>

struct AuroraPalette {
    bool dark = false;

    // Sky, from the top of the screen down.
    uint32_t skyTop, skyMid, skyBottom;
    // Ribbon colours: the lower edge, the upper fringe and an accent that
    // some ribbons use instead of the upper fringe.
    uint32_t ribbonLow, ribbonHigh, ribbonAccent;
    /// How opaque a ribbon is where all its layers overlap. Night ribbons
    /// are laid in screen mode, as light over the dark sky; dusk ribbons
    /// cover the pale sky normally, or they would wash out.
    double ribbonAlpha;
    uint32_t mountainBack, mountainFront, haze;
    int starCount;
    double starAlpha;

    // Accents: bars' hairlines, selected icons, the launch emblem.
    uint32_t accentA, accentB, accentPink;
    // Bars: a frosted tint over the page background.
    uint32_t barTint;
    double barAlpha;

    // Bubbles.
    uint32_t sendFrom, sendTo, sendText;
    uint32_t sendAltFrom, sendAltTo;
    uint32_t recvFill, recvBorder, recvText;
    double recvAlpha;
    uint32_t recvAltFill;
    // The third bubble of each side: a sent gradient of its own and a
    // received fill with a coloured rim.
    uint32_t sendThirdFrom, sendThirdTo;
    uint32_t recvThirdFill, recvThirdBorder;

    // The input bar's text field.
    uint32_t fieldFill;
    double fieldAlpha;

    // Icons and texts.
    uint32_t iconNormal, toolIcon, arrow;
    uint32_t navTitle, navTint;
    uint32_t chatName, chatTime;
    uint32_t emblemText;
};

inline const AuroraPalette& AuroraDusk() {
    static const AuroraPalette s_palette{
        .dark = false,
        .skyTop = 0xB4C2F7, .skyMid = 0xDCD2FA, .skyBottom = 0xFADCD4,
        .ribbonLow = 0x5FE0C0, .ribbonHigh = 0xA58CF7, .ribbonAccent = 0x8EC5FF,
        .ribbonAlpha = 0.5,
        .mountainBack = 0xBDB6EA, .mountainFront = 0xA39CDB, .haze = 0xFBE6DF,
        .starCount = 36, .starAlpha = 0.8,
        .accentA = 0x2DB3A3, .accentB = 0x7C6CF2, .accentPink = 0xEE8FB6,
        .barTint = 0xF3F0FF, .barAlpha = 0.72,
        .sendFrom = 0xA9EEDF, .sendTo = 0xBCC6FB, .sendText = 0x1E2346,
        .sendAltFrom = 0xC9B8FD, .sendAltTo = 0xF7C2D6,
        .recvFill = 0xFFFFFF, .recvBorder = 0xD8D2F6, .recvText = 0x262B4A, .recvAlpha = 0.92,
        .recvAltFill = 0xF1EDFF,
        .sendThirdFrom = 0xFFD9BE, .sendThirdTo = 0xF4BCD9,
        .recvThirdFill = 0xEEF9F5, .recvThirdBorder = 0xA9E4D3,
        .fieldFill = 0xFFFFFF, .fieldAlpha = 0.82,
        .iconNormal = 0x7D7FA8, .toolIcon = 0x6A5FD8, .arrow = 0x9C94D6,
        .navTitle = 0x2B2D5C, .navTint = 0x5A4FCF,
        .chatName = 0x6C6A9C, .chatTime = 0x8A86B8,
        .emblemText = 0x34306E,
    };
    return s_palette;
}

inline const AuroraPalette& AuroraNight() {
    static const AuroraPalette s_palette{
        .dark = true,
        .skyTop = 0x060A1E, .skyMid = 0x0E1538, .skyBottom = 0x1E1947,
        .ribbonLow = 0x38E0A2, .ribbonHigh = 0x8C64FF, .ribbonAccent = 0x2FC3DA,
        .ribbonAlpha = 0.6,
        .mountainBack = 0x1B2152, .mountainFront = 0x080B22, .haze = 0x2A2260,
        .starCount = 150, .starAlpha = 0.95,
        .accentA = 0x4FE3C1, .accentB = 0xA18DFF, .accentPink = 0xF29BC4,
        .barTint = 0x0C1130, .barAlpha = 0.78,
        .sendFrom = 0x2A8E86, .sendTo = 0x5446B8, .sendText = 0xF1F3FF,
        .sendAltFrom = 0x6A47C2, .sendAltTo = 0xB0508A,
        .recvFill = 0x222848, .recvBorder = 0x353D6C, .recvText = 0xE2E5F6, .recvAlpha = 0.94,
        .recvAltFill = 0x2A2656,
        .sendThirdFrom = 0x1E6C86, .sendThirdTo = 0x40338F,
        .recvThirdFill = 0x19293D, .recvThirdBorder = 0x2F6F69,
        .fieldFill = 0x1A2046, .fieldAlpha = 0.88,
        .iconNormal = 0x8D92BC, .toolIcon = 0xB3A6FF, .arrow = 0x7D78B8,
        .navTitle = 0xEEF0FF, .navTint = 0xB8AEFF,
        .chatName = 0xA4A8D4, .chatTime = 0x7F84B4,
        .emblemText = 0xEEF0FF,
    };
    return s_palette;
}
