#pragma once
// The check that start-up runs once, two seconds after the library loaded.

/// Runs on the main queue 2 s after start-up.
extern "C" void LSDelayedStartupCheck();
