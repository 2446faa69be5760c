#pragma once
// The texts of the built-in templates and of the page-side bridge: constants
// of the program.

struct LSWidgetTemplate {
    const char* name;
    const char* icon;
    const char* script;
};

/// Index 0 is the native dashboard; 1 to 3 are HTML pages.
extern const LSWidgetTemplate kLSWidgetTemplates[4];
/// Defines "LS", its callback table and the input-focus listeners; runs once
/// per page (a second run changes nothing).
extern const char* const kLSWidgetBridgeScript;
/// The body of the music functions; `LS._mAPI` is set before it.
extern const char* const kLSWidgetMusicScript;
