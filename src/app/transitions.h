#pragma once
// Short animations with frames of their own that read no input: the striped
// wipes around a page change and the random-colour flashes around the intro.
struct Veldrane;

void wipe_out(Veldrane& v);     // 75 frames closing the text panel
void wipe_in(Veldrane& v);      // 75 frames opening it again
void flash_bands(Veldrane& v);  // half a second of 60 bands of 10 rows
void flash_lines(Veldrane& v);  // half a second of 300 bands of 2 rows
