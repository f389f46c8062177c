#pragma once
// The browser host's sound: the audio streams of the platform seam on Web
// Audio, fed from the program's own thread.

// Asks every playing stream's source for sound until a quarter of a second
// waits to be heard. Called by each present and each sleep, so the sound
// never runs dry while the loops run.
void web_audio_pump();
