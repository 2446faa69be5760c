#pragma once
// Bringing up the host model: what the launcher (and tests that build the
// host in-process) call before the first screen.

/// Registers the host's images with the named-image catalogue and loads its
/// colour file into the colour table. Safe to call more than once.
void HostLoadModel();
