#pragma once
// The page source format (assets/pages/FORMAT.md): one UTF-8 file per page slot,
// the text as it appears plus a light markup, turned here into the IssueTables'
// exact form. Used by the page tool's CLI (main.cpp) and by tests/pages.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pages {

// One page line in the tables' form.
struct PageLineData {
    std::string text;      // code page 437 bytes, at most 80, no trailing spaces
    std::string colours;   // exactly 80 colour codes "1".."9", "A".."V"
    std::string styles;    // exactly 80 style codes "1", "2"
    char line_code = '0';  // '0'..'8'
};

// Where a problem is: file name as given, 1-based line and column (characters,
// not bytes) of the source file.
struct Diagnostic {
    std::string file;
    int line = 0;
    int column = 0;
    std::string message;
};

// "file:line:column: message", the place-and-message form of every asset tool.
std::string format_diagnostic(const Diagnostic& d);

// What the page sources may ask of the world while they are converted.
struct PageContext {
    // {$name}: set value to the UTF-8 text of the variable and return true, or
    // return false when there is no such variable.
    std::function<bool(std::string_view name, std::string& value)> variable;
    // {@directive ...} alone on a line: set lines to the markup lines it stands
    // for (possibly none) and return true, or set error and return false.
    std::function<bool(std::string_view directive, std::vector<std::string>& lines, std::string& error)> directive;
};

// The colour code of colour number 1..31: '1'..'9', 'A'..'V'.
char colour_code(int colour_number);

// Converts one markup line (no line break) into a page line. On failure returns
// false and fills error (file and line as given, column of the offending character).
bool convert_markup_line(std::string_view markup, const PageContext& context, const std::string& file, int line,
                         PageLineData& out, Diagnostic& error);

// A whole page in the tables' form: line 0 blank, the source's lines, the "<END>" line.
struct ConvertedPage {
    std::vector<PageLineData> lines;  // lines[0..n], lines[n] is the "<END>" line
    std::vector<int> source_lines;    // the source line each page line comes from (0: frame)
    std::vector<Diagnostic> errors;   // empty when the page is good
    int line_count() const { return static_cast<int>(lines.size()) - 1; }
};

// Converts a whole page source. Every error of the file is collected; a page with
// errors must not be shipped.
ConvertedPage convert_page_source(const std::string& file, std::string_view source, const PageContext& context);

// The blank line (line 0 of every page) and the "<END>" line.
PageLineData blank_page_line();
PageLineData end_page_line();

}  // namespace pages
