// veldrane_pages: the page tool's command line. The build runs `build`; the other
// commands are for whoever writes the pages.
//
//   veldrane_pages build --pages DIR --world DIR --credits FILE --out FILE.cpp
//   veldrane_pages check --pages DIR --world DIR --credits FILE
//   veldrane_pages show  --pages DIR --world DIR --credits FILE --slot N [--codes]
//   veldrane_pages charts --world DIR
//   veldrane_pages vars --world DIR --credits FILE NAME...
//
// build writes the C++ source with issue_pages and music_credits; any bad page,
// world or credits file makes it print file:line:column errors and exit 1 without
// writing. show prints one converted page back as UTF-8 with its line numbers and
// line codes (and with --codes its colour and style strings) for proofreading;
// charts prints the three charts of the world as plain text, and vars the values
// of {$NAME} variables, for the writers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "charts.h"
#include "cp437.h"
#include "issue_build.h"

namespace {

int usage() {
    std::cerr << "usage: veldrane_pages build|check|show --pages DIR --world DIR --credits FILE "
                 "[--out FILE] [--slot N] [--codes]\n";
    return 2;
}

std::string to_utf8(const std::string& bytes) {
    std::string s;
    for (char ch : bytes) {
        char32_t u = cp437_to_unicode(static_cast<unsigned char>(ch));
        if (u == 0x7F) u = 0x2302;
        if (u < 0x80) {
            s += static_cast<char>(u);
        } else if (u < 0x800) {
            s += static_cast<char>(0xC0 | (u >> 6));
            s += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            s += static_cast<char>(0xE0 | (u >> 12));
            s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return s;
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
            for (const Diagnostic& d : world_errors) std::cerr << format_diagnostic(d) << "\n";
            return 1;
        }
        for (Scope scope : {Scope::month, Scope::year, Scope::alltime}) {
            std::printf("== %s\n", scope_name(scope));
            for (const ChartRow& r : compute_chart(world, scope))
                std::printf("%4d %-12s %6d %5d  nukes %2d firsts %3d  was %3d  %s\n", r.rank,
                            r.group.c_str(), r.points, r.releases, r.nukes, r.firsts,
                            r.previous_rank, movement_text(r).c_str());
        }
        return 0;
    }
    if (command == "vars" && opt.count("world") && opt.count("credits")) {
        IssueData data;
        std::vector<Diagnostic> load_errors;
        CreditsBytes unused;
        if (!load_world(opt["world"], data.world, load_errors) ||
            !load_credits(opt["credits"], data.credits, unused, load_errors)) {
            for (const Diagnostic& d : load_errors) std::cerr << format_diagnostic(d) << "\n";
            return 1;
        }
        int status = 0;
        for (const std::string& n : names) {
            std::string value;
            if (issue_variable(data, n, value)) {
                std::printf("%s\t%s\n", n.c_str(), value.c_str());
            } else {
                std::fprintf(stderr, "unknown variable %s\n", n.c_str());
                status = 1;
            }
        }
        return status;
    }
    if (!opt.count("pages") || !opt.count("world") || !opt.count("credits")) return usage();

    BuiltIssue issue;
    std::vector<Diagnostic> errors;
    const bool ok = build_issue(opt["pages"], opt["world"], opt["credits"], issue, errors);

    if (command == "show") {
        const int slot = opt.count("slot") ? std::atoi(opt["slot"].c_str()) : 0;
        if (slot < 1 || slot > 20) return usage();
        const ConvertedPage& page = issue.pages[static_cast<std::size_t>(slot)];
        for (std::size_t i = 0; i < page.lines.size(); ++i) {
            const PageLineData& l = page.lines[i];
            std::printf("%4zu %c|%s\n", i, l.line_code, to_utf8(l.text).c_str());
            if (codes) std::printf("      c|%s\n      s|%s\n", l.colours.c_str(), l.styles.c_str());
        }
    }
    for (const Diagnostic& d : errors) std::cerr << format_diagnostic(d) << "\n";
    if (!ok) {
        std::cerr << "veldrane_pages: " << errors.size() << " error(s); the issue is not built\n";
        if (opt.count("out")) {
            std::error_code ec;
            std::filesystem::remove(opt["out"], ec);
        }
        return 1;
    }
    if (command == "build") {
        if (!opt.count("out")) return usage();
        const std::string out = opt["out"];
        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        const std::string tmp = out + ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary);
            f << emit_issue_cpp(issue, opt["pages"] + "/slot01.txt .. slot20.txt, " + opt["world"] +
                                           "/ and " + opt["credits"]);
            if (!f) {
                std::cerr << "veldrane_pages: cannot write " << tmp << "\n";
                return 1;
            }
        }
        std::filesystem::rename(tmp, out);
    } else if (command != "check" && command != "show") {
        return usage();
    }
    return 0;
}
