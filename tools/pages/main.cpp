// veldrane_pages: the page tool's command line. The build runs `build`; the other
// commands are for whoever writes the pages.
//
//   veldrane_pages build --pages DIR --world DIR --credits FILE --facts FILE --out FILE.cpp
//   veldrane_pages check --pages DIR --world DIR --credits FILE --facts FILE
//   veldrane_pages show  --pages DIR --world DIR --credits FILE --facts FILE --slot N [--codes]
//   veldrane_pages charts --world DIR
//   veldrane_pages vars --world DIR --credits FILE --facts FILE NAME...
//   veldrane_pages cover --cover FILE --credits FILE --out FILE.cpp
//
// build writes the C++ source with issue_pages and music_credits; any bad page,
// world, credits or facts file makes it print file:line:column errors and exit 1
// without writing. The output goes to a temporary file beside the target and is
// renamed over it only when whole; the target must be a regular file or absent.
// show prints one converted page back as UTF-8 with its line numbers and line
// codes (and with --codes its colour and style strings) for proofreading; charts
// prints the three charts of the world as plain text, and vars the values of
// {$NAME} variables, for the writers. cover writes the C++ source with
// issue_cover from the issue's cover.txt, refused like build.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "charts.h"
#include "cover.h"
#include "issue_build.h"
#include "text_codes.h"
#include "tool_io.h"

using namespace pages;

namespace {

int usage() {
    std::cerr << "usage: veldrane_pages build --pages DIR --world DIR --credits FILE --facts FILE --out FILE.cpp\n"
                 "       veldrane_pages check --pages DIR --world DIR --credits FILE --facts FILE\n"
                 "       veldrane_pages show --pages DIR --world DIR --credits FILE --facts FILE --slot N [--codes]\n"
                 "       veldrane_pages charts --world DIR\n"
                 "       veldrane_pages vars --world DIR --credits FILE --facts FILE NAME...\n"
                 "       veldrane_pages cover --cover FILE --credits FILE --out FILE.cpp\n";
    return 2;
}

std::string to_utf8(const std::string& bytes) {
    std::string s;
    for (char ch : bytes) s += tool_io::utf8_encode(tool_io::cp437_shown(static_cast<unsigned char>(ch)));
    return s;
}

// Makes the target's folder if needed, then writes the text whole
// (tool_io::write_file). "" or what went wrong.
std::string write_output(const std::string& path, const std::string& text) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty())
        if (std::string why = tool_io::make_folder(folder); !why.empty()) return why;
    try {
        tool_io::write_file(path, text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    std::map<std::string, std::string> opt;
    bool codes = false;
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--codes") {
            codes = true;
        } else if (command == "vars" && a.rfind("--", 0) != 0) {
            names.push_back(a);
        } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
            opt[a.substr(2)] = argv[++i];
        } else {
            return usage();
        }
    }
    if (command == "charts" && opt.count("world")) {
        World world;
        std::vector<Diagnostic> world_errors;
        if (!load_world(opt["world"], world, world_errors)) {
            for (const Diagnostic& d : world_errors) std::cerr << "veldrane_pages: " << format_diagnostic(d) << "\n";
            return 1;
        }
        for (Scope scope : {Scope::month, Scope::year, Scope::alltime}) {
            std::printf("== %s\n", scope_name(scope));
            for (const ChartRow& r : compute_chart(world, scope))
                std::printf("%4d %-12s %6d %5d  nukes %2d firsts %3d  was %3d  %s\n", r.rank, r.group.c_str(), r.points,
                            r.releases, r.nukes, r.firsts, r.previous_rank, movement_text(r).c_str());
        }
        return 0;
    }
    // Read without adding the key: an option not given stays missing for the checks below.
    auto given = [&](const char* key) {
        const auto it = opt.find(key);
        return it == opt.end() ? std::string() : it->second;
    };
    const IssueSources sources{given("pages"), given("world"), given("credits"), given("facts")};
    if (command == "vars" && opt.count("world") && opt.count("credits") && opt.count("facts")) {
        IssueData data;
        std::vector<Diagnostic> load_errors;
        CreditsBytes unused;
        if (!load_issue_data(sources, data, unused, load_errors)) {
            for (const Diagnostic& d : load_errors) std::cerr << "veldrane_pages: " << format_diagnostic(d) << "\n";
            return 1;
        }
        int status = 0;
        for (const std::string& n : names) {
            std::string value;
            if (issue_variable(data, n, value)) {
                std::printf("%s\t%s\n", n.c_str(), value.c_str());
            } else {
                std::cerr << "veldrane_pages: unknown variable " << tool_io::quoted(n)
                          << " (assets/pages/FORMAT.md lists them)\n";
                status = 1;
            }
        }
        return status;
    }
    if (command == "cover") {
        if (!opt.count("cover") || !opt.count("credits") || !opt.count("out")) return usage();
        std::vector<Diagnostic> errors;
        KeyValues raw;
        CreditsBytes credits;
        Cover cover;
        const bool ok =
            load_credits(opt["credits"], raw, credits, errors) && load_cover(opt["cover"], credits, cover, errors);
        for (const Diagnostic& d : errors) std::cerr << "veldrane_pages: " << format_diagnostic(d) << "\n";
        if (!ok) return 1;
        if (const std::string clash = tool_io::input_clash(opt["out"], {opt["cover"], opt["credits"]});
            !clash.empty()) {
            std::cerr << "veldrane_pages: " << clash << "\n";
            return 1;
        }
        if (const std::string why = write_output(opt["out"], emit_cover_cpp(cover, opt["cover"])); !why.empty()) {
            std::cerr << "veldrane_pages: " << why << "\n";
            return 1;
        }
        return 0;
    }
    if (!opt.count("pages") || !opt.count("world") || !opt.count("credits") || !opt.count("facts")) return usage();
    if (command != "build" && command != "check" && command != "show") return usage();
    if (command == "build" && !opt.count("out")) return usage();
    int slot = 0;
    std::string why;
    if (command == "show" && !parse_number(opt["slot"], 1, 20, slot, why)) return usage();

    auto issue = std::make_unique<BuiltIssue>();
    std::vector<Diagnostic> errors;
    const bool ok = build_issue(sources, *issue, errors);

    if (command == "show") {
        const ConvertedPage& page = issue->pages[static_cast<std::size_t>(slot)];
        for (std::size_t i = 0; i < page.lines.size(); ++i) {
            const PageLineData& l = page.lines[i];
            std::printf("%4zu %c|%s\n", i, l.line_code, to_utf8(l.text).c_str());
            if (codes) std::printf("      c|%s\n      s|%s\n", l.colours.c_str(), l.styles.c_str());
        }
    }
    for (const Diagnostic& d : errors) std::cerr << "veldrane_pages: " << format_diagnostic(d) << "\n";
    if (!ok) {
        std::cerr << "veldrane_pages: " << errors.size() << " error(s); the issue is not built\n";
        return 1;
    }
    if (command == "build") {
        const std::string& out = opt["out"];
        if (const std::string clash =
                tool_io::input_clash(out, {opt["pages"], opt["world"], opt["credits"], opt["facts"]});
            !clash.empty()) {
            std::cerr << "veldrane_pages: " << clash << "\n";
            return 1;
        }
        const std::string cpp = emit_issue_cpp(*issue, opt["pages"] + "/slot01.txt .. slot20.txt, " + opt["world"] +
                                                           "/, " + opt["credits"] + " and " + opt["facts"]);
        if (why = write_output(out, cpp); !why.empty()) {
            std::cerr << "veldrane_pages: " << why << "\n";
            return 1;
        }
    }
    return 0;
}
