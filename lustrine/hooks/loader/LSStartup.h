#pragma once

/// The library's only static initialiser: checks the host, installs the
/// hooks and observers and loads the active theme.
extern "C" void LSStartup();
