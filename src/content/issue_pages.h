#pragma once
// The issue's twenty pages in the IssueTables' exact form, made at build time
// from assets/pages/ by the page tool (tools/pages), and the credits made from
// assets/music/credits.txt.

// One page line: code page 437 text, 80 colour codes ("1".."9", "A".."V"),
// 80 style codes ("1", "2") and a one-character line code ("0".."8").
struct PageLine {
    const char* text;
    const char* colours;
    const char* styles;
    const char* line_code;
};

// One page slot: lines 0..line_count, the last of them the "<END>" line.
struct PageSource {
    const PageLine* lines;
    int line_total;  // number of entries in lines, the "<END>" line included
};

// Slots 0..20; slot 0 is empty (no lines).
extern const PageSource issue_pages[21];

// The music's credits, from assets/music/credits.txt.
struct MusicCredits {
    const char* composer;         // the composer's name as the song credits give it
    const char* composer_handle;  // the scene handle the intro credit shows
    const char* xm_titles[5];     // 1..4, [0] unused
    const char* sid_titles[13];   // 1..12, [0] unused
    const char* sid_replay;       // who wrote the SID emulation this program plays through
};
extern const MusicCredits music_credits;
