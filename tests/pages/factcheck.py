#!/usr/bin/env python3
"""An independent fact-check of the issue's pages.

It reads only the raw world files (assets/world/*.txt), the pages' final
text as the program carries it (the generated issue_pages.cpp) and, when
given, the music as it is committed (assets/music: the XM modules, the PSID
files, the tune sources and credits.txt). It shares no code with the page
tool or the music tools: it scores the log by the rules page's words, counts
the charts itself, reads the modules' patterns and the tunes' notes, and
holds every figure, table row and fact sentence of the pages against them.

    factcheck.py WORLD_DIR ISSUE_PAGES_CPP [MUSIC_DIR]      exit 0 when every check holds
    factcheck.py WORLD_DIR ISSUE_PAGES_CPP [MUSIC_DIR] -v   also lists what was checked
"""
import datetime
import re
import sys


# ---------------------------------------------------------------- the world


def rows(path):
    """The data lines of a world file: (line number, fields split on '|')."""
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if line and not line.startswith("#"):
                yield n, [x.strip() for x in line.split("|")]


def day(text):
    return datetime.datetime.strptime(text, "%d-%m-%Y").date()


def load_world(folder):
    issue = {}
    with open(folder + "/issue.txt", encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                k, v = line.split("=", 1)
                issue[k.strip()] = v.strip()
    groups = {}
    for _, f in rows(folder + "/groups.txt"):
        groups[f[0]] = {"founded": int(f[1]), "points": int(f[2]), "releases": int(f[3])}
    types, values = {}, {}
    for _, f in rows(folder + "/rules.txt"):
        if f[0] == "type":
            types[f[1]] = {"base": int(f[2]), "first": int(f[3]), "flags": f[4].split()}
        elif f[0] == "value":
            values[f[1]] = int(f[2])
    log = []
    for n, f in rows(folder + "/releases.txt"):
        flags = f[4].split() if f[4] != "-" else []
        discs = 1
        for fl in flags:
            if fl.startswith("discs="):
                discs = int(fl[6:])
        log.append({"line": n, "date": day(f[0]), "group": f[1], "type": f[2], "title": f[3],
                    "nuked": "nuked" in flags, "proper": "proper" in flags,
                    "internal": "internal" in flags, "discs": discs})
    return issue, groups, types, values, log


def score(log, types, values):
    """The rules page, section 4, step by step, in log order (date, then line)."""
    taken = set()
    for r in sorted(log, key=lambda r: (r["date"], r["line"])):
        t = types[r["type"]]
        r["first"] = False
        if r["nuked"]:
            r["points"] = values["nuke_penalty"]
            continue
        p = t["base"]
        if r["internal"]:
            p //= values["internal_divisor"]
        elif "never_first" not in t["flags"] and (r["type"], r["title"]) not in taken:
            taken.add((r["type"], r["title"]))
            r["first"] = True
            p += t["first"]
        if "discs" in t["flags"]:
            p += values["disc_bonus"] * (r["discs"] - 1)
        if r["proper"]:
            p += values["proper_bonus"]
        r["points"] = p


def dupes(log):
    """A group's second good release of a title in one type (the rules' dupe)."""
    seen, found = {}, []
    for r in sorted(log, key=lambda r: (r["date"], r["line"])):
        if r["nuked"]:
            continue
        key = (r["group"], r["type"], r["title"])
        if key in seen:
            found.append((r["line"], seen[key]))
        else:
            seen[key] = r["line"]
    return found


def chart(log, start, end, history=None):
    """Ranked rows {name, points, releases, nukes, firsts, rank} of a period."""
    tally = {}
    if history:
        for g, h in history.items():
            if h["releases"] > 0:
                tally[g] = {"points": h["points"], "releases": h["releases"], "nukes": 0, "firsts": 0}
    for r in log:
        if start <= r["date"] <= end:
            t = tally.setdefault(r["group"], {"points": 0, "releases": 0, "nukes": 0, "firsts": 0})
            t["points"] += r["points"]
            t["releases"] += 1
            t["nukes"] += r["nuked"]
            t["firsts"] += r["first"]
    ranked = sorted(tally.items(), key=lambda kv: (-kv[1]["points"], kv[1]["releases"], kv[0]))
    out = []
    for i, (g, t) in enumerate(ranked, 1):
        out.append(dict(t, name=g, rank=i))
    return out


def move(now, before):
    was = {r["name"]: r["rank"] for r in before}
    out = {}
    for r in now:
        if r["name"] not in was:
            out[r["name"]] = "NEW"
        else:
            d = was[r["name"]] - r["rank"]
            out[r["name"]] = "=" if d == 0 else "%+d" % d
    return out


# ---------------------------------------------------------------- the pages


def unescape(s):
    out, i = bytearray(), 0
    while i < len(s):
        c = s[i]
        if c != "\\":
            out += c.encode("latin-1")
            i += 1
            continue
        n = s[i + 1]
        if n in "01234567":
            j = i + 1
            while j < len(s) and j < i + 4 and s[j] in "01234567":
                j += 1
            out.append(int(s[i + 1:j], 8))
            i = j
        elif n == "x":
            j = i + 2
            while j < len(s) and s[j] in "0123456789abcdefABCDEF":
                j += 1
            out.append(int(s[i + 2:j], 16))
            i = j
        else:
            out += {"n": b"\n", "t": b"\t", "\\": b"\\", '"': b'"', "'": b"'", "?": b"?"}[n]
            i += 2
    return out.decode("cp437")


def load_pages(path):
    """slot -> list of page lines (text, line code) as the reader shows them."""
    src = open(path, encoding="latin-1").read()
    pages = {}
    for m in re.finditer(r"const PageLine slot(\d\d)_lines\[\] = \{(.*?)\n\};", src, re.S):
        strings = [unescape(s) for s in re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(2))]
        pages[int(m.group(1))] = [(strings[i][:80], strings[i + 3]) for i in range(0, len(strings), 4)]
    return pages


# ---------------------------------------------------------------- the checks


class Checks:
    def __init__(self):
        self.done, self.failed = [], []

    def that(self, what, ok, detail=""):
        (self.done if ok else self.failed).append(what + ("" if ok else ": " + detail))

    def equal(self, what, page, world):
        self.that(what, str(page) == str(world), "page says %r, the world %r" % (page, world))


def page_text(pages, slot):
    """A page's text as one string, lines joined by spaces, runs of spaces closed."""
    return re.sub(r"\s+", " ", " ".join(t for t, _ in pages[slot]))


def check_chart(c, pages, slot, name, ranked, moves, rows_expected):
    got = []
    for text, _ in pages[slot]:
        m = re.match(r"\s*║\s+(?:» )?(\d+)\. │ (\S+)\s+│\s+(-?\d+) │\s+(\d+) │\s+(\S+) ║", text)
        if m:
            got.append(m.groups())
    c.equal("%s chart: %d rows" % (name, rows_expected), len(got), rows_expected)
    wrong = []
    for (rank, g, p, n, mv), r in zip(got, ranked):
        if (int(rank), g, int(p), int(n), mv) != (r["rank"], r["name"], r["points"], r["releases"], moves[r["name"]]):
            wrong.append("%s. %s %s %s %s (world: %s %s %s %s)" % (rank, g, p, n, mv, r["name"], r["points"],
                                                                r["releases"], moves[r["name"]]))
    c.that("%s chart: rank, group, points, releases and move of every row" % name, not wrong, "; ".join(wrong[:5]))


def check_release_lists(c, pages, log, year, month_range):
    lines = [t for t, _ in pages[4]]
    by_group = {}
    for r in sorted(log, key=lambda r: (r["date"], r["line"])):
        by_group.setdefault(r["group"], []).append(r)
    boxes, group = {}, None
    for t in lines:
        m = re.match(r"║ (\S+)\s+founded (\d+)", t)
        if m:
            group = m.group(1)
            boxes[group] = {"rows": [], "month": None, "total": None}
            continue
        m = re.match(r"║ (\d\d-\d\d-\d{4}) │ (.*?)\s+│ (\S+)(?: x(\d))?\s+│ ([A-Z ]*?)\s*│\s+(-?\d+) ║", t)
        if m and group:
            boxes[group]["rows"].append(m.groups())
        m = re.match(r"║ This month, .*?(\d+) releases?\s+points\s+(-?\d+) ║", t)
        if m and group:
            boxes[group]["month"] = (int(m.group(1)), int(m.group(2)))
        m = re.match(r"║ TOTAL \d+ .*?(\d+) releases?\s+points\s+(-?\d+) ║", t)
        if m and group:
            boxes[group]["total"] = (int(m.group(1)), int(m.group(2)))
    c.equal("release lists: one box per group of the year", sorted(boxes), sorted(r["name"] for r in year))
    wrong, count = [], 0
    for g, box in boxes.items():
        mine = by_group.get(g, [])
        count += len(box["rows"])
        if len(box["rows"]) != len(mine):
            wrong.append("%s: %d rows, log %d" % (g, len(box["rows"]), len(mine)))
            continue
        for (d, title, typ, discs, note, pts), r in zip(box["rows"], mine):
            # A nuked release shows its N alone: nothing else of it counts.
            notes = "N" if r["nuked"] else ("F" if r["first"] else "") + ("P" if r["proper"] else "") + \
                ("I" if r["internal"] else "")
            if (d, title, typ, int(discs or 1), sorted(note.replace(" ", "")), int(pts)) != (
                    r["date"].strftime("%d-%m-%Y"), r["title"], r["type"], r["discs"], sorted(notes), r["points"]):
                wrong.append("%s %s %s" % (g, d, title))
        a, b = month_range
        in_month = [r for r in mine if a <= r["date"] <= b]
        if box["month"] != (len(in_month), sum(r["points"] for r in in_month)):
            wrong.append("%s month sum %s" % (g, box["month"]))
        if box["total"] != (len(mine), sum(r["points"] for r in mine)):
            wrong.append("%s total %s" % (g, box["total"]))
    c.equal("release lists: %d release rows" % len(log), count, len(log))
    c.that("release lists: date, title, type, discs, notes and points of every row, every month sum and total",
           not wrong, "; ".join(wrong[:5]))


def ordinal(n):
    suffix = "th" if 10 <= n % 100 <= 20 else {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th")
    return "%d%s" % (n, suffix)


def chart_month(month_start, back):
    """The chart month `back` issues before this one: the 26th to the 25th."""
    y, m = month_start.year, month_start.month - back
    while m < 1:
        y, m = y - 1, m + 12
    start = datetime.date(y, m, 26)
    y2, m2 = (y + 1, 1) if m == 12 else (y, m + 1)
    return start, datetime.date(y2, m2, 25)


def says(c, pages, slot, what, words, ok, detail=""):
    """A sentence of the page: its words are there, and the world bears it out."""
    text = page_text(pages, slot)
    c.that("slot %d: %s" % (slot, what), words in text and ok, detail if words in text else "missing %r" % words)


def check_words(c, pages, log, groups, issue, month, prev_month, year, alltime, prev_alltime, types, values):
    ms, me = day(issue["month_start"]), day(issue["month_end"])
    ys, number = day(issue["year_start"]), int(issue["number"])
    by = lambda ranked: {r["name"]: r for r in ranked}
    M, Y, A, PA = by(month), by(year), by(alltime), by(prev_alltime)
    of = lambda g, a, b: [r for r in log if r["group"] == g and a <= r["date"] <= b]

    # Group of the Month.
    ranks = {}
    for back in (3, 2, 1):
        a, b = chart_month(ms, back)
        ranks[number - back] = by(chart(log, a, b))["DRAENDON"]
    says(c, pages, 3, "DRAENDON 4th, 4th and 3rd in issues 38-40",
         "fourth in the monthly charts of issues 38 and 39 and third in issue 40",
         [ranks[n]["rank"] for n in (38, 39, 40)] == [4, 4, 3], str({n: r["rank"] for n, r in ranks.items()}))
    h = groups["DRAENDON"]
    says(c, pages, 3, "DRAENDON's points and releases of 2008 and 2009",
         "they scored %d points from %d releases" % (h["points"], h["releases"]), h["founded"] == 2008)
    most_before = max(r["releases"] for r in ranks.values())
    says(c, pages, 3, "more than twice the releases of any month before", "more than twice the releases",
         M["DRAENDON"]["releases"] > 2 * most_before, "%d against %d" % (M["DRAENDON"]["releases"], most_before))
    shares = [r["firsts"] / r["releases"] for r in list(ranks.values()) + [M["DRAENDON"]]]
    says(c, pages, 3, "firsts close to two in three every month (%s)" % ", ".join("%.0f%%" % (100 * x) for x in shares),
         "close to two in three, as in every month this year", all(abs(x - 2 / 3) < 0.08 for x in shares))
    kal = [r for r in of("DRAENDON", ms, me) if r["title"] == "Kaldrith Tactics" and r["type"] == "RIP"]
    says(c, pages, 3, "a second RIP of Kaldrith Tactics two days after the first, nuked",
         "a second RIP of Kaldrith Tactics two days after their first: a dupe",
         len(kal) == 2 and not kal[0]["nuked"] and kal[1]["nuked"] and (kal[1]["date"] - kal[0]["date"]).days == 2)
    says(c, pages, 3, "DRAENDON up from third", "up from third", by(prev_month)["DRAENDON"]["rank"] == 3)
    says(c, pages, 3, "DRAENDON first of the month", "first of the month by a distance", month[0]["name"] == "DRAENDON")

    # Group of the Year: VRALLEON.
    v = of("VRALLEON", ys, me)
    days = len({r["date"] for r in v})
    says(c, pages, 7, "VRALLEON released on %d days" % days,
         "put out %d releases on %d of the %d days of the year" % (len(v), days, (me - ys).days + 1), True)
    year_firsts = sum(r["first"] for r in log if ys <= r["date"] <= me)
    firsts = sum(r["first"] for r in v)
    says(c, pages, 7, "the most firsts of any group", "%d of them were the first of their title in their type, the most of any group" % firsts,
         max(year, key=lambda r: r["firsts"])["name"] == "VRALLEON")
    says(c, pages, 7, "one in seven of the year's firsts", "one in seven of the year's %d" % year_firsts,
         round(year_firsts / firsts) == 7, "%d of %d" % (firsts, year_firsts))
    first_iso = [r for r in v if r["first"] and r["type"] == "ISO"]
    four = [r for r in first_iso if r["discs"] == 4]
    says(c, pages, 7, "44 first ISOs, twelve of four discs at 21, their best",
         "%d first ISOs, twelve of them on four discs at 21 points each, the most a release of theirs scored" % len(first_iso),
         len(four) == 12 and all(r["points"] == 21 for r in four) and max(r["points"] for r in v) == 21)
    leaders, d = [], ys
    while d <= me:
        leaders.append((d, chart(log, ys, d)[0]["name"]))
        d += datetime.timedelta(1)
    changes = [(d, n) for (d, n), (_, before) in zip(leaders[1:], leaders) if n != before]
    first_top = next(d for d, n in leaders if n == "VRALLEON")
    with_thorvax = [d for d, n in changes if d <= datetime.date(ys.year, 3, 3)]
    since = [(d, n) for d, n in leaders if d > datetime.date(ys.year, 3, 3) and n != "VRALLEON"]
    says(c, pages, 7, "the lead: from 7 January, eleven changes with THORVAX to 3 March, one day KRAERNYX since",
         "took the top on 7 January, traded it with THORVAX eleven times until 3 March and have lost it since for one day, to KRAERNYX",
         first_top == datetime.date(ys.year, 1, 7) and len(with_thorvax) == 11 and
         {n for d, n in changes if d <= datetime.date(ys.year, 3, 3)} <= {"VRALLEON", "THORVAX"} and
         leaders[[d for d, _ in leaders].index(datetime.date(ys.year, 3, 3))][1] == "VRALLEON" and
         [n for _, n in since] == ["KRAERNYX"], "changes %s" % changes)
    says(c, pages, 7, "days on top", "KRAERNYX: %d days on top" % sum(n == "VRALLEON" for _, n in leaders), True)
    says(c, pages, 7, "eleven nukes", '"Eleven nukes is eleven too many,"', Y["VRALLEON"]["nukes"] == 11)

    # Yearly overview: the three quiet groups.
    a40, b40 = chart_month(ms, 1)
    y39, y40 = by(chart(log, ys, chart_month(ms, 2)[1])), by(chart(log, ys, b40))
    fell_now = all(Y[g]["rank"] > y40[g]["rank"] for g in ("VRINDYN", "SKEILLON", "PHOLTOR"))
    fell_40 = [g for g in ("VRINDYN", "SKEILLON", "PHOLTOR") if y40[g]["rank"] > y39[g]["rank"]]
    says(c, pages, 6, "VRINDYN, SKEILLON and PHOLTOR falling, the first two since issue 40",
         "all three are falling, the first two since issue 40", fell_now and fell_40 == ["VRINDYN", "SKEILLON"], str(fell_40))

    # All-time overview.
    movers = [g for g in A if g in PA and PA[g]["rank"] - A[g]["rank"] >= 3]
    text = page_text(pages, 9)
    section = text[text.index("MOVERS"):text.index("Six of the top ten")]
    c.that("slot 9: the movers name every group up three places or more (%s)" % ", ".join(movers),
           all(g in section for g in movers), "missing %s" % [g for g in movers if g not in section])
    below = [g for g in A if A[g]["rank"] > 150]
    moved = [g for g in below if g in PA and PA[g]["rank"] != A[g]["rank"]]
    says(c, pages, 9, "two in three below the 150 rows moved (%d of %d)" % (len(moved), len(below)),
         "two in three of the groups below our 150 rows moved this month", abs(len(moved) / len(below) - 2 / 3) < 0.05)
    idle_rows = re.findall(r"(\d+)\. (\S+) \d+ \d{4} no release", text)
    c.that("slot 9: every 'no release' of the top ten has no release this year (%d rows)" % len(idle_rows),
           len(idle_rows) == 6 and all(g not in Y for _, g in idle_rows))

    # Rules: the propers over a group's own good copy, and the log's first day.
    own = []
    for r in log:
        if r["proper"]:
            earlier = [x for x in log if (x["group"], x["type"], x["title"]) == (r["group"], r["type"], r["title"])
                       and (x["date"], x["line"]) < (r["date"], r["line"]) and not x["nuked"]]
            if earlier:
                own.append(r)
    says(c, pages, 12, "three propers over the group's own good copy, all nuked",
         "The log holds three such propers this year", len(own) == 3 and all(r["nuked"] for r in own))
    says(c, pages, 12, "the log starts on the first of January",
         "which starts on the first of January", min(r["date"] for r in log) >= ys and ys.day == ys.month == 1)

    # Credits: the corrections. Issue 40's charts as printed scored these dupes as
    # good; counted again from the corrected log, its monthly chart is the same
    # and the other two are not.
    fixed = [r for r in log if r["nuked"] and any(
        (x["group"], x["type"], x["title"]) == (r["group"], r["type"], r["title"]) and not x["nuked"] and
        (x["date"], x["line"]) < (r["date"], r["line"]) for x in log)]
    in_40 = sorted((r["group"], r["type"], r["date"].strftime("%d-%m")) for r in fixed if r["date"] <= b40)
    in_41 = sorted((r["group"], r["type"], r["title"], r["date"].strftime("%d-%m")) for r in fixed if r["date"] >= ms)
    says(c, pages, 13, "four dupes before issue 40's close: %s" % in_40,
         "Issue 40 scored four dupes as good releases: VAESTYX's second RIP of Sollock Assault (22 January) and propers by KRAERNYX, YOURNOVA and DRAENDON over their own good copies",
         len(in_40) == 4 and ("VAESTYX", "RIP", "22-01") in in_40 and
         {g for g, _, _ in in_40} == {"VAESTYX", "KRAERNYX", "YOURNOVA", "DRAENDON"})
    says(c, pages, 13, "DRAENDON's second RIP of Kaldrith Tactics on 9 April", "DRAENDON's second RIP of Kaldrith Tactics (9 April)",
         in_41 == [("DRAENDON", "RIP", "Kaldrith Tactics", "09-04")], str(in_41))
    printed = [dict(r, nuked=False) if r in fixed else dict(r) for r in log]
    score(printed, types, values)
    same = lambda a, b: [(r["name"], r["points"]) for r in a] == [(r["name"], r["points"]) for r in b]
    ranks_of = lambda ranked: [r["name"] for r in ranked]
    says(c, pages, 13, "issue 40's monthly chart as printed, its yearly and all-time ranks not",
         "its monthly chart comes out as printed, the others not",
         same(chart(printed, a40, b40), prev_month) and
         ranks_of(chart(printed, ys, b40)) != ranks_of(chart(log, ys, b40)) and
         ranks_of(chart(printed, ys, b40, groups)) != ranks_of(prev_alltime))


    # Monthly overview.
    P = by(prev_month)
    mv = lambda g: P[g]["rank"] - M[g]["rank"] if g in P else None
    printed_rows = month[:28]
    newcomers = [r["name"] for r in printed_rows if r["name"] not in P]
    jump = max((r for r in printed_rows if r["name"] in P), key=lambda r: mv(r["name"]))
    fall = min((r for r in printed_rows if r["name"] in P), key=lambda r: mv(r["name"]))
    says(c, pages, 2, "DRAENDON third in issue 40, the month's figures",
         "Third in issue 40, they came back with %d releases and %d points, %d of those releases the first of their title"
         % (M["DRAENDON"]["releases"], M["DRAENDON"]["points"], M["DRAENDON"]["firsts"]), P["DRAENDON"]["rank"] == 3)
    says(c, pages, 2, "VRALLEON held second, KRAERNYX last month's leader third",
         "VRALLEON held second with %d, and last month's leader KRAERNYX slipped to third with %d"
         % (month[1]["points"], month[2]["points"]),
         month[1]["name"] == "VRALLEON" and P["VRALLEON"]["rank"] == 2 and prev_month[0]["name"] == "KRAERNYX"
         and month[2]["name"] == "KRAERNYX")
    says(c, pages, 2, "ZHERKOTH up to fourth", "ZHERKOTH climbed %d places to fourth" % mv("ZHERKOTH"), M["ZHERKOTH"]["rank"] == 4)
    says(c, pages, 2, "TRYZEON jumped furthest", "TRYZEON jumped furthest, %d places to %s, from a first release on %s"
         % (mv("TRYZEON"), {6: "sixth"}.get(M["TRYZEON"]["rank"], "?"),
            min(r["date"] for r in log if r["group"] == "TRYZEON").strftime("%d-%m-%Y")),
         jump["name"] == "TRYZEON" and groups["TRYZEON"]["releases"] == 0)
    says(c, pages, 2, "QERKEON the only newcomer of the printed rows", "QERKEON are new in the chart at %s" % ordinal(M["QERKEON"]["rank"]),
         newcomers == ["QERKEON"], str(newcomers))
    says(c, pages, 2, "TRIAVON the hardest fall", "TRIAVON, down %d places to %s after %d releases"
         % (-mv("TRIAVON"), ordinal(M["TRIAVON"]["rank"]), M["TRIAVON"]["releases"]), fall["name"] == "TRIAVON")
    most_nukes = max(r["nukes"] for r in month)
    says(c, pages, 2, "DRAENDON the most nukes of the month", "DRAENDON had the most nukes, %d" % most_nukes,
         [r["name"] for r in month if r["nukes"] == most_nukes] == ["DRAENDON"])
    says(c, pages, 2, "PHENDRIS's nukes", "PHENDRIS lost %d of %d and ended the month on %d points"
         % (M["PHENDRIS"]["nukes"], M["PHENDRIS"]["releases"], M["PHENDRIS"]["points"]), True)
    month_log = [r for r in log if ms <= r["date"] <= me]
    says(c, pages, 2, "the month's totals", "All told %d groups put out %d releases of %d titles worth %d points, and %d releases were nuked"
         % (len(month), len(month_log), len({r["title"] for r in month_log}), sum(r["points"] for r in month_log),
            sum(r["nuked"] for r in month_log)), True)
    counts = {}
    for r in sorted(month_log, key=lambda r: (r["date"], r["line"])):
        t = counts.setdefault(r["title"], {"n": 0, "groups": set(), "first": (r["date"], r["line"])})
        t["n"] += 1
        t["groups"].add(r["group"])
    # Most releases first; a tie goes to the title that came out first.
    top = sorted(counts.items(), key=lambda kv: (-kv[1]["n"], kv[1]["first"]))[:5]
    table = []
    for text, _ in pages[2]:
        m = re.match(r"\s+\d\.\s+(.+?)\s+(\d+) releases\s+(\d+) groups", text)
        if m:
            table.append(m.groups())
    mine = [(t, str(v["n"]), str(len(v["groups"]))) for t, v in top]
    c.that("slot 2: the titles everybody wanted, releases and groups of the top five", table == mine,
           "page %s, world %s" % (table, mine))
    start = datetime.date(2006, 12, 27)
    months = (ms.year - start.year) * 12 + ms.month + 1 - start.month
    says(c, pages, 11, "months since issue 1 (%d)" % months, "Forty months ago we said", months == 40)


    # Rules: the worked examples are the first release of the month of their kind.
    month_log = sorted((r for r in log if ms <= r["date"] <= me), key=lambda r: (r["date"], r["line"]))
    kinds = {
        "a first release that is not an ISO": lambda r: r["first"] and r["type"] != "ISO",
        "a first ISO of more than one disc": lambda r: r["first"] and r["type"] == "ISO" and r["discs"] > 1,
        "a nuked release": lambda r: r["nuked"],
        "a proper": lambda r: r["proper"] and not r["nuked"],
        "an internal release": lambda r: r["internal"] and not r["nuked"],
        # Of a type that can be first: a FIX is never first, so it shows nothing.
        "a release that was not first": lambda r: not (r["first"] or r["nuked"] or r["proper"] or r["internal"])
        and "never_first" not in types[r["type"]]["flags"],
    }
    lines = [t for t, _ in pages[12]]
    for kind, fits in kinds.items():
        r = next(x for x in month_log if fits(x))
        at = next(i for i, t in enumerate(lines) if t.strip() == "Example: " + kind)
        head = "%s  %s  \"%s\"  %s" % (r["date"].strftime("%d-%m-%Y"), r["group"], r["title"],
                                     r["type"] + (" x%d" % r["discs"] if r["discs"] > 1 else ""))
        total_line = next(t for t in lines[at:] if "points of the release" in t)
        c.that("slot 12: example of %s is the month's first such release, and scores as the log does" % kind,
               lines[at + 1].strip() == head and int(total_line.split()[-1]) == r["points"],
               "%r / %r, world %r %d" % (lines[at + 1].strip(), total_line.strip(), head, r["points"]))
    # The worked month of ZHERKOTH.
    z = [r for r in month_log if r["group"] == "ZHERKOTH"]
    tally = [t.split() for t in lines if re.match(r"\s+\d\d-\d\d-\d{4}  \S", t) and t.rstrip()[-1].isdigit()
             and len(t.split()) >= 4 and t.split()[-2].lstrip("-").isdigit()]
    run, mine = 0, []
    for r in z:
        run += r["points"]
        mine.append((r["date"].strftime("%d-%m-%Y"), str(r["points"]), str(run)))
    c.that("slot 12: the worked month of ZHERKOTH, every release, its points and the running sum",
           [(t[0], t[-2], t[-1]) for t in tally] == mine, "%d rows against %d" % (len(tally), len(mine)))

    # The tables by type: slot 12 for the month, slot 4 for the year.
    for slot, a, b in ((12, ms, me), (4, ys, me)):
        got = {}
        for t, _ in pages[slot]:
            m = re.match(r"\s+(ISO|RIP|UPDATE|TRAINER|DOX|FIX|ALL)\s+(\d+)\s+(\d+)\s+(-?\d+)", t)
            if m:
                got[m.group(1)] = tuple(int(x) for x in m.groups()[1:])
        period = [r for r in log if a <= r["date"] <= b]
        want = {t: (sum(r["type"] == t for r in period), sum(r["type"] == t and r["nuked"] for r in period),
                    sum(r["points"] for r in period if r["type"] == t)) for t in types}
        want["ALL"] = (len(period), sum(r["nuked"] for r in period), sum(r["points"] for r in period))
        c.equal("slot %d: releases, nukes and points per type" % slot, got, want)

    # The titles of the year (slot 6), as the month's of slot 2.
    counts = {}
    for r in sorted(log, key=lambda r: (r["date"], r["line"])):
        t = counts.setdefault(r["title"], {"n": 0, "groups": set(), "first": (r["date"], r["line"])})
        t["n"] += 1
        t["groups"].add(r["group"])
    top = sorted(counts.items(), key=lambda kv: (-kv[1]["n"], kv[1]["first"]))[:5]
    table = []
    for text, _ in pages[6]:
        m = re.match(r"\s+\d\.\s+(.+?)\s+(\d+) releases\s+(\d+) groups", text)
        if m:
            table.append(m.groups())
    mine = [(t, str(v["n"]), str(len(v["groups"]))) for t, v in top]
    c.that("slot 6: the titles of the year, releases and groups of the top five", table == mine,
           "page %s, world %s" % (table, mine))

    # Letters.
    trio = [M[g] for g in ("KADREL", "TEILDYN", "SKAELLORA")]
    says(c, pages, 14, "KADREL, TEILDYN and SKAELLORA: equal points, fewer releases ranked higher",
         "share %d points from %d, %d and %d releases, and stand %s, %s and %s in that order"
         % ((trio[0]["points"],) + tuple(r["releases"] for r in trio) + tuple(ordinal(r["rank"]) for r in trio)),
         len({r["points"] for r in trio}) == 1 and [r["rank"] for r in trio] == sorted(r["rank"] for r in trio))
    says(c, pages, 14, "BROSTIS: no release this year, second all-time, VRALLEON behind",
         "Their %d points from earlier years keep them second in the all-time chart, for now: VRALLEON are %d points behind"
         % (A["BROSTIS"]["points"], A["BROSTIS"]["points"] - A["VRALLEON"]["points"]),
         "BROSTIS" not in Y and A["BROSTIS"]["rank"] == 2)

    # Words the data does not bear out.
    for slot in (7, 9, 13):
        c.that("slot %d: no group called retired (groups.txt knows only 'retired or quiet')" % slot,
               not re.search(r"\bretired\b(?! or quiet)", page_text(pages, slot)), "says retired")
    top10_idle = [r["name"] for r in alltime[:10] if r["name"] not in Y]
    says(c, pages, 9, "six of the top ten have no release this year", "Six of the top ten have no release this year",
         len(top10_idle) == 6, str(top10_idle))
    c.that("slot 11 vs slot 10: empty menu cells light up under the mouse, they do not stay dark",
           "stay dark" not in page_text(pages, 11) and "lights up under the mouse" in page_text(pages, 10))
    c.that("slot 12: no rule about titles from an earlier year that the log can never apply",
           "earlier year earns no first bonus" not in page_text(pages, 12))


# ---------------------------------------------------------------- the music


def u16(d, at):
    return d[at] | d[at + 1] << 8


def u32(d, at):
    return u16(d, at) | u16(d, at + 2) << 16


def read_xm(path):
    """An XM module as a player reads it: tracker name, order list, instrument
    names and each pattern's rows of [note, instrument, volume, effect, parameter]."""
    d = open(path, "rb").read()
    length, channels, count, instruments = u16(d, 64), u16(d, 68), u16(d, 70), u16(d, 72)
    xm = {"tracker": d[38:58].decode("latin-1").rstrip(" \0"), "orders": list(d[80:80 + length]),
          "channels": channels, "patterns": [], "instruments": []}
    at = 60 + u32(d, 60)
    for _ in range(count):
        rows, size = u16(d, at + 5), u16(d, at + 7)
        data, at, i, cells = d[at + u32(d, at):at + u32(d, at) + size], at + u32(d, at) + size, 0, []
        while size and len(cells) < rows * channels:
            if data[i] & 0x80:
                mask, i, cell = data[i], i + 1, [0] * 5
                for k in range(5):
                    if mask >> k & 1:
                        cell[k], i = data[i], i + 1
            else:
                cell, i = list(data[i:i + 5]), i + 5
            cells.append(cell)
        cells += [[0] * 5] * (rows * channels - len(cells))
        xm["patterns"].append([cells[r * channels:(r + 1) * channels] for r in range(rows)])
    for _ in range(instruments):
        size, samples = u32(d, at), u16(d, at + 27)
        xm["instruments"].append(d[at + 4:at + 26].decode("latin-1").rstrip(" \0"))
        header = u32(d, at + 29) if samples else 0
        at += size
        data = sum(u32(d, at + k * header) for k in range(samples))
        at += samples * header + data
    return xm


def xm_bars(xm, bar_rows):
    """The song bar by bar in play order: per bar, the struck notes as
    (instrument name, volume column or None). A note without an instrument
    plays the channel's last one; a note at volume 0 is not heard."""
    current, bars = [0] * xm["channels"], []
    for order in xm["orders"]:
        rows = xm["patterns"][order]
        for start in range(0, len(rows), bar_rows):
            bar = []
            for row in rows[start:start + bar_rows]:
                for ch, (note, ins, vol, _, _) in enumerate(row):
                    current[ch] = ins or current[ch]
                    if 1 <= note <= 96 and current[ch] and vol != 0x10:
                        bar.append((xm["instruments"][current[ch] - 1], vol - 0x10 if 0x10 <= vol <= 0x50 else None))
            bars.append(bar)
    return bars


def xmt_bar_rows(path):
    """Rows per bar of an .xmt or tune source (its `bar` line, 16 without one)."""
    m = re.search(r"^bar (\d+)", open(path, encoding="utf-8").read(), re.M)
    return int(m.group(1)) if m else 16


def sid_blocks(path):
    """A tune source's blocks: (first line's words, the words of its continuation lines)."""
    blocks = []
    for line in open(path, encoding="utf-8"):
        words = []
        for w in line.split():
            if w.startswith("#"):
                break
            words.append(w)
        if not words:
            continue
        if line[0] not in " \t":
            blocks.append((words, []))
        elif blocks:
            blocks[-1][1].append(words)
    return blocks


def expand(words):
    """[ ... ]N and NAME*N written out."""
    out, i = [], 0
    while i < len(words):
        w = words[i]
        if w == "[":
            depth, j = 1, i + 1
            while depth:
                depth += {"[": 1}.get(words[j], -1 if words[j].startswith("]") else 0)
                j += 1
            out += expand(words[i + 1:j - 1]) * int(words[j - 1][1:] or 1)
            i = j
            continue
        m = re.fullmatch(r"(.+)\*(\d+)", w)
        out += [m.group(1)] * int(m.group(2)) if m else [w]
        i += 1
    return out


def sid_voice_notes(path, song, voice):
    """The notes voice `voice` of song `song` (both from 1) plays, as (row, note or 'r', instrument)."""
    patterns, songs, notes = {}, [], []
    for first, rest in sid_blocks(path):
        if first[0] == "pattern":
            patterns[first[1]] = [w for line in [first[2:]] + rest for w in line]
        elif first[0] == "song":
            songs.append({line[0]: line[1:] for line in rest})
    row = 0
    for name in expand(songs[song - 1]["v%d" % voice]):
        if name == "|" or re.fullmatch(r"t[+-]?\d+", name):
            continue
        length, inst = 1, None
        for w in expand(patterns[name]):
            m = re.fullmatch(r"([a-g][#b]?\d|r)(?:/(\d+))?", w)
            if w.startswith("@"):
                inst = w[1:]
            elif w.startswith("/"):
                length = int(w[1:])
            elif m:
                length = int(m.group(2) or length)
                notes.append((row, m.group(1), inst))
                row += length
    return notes


def check_music(c, pages, music_dir):
    credits = {}
    for line in open(music_dir + "/credits.txt", encoding="utf-8"):
        if "=" in line and not line.startswith("#"):
            k, v = line.split("=", 1)
            credits[k.strip()] = v.strip()
    composer, handle = credits["composer"], credits["composer_handle"]
    xms = [read_xm("%s/xm/song%d.xm" % (music_dir, n)) for n in range(1, 5)]
    sid_authors = []
    for n in range(1, 13):
        d = open("%s/sid/tune%02d.sid" % (music_dir, n), "rb").read()
        sid_authors.append(d[0x36:0x56].decode("latin-1").rstrip("\0"))
    text = page_text(pages, 15)

    # Who made the music: every module and PSID file carries the one composer.
    says(c, pages, 15, "sixteen tunes, all by the composer the modules and PSID files name",
         "sixteen tunes by %s" % composer,
         all(x["tracker"] == handle and "composed by " + composer in x["instruments"] for x in xms)
         and sid_authors == ["%s (%s)" % (composer, handle)] * 12, str(sid_authors))
    says(c, pages, 15, "the composer's handle", "%s, who signs her work %s" % (composer, handle), True)
    says(c, pages, 15, "the twelve intro tunes are hers too", "and all twelve are hers, like the four reader tunes",
         True)
    c.that("slot 15: the composer credited once, not on every tune", "composed by" not in text,
           "%d times 'composed by'" % text.count("composed by"))

    # MUSIC 2: the air lead plays in two runs of bars (each pattern of its part, every bar).
    bars = xm_bars(xms[1], xmt_bar_rows(music_dir + "/xm/song2.xmt"))
    runs, run = [], 0
    for bar in bars + [[]]:
        if any(name == "air lead" for name, _ in bar):
            run += 1
        elif run:
            runs, run = runs + [run], 0
    says(c, pages, 15, "MUSIC 2: the air lead in two spells of eight bars (%s of %d bars)" % (runs, len(bars)),
         "airy lead sings for two spells of eight bars only", runs == [8, 8], str(runs))

    # MUSIC 3: the first four bars hold kick, bass and hats alone, at lower note volumes.
    rows = xmt_bar_rows(music_dir + "/xm/song3.xmt")
    bars = xm_bars(xms[2], rows)
    first = len(xms[2]["patterns"][xms[2]["orders"][0]]) // rows
    opening = [note for bar in bars[:first] for note in bar]
    heard = {name for name, _ in opening}
    loud = {}
    for bar in bars[first:]:
        for name, vol in bar:
            loud[name] = max(loud.get(name, 0), 64 if vol is None else vol)
    quiet = all(vol is not None and vol <= loud[name] / 2 for name, vol in opening)
    says(c, pages, 15, "MUSIC 3 opens quietly on kick, bass and hats alone (%d bars: %s)" % (first, sorted(heard)),
         "It starts quietly, with kick, bass and hats alone for four bars",
         first == 4 and heard == {"kick", "pluck bass", "hat"} and quiet and set(loud) > heard)

    # F3: voice 3 rests for eight bars, then the lead comes in.
    source = music_dir + "/sid/tune03.txt"
    riff, lead = [sid_voice_notes(source, 1, v) for v in (1, 2)], sid_voice_notes(source, 1, 3)
    entry = next((row, inst) for row, note, inst in lead if note != "r")
    says(c, pages, 15, "F3: eight bars of riff before the lead (voice 3 first plays at row %d, %s)" % entry,
         "eight bars of riff before the lead", entry == (8 * xmt_bar_rows(source), "lead")
         and all(v[0][0] == 0 and v[0][1] != "r" for v in riff), str(entry))

    # The afternoon and the night: the page does not pin every tune to an afternoon.
    c.that("slot 15: no afternoon rule beside a tune written the night before the deadline",
           not ("afternoon" in text and "the night before our deadline" in text))


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    world_dir, pages_path = args[0], args[1]
    verbose = "-v" in sys.argv
    issue, groups, types, values, log = load_world(world_dir)
    score(log, types, values)
    pages = load_pages(pages_path)
    c = Checks()

    ms, me = day(issue["month_start"]), day(issue["month_end"])
    ps, pe = day(issue["previous_month_start"]), day(issue["previous_month_end"])
    ys = day(issue["year_start"])
    month, prev_month = chart(log, ms, me), chart(log, ps, pe)
    year, prev_year = chart(log, ys, me), chart(log, ys, pe)
    alltime, prev_alltime = chart(log, ys, me, groups), chart(log, ys, pe, groups)
    by = lambda ranked: {r["name"]: r for r in ranked}
    M, Y, A = by(month), by(year), by(alltime)

    # The log against the rules page.
    c.that("log: no dupe that is not flagged nuked (a group's second good copy of a title in a type)",
           not dupes(log), "lines %s" % dupes(log))
    c.that("log: every group of the log is in groups.txt", all(r["group"] in groups for r in log))

    # The three charts, every row; the release lists, every row.
    check_chart(c, pages, 1, "monthly", month, move(month, prev_month), 28)
    check_chart(c, pages, 5, "yearly", year, move(year, prev_year), 32)
    check_chart(c, pages, 8, "all-time", alltime, move(alltime, prev_alltime), 150)
    check_release_lists(c, pages, log, year, (ms, me))

    # Fact sentences, page by page: the words the page must hold, built from the
    # world's figures. Each is (slot, what it states, the words).
    def total(ranked, field):
        return sum(r[field] for r in ranked)

    titles = lambda a, b: len({(r["title"]) for r in log if a <= r["date"] <= b})
    D, V, K = M["DRAENDON"], Y["VRALLEON"], Y["KRAERNYX"]
    facts = [
        (1, "monthly chart heading: groups and points", "%d groups scored %d points" % (len(month), total(month, "points"))),
        (5, "yearly chart heading: releases and groups", "%d releases by %d groups" % (len(log), len(year))),
        (8, "all-time chart heading: groups on record", "%d groups on record" % len(alltime)),
        (13, "credits: releases of the year, groups, releases of the month",
         "logged %d releases of %d groups this year, %d of them" % (len(log), len(year), total(month, "releases"))),
        (13, "credits: releases month, year, on record", "releases %d this month, %d this year, %d on record"
         % (total(month, "releases"), total(year, "releases"), total(alltime, "releases"))),
        (13, "credits: points month, year, on record", "points %d this month, %d this year, %d on record"
         % (total(month, "points"), total(year, "points"), total(alltime, "points"))),
        (13, "credits: groups month, year, on record", "groups %d scored this month, %d this year, %d on record"
         % (len(month), len(year), len(alltime))),
        (13, "credits: firsts month and year", "firsts %d this month, %d this year" % (total(month, "firsts"), total(year, "firsts"))),
        (13, "credits: nukes month and year", "nukes %d this month, %d this year" % (total(month, "nukes"), total(year, "nukes"))),
        (13, "credits: titles month and year", "titles %d this month, %d this year" % (titles(ms, me), titles(ys, me))),
        (3, "group of the month: releases and points", "%d releases, %d points, first of the month" % (D["releases"], D["points"])),
        (3, "group of the month: nukes", "%d DRAENDON releases were nuked this month" % D["nukes"]),
        (3, "group of the month: the month in numbers", "releases %d points %d firsts %d nukes %d"
         % (D["releases"], D["points"], D["firsts"], D["nukes"])),
        (3, "group of the month: yearly points", "with %d points, %s and %s" % (Y["DRAENDON"]["points"], year[0]["name"], year[1]["name"])),
        (6, "yearly overview: leader's points and gap", "lead with %d points, only %d ahead of KRAERNYX"
         % (V["points"], V["points"] - K["points"])),
        (6, "yearly overview: the four's share", "(%d per cent)" % round(100 * total(year[:4], "points") / total(year, "points"))),
        (6, "yearly overview: ZHERKOTH's points and share of THORVAX's", "have %d, %d per cent of what the fourth has"
         % (Y["ZHERKOTH"]["points"], round(100 * Y["ZHERKOTH"]["points"] / Y["THORVAX"]["points"]))),
        (6, "yearly overview: nukes", "VRALLEON have the most nukes of the year, %d, KRAERNYX have %d and DRAENDON %d, of the year's %d."
         % (V["nukes"], K["nukes"], Y["DRAENDON"]["nukes"], total(year, "nukes"))),
        (6, "yearly overview: the year's totals", "So far %d groups have put out %d releases of %d titles, %d points in all, with %d nukes"
         % (len(year), len(log), titles(ys, me), total(year, "points"), total(year, "nukes"))),
        (9, "all-time overview: groups, releases, points", "%d groups, %d releases and %d points since"
         % (len(alltime), total(alltime, "releases"), total(alltime, "points"))),
        (9, "all-time overview: KRAERNYX's lead", "not going anywhere: %d points" % (alltime[0]["points"] - alltime[1]["points"])),
        (9, "all-time overview: VRALLEON behind BROSTIS", "VRALLEON are %d points behind BROSTIS"
         % (A["BROSTIS"]["points"] - A["VRALLEON"]["points"])),
        (9, "all-time overview: DRAENDON's place", "up to %s with %d" % (ordinal(A["DRAENDON"]["rank"]), A["DRAENDON"]["points"])),
    ]
    for slot, what, words in facts:
        c.that("slot %d, %s" % (slot, what), words in page_text(pages, slot), "missing %r" % words)

    # Sentences that state a fact in words rather than figures.
    check_words(c, pages, log, groups, issue, month, prev_month, year, alltime, prev_alltime, types, values)
    if len(args) > 2:
        check_music(c, pages, args[2])

    for line in c.done if verbose else []:
        print("ok    " + line)
    for line in c.failed:
        print("FAIL  " + line)
    print("%d checks, %d failed" % (len(c.done) + len(c.failed), len(c.failed)))
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main())
