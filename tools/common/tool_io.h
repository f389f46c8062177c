// What every asset tool does with its files: sources read whole with a size
// limit, their text checked line by line, messages placed as
// "file:line:column", outputs written whole or not at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tool_io {

// Reads the whole of `path`, which must be a regular file of at most `limit`
// bytes, into `out`. Returns "" or what is wrong ("the file is larger than N
// bytes"), for the caller to put after the file's place.
std::string read_file(const std::string& path, std::size_t limit, std::string& out);

// "PATH: cannot write: not a regular file" when something other than a
// regular file is at `path`, "" when a regular file or nothing is.
std::string target_problem(const std::string& path);

// What keeps a file from being written at `path`, "" when nothing is seen
// to: something other than a regular file there, no folder for it, or a
// folder the tool may not write into. For a tool to check before long work.
std::string output_problem(const std::string& path);

// Makes `folder` and the folders above it. Returns "" or
// "FOLDER: cannot make the folder: why".
std::string make_folder(const std::string& folder);

// The outputs of one run of a tool, all or nothing: each is written whole to
// a temporary file beside its target (stage), and commit renames them all
// into place only once every one is whole. Until then the temporaries are
// removed by discard, by the destructor, at exit and on SIGINT, SIGTERM and
// SIGHUP (the signal then ends the tool as it would have), so a failure of
// any kind -- a full disk, a folder it may not write, a signal -- leaves the
// old files as they were and no temporary behind.
struct Outputs {
    std::vector<std::pair<std::string, std::string>> staged;  // target, its temporary
    Outputs() = default;
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;
    ~Outputs();
};

// Writes `bytes` to a new temporary file in the folder of `path`, which must
// exist; the target must be a regular file or absent. Throws
// std::runtime_error "PATH: what is wrong" (with the temporary removed).
void stage(Outputs& outputs, const std::string& path, std::string_view bytes);

// Renames every staged file over its target. Throws std::runtime_error
// "PATH: cannot replace: why", with the temporaries not yet renamed removed.
void commit(Outputs& outputs);

// Removes every staged temporary.
void discard(Outputs& outputs);

// One output alone: stage and commit.
void write_file(const std::string& path, std::string_view bytes);

// Marks `path`, a file or a folder the tool makes for its own use, to be
// removed at exit or on those signals if it is still there (the files first,
// then the folders, which must hold only marked files); forget() ends that.
void remove_at_exit(const std::string& path);
void forget(const std::string& path);

// The length of the UTF-8 sequence starting at s[i], or 0 if it is not a
// valid one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t utf8_length(std::string_view s, std::size_t i);

// What makes one source line unreadable as text, "" when nothing does: more
// than `max_length` bytes, a control character other than the tab (a
// carriage return may end the line), or bytes that are not UTF-8. `at` is
// set to the offset of the fault in the line.
std::string text_problem(std::string_view line, std::size_t max_length, std::size_t& at);

// "OUTPUT: cannot write: it is the input INPUT" when `output` is the same file
// as one of `inputs` (same device and inode, whatever the names, so hard and
// symbolic links count), "" otherwise. An input that is a folder stands for
// every file in it. Checked before anything is written, so a tool never
// replaces its own source.
std::string input_clash(const std::string& output, const std::vector<std::string>& inputs);

// A word from a source, made safe to quote in a message: at most 40
// characters, control bytes and bytes that are not UTF-8 as \xNN, characters
// that show as nothing or turn the text's direction (no-break and zero-width
// spaces, direction marks and overrides, the byte order mark) as \uNNNN, in
// quotes.
std::string quoted(std::string_view word);

// True when `text` holds one of the characters quoted() escapes as \uNNNN.
bool has_invisible(std::string_view text);

// "FILE:LINE:COLUMN", the place every message of a source starts with.
std::string place(const std::string& file, std::size_t line, std::size_t column);

// A message about `file`: `what` as it is when it starts with the file's
// name, else "FILE: what".
std::string about(const std::string& file, const std::string& what);

// The last component of a path ("assets/music/xm/song1.xmt" -> "song1.xmt").
std::string base_name(const std::string& path);

}  // namespace tool_io
