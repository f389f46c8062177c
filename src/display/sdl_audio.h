#pragma once
// What the SDL host's audio output tells beyond the platform seam, for its
// own tests and measurements.

// Device callbacks of an open stream that found its render-ahead ring short
// and played silence for the rest; 0 for a closed stream.
int audio_short_callbacks(int stream);
