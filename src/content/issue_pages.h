#pragma once
// The issue's twenty pages in the IssueTables' exact form, made at build time
// from the issue folder's pages/ by the page tool (tools/pages), the credits
// made from its music/credits.txt, and its cover made from its cover.txt.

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

// The music's credits, from the issue folder's music/credits.txt.
struct MusicCredits {
    const char* composer;         // the composer's name as the song credits give it
    const char* composer_handle;  // the scene handle the intro credit shows
    const char* xm_titles[5];     // 1..4, [0] unused
    const char* sid_titles[13];   // 1..12, [0] unused
    const char* sid_replay;       // who wrote the SID emulation this program plays through
};
extern const MusicCredits music_credits;

// What the issue says outside its pages, from the issue folder's cover.txt
// (checked by the page tool: nine info lines, entries 1..21 with 10, 12 and 21
// never enabled, an opening page of the articles menu).
struct IssueCover {
    const char* intro_info_lines[10];  // 1..9, [0] unused
    const char* intro_scroll_text;     // the 66 leading spaces included
    const char* menu_title;
    const char* menu_label[22];    // 1..21, [0] unused
    int menu_entry_enabled[22];    // 1..21, [0] unused
    int opening_slot;              // the page the reader opens on
    const char* display_title;     // the display's window title
    const char* display_question;  // the display's full-screen question
};
extern const IssueCover issue_cover;
