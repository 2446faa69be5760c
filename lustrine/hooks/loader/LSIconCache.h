#pragma once
// The icon helpers' caches of theme icons drawn at a given size.

/// Empties both size-keyed icon caches.
void LSClearIconCaches();
