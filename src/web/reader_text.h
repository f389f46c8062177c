#pragma once
// The reader's text for the page around the picture, and the page's address
// (index.html#page=N) kept in step with the page the reader shows.
struct Veldrane;

// After every step: the page the address named opens in place of the
// editorial, a page Back or Forward asked for opens once the reader can take
// it, and the page hears of every change of the view or of the page shown.
void web_text_after_step(Veldrane& v);
