#pragma once
// The browser host's sound: the audio streams of the platform seam on Web
// Audio, fed from the program's own thread (the SID tune's from its worker).

// Asks every playing stream's source for sound until a quarter of a second
// waits to be heard. Called by each step of the page's loop, so the sound
// never runs dry while the loop runs.
void web_audio_pump();

// Opens a stream, paused, whose sound is fed on the page's side (the SID
// worker's, web_host.js) rather than by a fill: the pump asks that side for
// its chunks; pausing and closing are the seam's. Its id, or 0.
int web_audio_open_fed(int rate, int channels);
