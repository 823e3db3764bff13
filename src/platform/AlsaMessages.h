#pragma once
// ALSA prints its own complaints straight to stderr (eight lines when there is no sound card).
// The game says "No audio device" once itself, so ALSA's lines go to the log as debug lines:
// kept in the log file, off the terminal.
namespace pellix {

// Installs the routing in the ALSA library SDL will load, if there is one; harmless to call
// more than once or without ALSA.
void RouteAlsaMessagesToLog();

}  // namespace pellix
