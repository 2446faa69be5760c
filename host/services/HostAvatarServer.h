#pragma once
// The contacts' head images over HTTP, as the host's image servers give them:
// a server on 127.0.0.1 at a port of its own that answers
// GET /avatar/<user name>/<size> (0 for the large picture, 132 for the small
// one) with a PNG of the contact's avatar. The launcher starts it before the
// data set is made, so that the contacts' head image addresses point at it.

/// Starts the server once per process; later calls do nothing.
void HostStartAvatarServer();
/// The server's port, or 0 before it has started.
int HostAvatarServerPort();
