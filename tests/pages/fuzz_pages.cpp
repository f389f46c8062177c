// libFuzzer target: any bytes as a page source, converted against a small world
// (fixtures/world_small with its credits and facts). The converter must refuse
// what it cannot take with a message and never crash, hang or read out of bounds.
// Built with clang by tests/pages/CMakeLists.txt and run there for a few seconds;
// the long run is in the README's assets section.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "issue_build.h"

using namespace pages;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const IssueData& issue = *[] {
        auto* d = new IssueData;
        CreditsBytes credits;
        std::vector<Diagnostic> errors;
        const IssueSources sources{"", PAGES_FIXTURES "/world_small", PAGES_FIXTURES "/credits_small.txt",
                                   PAGES_FIXTURES "/facts_small.txt"};
        if (!load_issue_data(sources, *d, credits, errors)) std::abort();
        return d;
    }();
    static const PageContext context = issue_context(issue);
    const ConvertedPage page =
        convert_page_source("fuzz.txt", std::string_view(reinterpret_cast<const char*>(data), size), context);
    // Every page line keeps the tables' shape.
    for (const PageLineData& line : page.lines)
        if (line.text.size() > 80 || (line.colours.size() != 80 && line.text != "<END>")) std::abort();
    return 0;
}
