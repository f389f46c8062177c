#!/usr/bin/env python3
"""An independent fact-check of the issue's pages.

It reads only the raw world files (assets/world/*.txt), the pages' final
text as the program carries it (the generated issue_pages.cpp) and, when
given, the music as it is committed (assets/music: the XM modules, the PSID
files, the tune sources and credits.txt). It shares no code with the page
tool or the music tools: it reads the rules off the rules page (its tables,
its steps, its rounding, its order of ties), scores the log by them and
counts the charts itself, reads the modules' patterns and the tunes' notes,
and holds every chart and table row, every worked example and every figure,
rank, move, date and count of the prose against that recount, wherever the
figure stands in its sentence.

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


ORDER = {"ties": "fewer", "names": "alphabetical"}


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
    # The order of ties is the rules page's (read_rules sets ORDER from it).
    sign = 1 if ORDER["ties"] == "fewer" else -1
    ranked = sorted(tally.items(), key=lambda kv: (-kv[1]["points"], sign * kv[1]["releases"], kv[0]))
    if ORDER["names"] == "reverse":
        ranked = sorted(ranked, key=lambda kv: (-kv[1]["points"], sign * kv[1]["releases"]))  # stable: names reversed below
        ranked = [kv for _, kv in sorted(enumerate(ranked), key=lambda x: (-x[1][1]["points"], sign * x[1][1]["releases"], -x[0]))]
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


# ---------------------------------------------------------------- the prose, fact by fact
#
# The prose is not matched sentence by sentence. Every figure, rank, move, date
# and count in words that a page's text holds is taken apart from its sentence
# and must be a fact of the recount: a fact of a group named beside it (in its
# clause, else its sentence, else the last group the paragraph named), a fact
# of two groups named in the sentence (a gap, a share), or a fact of the whole
# issue. A unit beside the figure ("points", "places", "nukes") narrows the
# facts it may be; a direction ("up", "down") fixes a move's sign; "first
# release on" and "since" fix which of a group's days a date is. A rewording
# that keeps the facts passes; a figure, a name or a day changed fails.

WORDS = {w: n for n, w in enumerate(
    "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
    "seventeen eighteen nineteen twenty".split())}
WORDS.update({"thirty": 30, "forty": 40, "fifty": 50, "sixty": 60})
ORDINAL_WORDS = {w: n for n, w in enumerate(
    "zeroth first second third fourth fifth sixth seventh eighth ninth tenth eleventh twelfth".split())}
MONTHS = {m: i for i, m in enumerate("January February March April May June July August September October "
                                      "November December".split(), 1)}
TYPES = ("ISO", "RIP", "UPDATE", "TRAINER", "DOX", "FIX")

# The unit a figure carries, and the facts it may then be.
UNITS = [
    (r"points?", {"points", "gap", "history.points", "penalty", "bonus", "base"}),
    (r"releases?|of those releases|of them", {"releases", "history.releases", "firsts", "nukes", "release_days"}),
    (r"nukes?|(?:releases |of them )?were nuked|nuked", {"nukes"}),
    (r"places?", {"places"}),
    (r"days?", {"days_led", "release_days", "days", "days_gap"}),
    (r"per cent", {"share"}),
    (r"times", {"lead_changes", "nukes"}),
    (r"groups?", {"groups", "groups_cited"}),
    (r"titles?", {"titles"}),
    (r"firsts", {"firsts"}),
    (r"dupes?|such propers", {"dupes", "own_propers"}),
    (r"months?", {"months"}),
    (r"issues?", {"issues"}),
    (r"(?:\w+ )?tunes", {"tunes"}),
]
UP = r"\b(?:up|climbed|climb|jumped|rose|gained|passed)\b"
DOWN = r"\b(?:down|fell|fall|slipped|dropped|lost|sank)\b"


def number_word(w):
    w = w.lower()
    if w in WORDS:
        return WORDS[w]
    if "-" in w:
        a, b = w.split("-", 1)
        if a in WORDS and b in WORDS and WORDS[a] >= 20 and WORDS[b] < 10:
            return WORDS[a] + WORDS[b]
    return None


def ordinal_word(w):
    w = w.lower()
    m = re.fullmatch(r"(\d+)(st|nd|rd|th)", w)
    if m:
        return int(m.group(1)) if ordinal(int(m.group(1))) == w else -1
    if w in ORDINAL_WORDS:
        return ORDINAL_WORDS[w]
    if "-" in w:
        a, b = w.split("-", 1)
        if a in WORDS and b in ORDINAL_WORDS:
            return WORDS[a] + ORDINAL_WORDS[b]
    return None


class World:
    """The recount the prose is held against: per group, a set of (kind, value)."""

    def __init__(self, issue, groups, log, types, values, charts):
        self.groups = set(groups)
        self.per_group = {g: set() for g in groups}
        self.pair = {}
        self.issue = set()
        self.charts = charts
        add = lambda g, kind, v: self.per_group[g].add((kind, v))
        for period, ranked in charts.items():
            for r in ranked:
                g = r["name"]
                add(g, "rank", r["rank"])
                family = period.replace("prev_", "").split("_")[0]
                # rank@month: this issue's; rank@month.before: an earlier issue's.
                add(g, "rank@" + family + ("" if period == family else ".older" if period[-1].isdigit() else ".before"),
                    r["rank"])
                for f in ("points", "releases", "nukes", "firsts"):
                    add(g, f, r[f])
        for period in ("month", "year", "alltime"):
            before = {r["name"]: r["rank"] for r in charts["prev_" + period]}
            for r in charts[period]:
                d = before[r["name"]] - r["rank"] if r["name"] in before else None
                if d is not None:
                    add(r["name"], "move", d)
                    add(r["name"], "move@" + period, d)
                    add(r["name"], "places", abs(d))
        this_year = int(issue["year"])
        for g, h in groups.items():
            add(g, "founded", h["founded"])
            add(g, "age", this_year - h["founded"])
            add(g, "history.points", h["points"])
            add(g, "history.releases", h["releases"])
        by_group = {}
        for r in log:
            by_group.setdefault(r["group"], []).append(r)
        for g, rs in by_group.items():
            days = sorted({r["date"] for r in rs})
            add(g, "release_days", len(days))
            add(g, "first_day", days[0])
            add(g, "last_day", days[-1])
            for d in days:
                add(g, "day", d)
            ms, me = day(issue["month_start"]), day(issue["month_end"])
            mdays = [d for d in days if ms <= d <= me]
            if mdays:
                add(g, "first_day", mdays[0])
                add(g, "last_day", mdays[-1])
        # The yearly lead, day by day.
        ys, me = day(issue["year_start"]), day(issue["month_end"])
        lead, d, self.leaders = {}, ys, []
        while d <= me:
            top = chart(log, ys, d)[0]["name"]
            self.leaders.append((d, top))
            lead[top] = lead.get(top, 0) + 1
            d += datetime.timedelta(1)
        for g, n in lead.items():
            add(g, "days_led", n)
        changes = [(d, n, before) for (d, n), (_, before) in zip(self.leaders[1:], self.leaders) if n != before]
        self.lead_changes = changes
        for d, n, before in changes:
            add(n, "took_lead", d)
            add(before, "lost_lead", d)
        for d, n, before in changes:
            for g in (n, before):
                add(g, "lead_changes", sum(1 for _, a, b in changes if g in (a, b)))
        # Pairs: gaps and shares in every chart both stand in.
        for period in ("month", "year", "alltime"):
            pts = {r["name"]: r["points"] for r in charts[period]}
            for a in pts:
                for b in pts:
                    if a != b:
                        self.pair.setdefault((a, b, period), set()).update(
                            {("gap", abs(pts[a] - pts[b])),
                             ("share", round(100 * pts[a] / pts[b]) if pts[b] else None)})


# Lines other checks read whole: the titles tables, the worked month, the steps
# of a worked example and its release.
TABLE_ROWS = re.compile(r"\s+\d\.\s+.+\s+\d+ releases\s+\d+ groups|\s+(?:ISO|RIP|UPDATE|TRAINER|DOX|FIX|ALL)\s+\d+|\s+\d\d-\d\d-\d{4}  |\s+.* \.{3,}\s+[+-]?\d+$|"
                        r"\s+\d+ releases of \S+ this month")


def prose_units(lines, codes=None):
    """The page's prose, cut into units: a paragraph of prose lines, or one
    table row (a line with a gap of three spaces inside it) on its own, marked
    by a leading tab. Headings and band lines are no prose."""
    units, para = [], []
    for i, text in enumerate(lines):
        body = text.strip()
        # A heading: a line on the blue band, or a plain line between two red rules.
        if codes and (codes[i] == "4" or (0 < i < len(codes) - 1 and codes[i - 1] == "2" == codes[i + 1])):
            body = ""
        if not body or re.search(r"[║│┌└├─═█░▒▓]", body) or TABLE_ROWS.match(text):
            if para:
                units.append(" ".join(para))
                para = []
            continue
        if re.search(r"\S   +\S", body):
            if para:
                units.append(" ".join(para))
                para = []
            units.append("\t" + body)
        else:
            para.append(body)
    if para:
        units.append(" ".join(para))
    return units


def sentences(unit):
    if unit.startswith("\t"):
        return [unit]
    return [s for s in re.split(r"(?<=[.!?])\s+(?=\S)", unit) if s]


def clauses(sentence):
    """A sentence's clauses; a table row's cells, each label joined to the
    figure after it ("releases  64" reads "64 releases")."""
    if sentence.startswith("\t"):
        cells, out, label = re.split(r"\s{2,}", sentence.strip()), [], None
        for i, cell in enumerate(cells):
            if re.fullmatch(r"[a-z][a-z -]*", cell) and i + 1 < len(cells) and re.match(r"[+-]?\d", cells[i + 1]):
                label = cell
                continue
            for c in clauses(cell):
                # Every figure of the cell after a label carries the label's word.
                out.append(re.sub(r"^([+-]?\d+)(?!\S)", r"\1 " + label, c) if label else c)
            label = None
        return out
    return [c for c in re.split(r",\s+|\s+and\s+(?!\d)|\s+but\s+|;\s*|:\s+|\s*\(|\)\s*", sentence) if c]


TOKEN = re.compile(
    r"(?P<date>\b\d\d-\d\d-\d{4}\b|\b\d{1,2} (?:%s)(?: \d{4})?\b)|(?P<ord>\b\d+(?:st|nd|rd|th)\b|\b(?:[a-z]+-)?(?:second|third|fourth|fifth|"
    r"sixth|seventh|eighth|ninth|tenth|eleventh|twelfth)\b)|(?P<num>[+-]?\b\d+\b)|(?P<word>\b(?:[a-z]+-)?(?:two|three|four|five|six|"
    r"seven|eight|nine|ten|eleven|twelve|thirteen|fourteen|fifteen|sixteen|seventeen|eighteen|nineteen|twenty|"
    r"thirty|forty|fifty)\b)" % "|".join(MONTHS), re.I)


def to_date(text, year):
    """The day a page writes, or None for one no calendar has ("31-04-2010")."""
    try:
        if "-" in text:
            return day(text)
        d, m, *y = text.split()
        return datetime.date(int(y[0]) if y else year, MONTHS[m], int(d))
    except ValueError:
        return None


def unit_after(text):
    """The facts a figure may be, from the words after it ("" when none)."""
    for pattern, kinds in UNITS:
        if re.match(r"\s*(?:[A-Z]{3,}\s+)?(?:more\s+|extra\s+|good\s+|such\s+)?(?:%s)\b" % pattern, text):
            return kinds
    return None


def check_prose(c, pages, slots, world, globals_, exempt, whole):
    """Every figure of the prose is a fact of the recount."""
    year = int(max(d for d in globals_.get("date", {datetime.date(2010, 1, 1)})).year)
    bad = []
    checked = 0
    names = lambda text: [g for g in re.findall(r"\b[A-Z]{3,}\b", text) if g in world.groups] + [
        world.contacts[w] for w in re.findall(r"\b[A-Z][a-z]+\b", text) if w in world.contacts]
    for slot in slots:
        before = set()
        for unit in prose_units([t for t, _ in pages[slot]], [k for _, k in pages[slot]]):
            # A paragraph that names nobody speaks of the group the one before named.
            carry = set() if names(unit) and not re.match(r"They |Their ", unit) else set(before)
            before = set(names(unit)) or before
            for sentence in sentences(unit):
                if any(re.search(p, sentence) for p in list(NO_FIGURES.get(slot, ())) + whole.get(slot, [])):
                    continue
                named_s = names(sentence)
                subjects = subject_mentions(sentence, world)
                at, last_unit, named_chart = 0, [None], None
                for clause in clauses(sentence):
                    at = max(at, sentence.find(clause, at))
                    # The chart a clause speaks of: its own words, else those of the last
                    # clause before that named one beside a figure ("yearly chart 3 (move +1)").
                    here = chart_named(clause)
                    period = here or named_chart
                    if here and TOKEN.search(clause):
                        named_chart = here
                    if any(re.search(key, clause) for key in exempt.get(slot, ())):
                        continue
                    owners = set(names(clause))
                    if not owners and re.match(r"(?:They|they|Their|their)\b", clause) and carry:
                        owners = set(carry)  # "they": the group the paragraph before named
                    elif not owners:
                        # A clause that names nobody speaks of the subject named last before it.
                        owners = set([g for pos, g in subjects if pos < at][-1:])
                    owners = owners or set(named_s) | carry
                    for m in TOKEN.finditer(clause):
                        if m.group("word") and slot in WORDS_ARE_PROSE:
                            continue
                        pair_groups = set(names(clause))
                        what = explain(m, clause, owners, set(named_s) | carry, world, globals_, year,
                                       unit[:unit.find(sentence)] + sentence[:at], period or SLOT_CHART[slot],
                                       last_unit, pair_groups, SLOT_CHART[slot])
                        checked += 1
                        if what is not True:
                            bad.append("slot %d: %r in %r: %s" % (slot, m.group(0), clause.strip(), what))
                carry |= set(named_s)
    c.that("prose: every figure, rank, move, date and count in words is a fact of the recount (%d of them)"
           % checked, not bad, "; ".join(bad))
    return bad


def subject_mentions(sentence, world):
    """The groups a sentence names as its subjects, with their places: not the
    ones passed, raced, trailed or led ("passed FODREX and THORVAX")."""
    out, was_object = [], False
    for m in re.finditer(r"\b[A-Z]{3,}\b", sentence):
        if m.group(0) not in world.groups:
            continue
        before = sentence[max(0, m.start() - 14):m.start()]
        obj = bool(re.search(r"(?:passed|ahead of|behind|race|over|than|with|by|to)\s+$", before)) or \
            bool(was_object and re.search(r"\band\s+$", before))
        was_object = obj
        if not obj:
            out.append((m.start(), m.group(0)))
    return out


def sentence_is_row(lead):
    return lead.startswith("\t")


def chart_named(text):
    """The chart a text speaks of, by its words ("monthly", "all-time"), or None.
    "The month's 643 points" is a group's points of the month, not a chart its
    ranks and moves are read in."""
    text = re.sub(r"\bthe (?:month|year)'s (?=\d)", " ", text)
    named = re.search(r"\b(monthly|yearly|all-time) chart", text, re.I)
    if named:
        return {"monthly": "month", "yearly": "year", "all-time": "alltime"}[named.group(1).lower()]
    for period, words in (("alltime", r"all-time|all time|on record|whole life"), ("year", r"\byear(?:ly)?\b"),
                          ("month", r"\bmonth(?:ly)?\b|\bissue \d+")):
        if re.search(words, text, re.I):
            return period
    return None


def explain(m, clause, owners, sentence_groups, world, globals_, year, lead, period, unit, pair_groups,
            default_chart):
    """True when the token is a fact of its owners, of two groups of its
    sentence or of the issue; else what is wrong."""
    before, after = clause[:m.start()], clause[m.end():]
    facts = set()
    for g in owners:
        facts |= world.per_group[g]
    # Gaps and shares between a group the clause names or speaks of and one
    # of its sentence or paragraph.
    pair_facts = set()
    # In the chart the clause or its sentence names, else the page's.
    gap_chart = chart_named(clause) or chart_named(lead.split(". ")[-1] + clause + after) or default_chart
    for a in set(owners) | set(pair_groups):
        for b in sentence_groups:
            pair_facts |= world.pair.get((a, b, gap_chart), set()) | world.pair.get((b, a, gap_chart), set())
    if m.group("date"):
        d = to_date(m.group("date"), year)
        if d is None:
            return "no such day"
        if re.search(r"first release|from nothing", before[-40:]):
            ok = ("first_day", d) in facts
        elif re.search(r"\bsince\b", before[-25:]):
            ok = ("last_day", d) in facts
        elif re.search(r"took the top|top on|took the lead", before):
            ok = ("took_lead", d) in facts
        elif re.search(r"until", before[-10:]):
            ok = ("lost_lead", d) in facts or ("took_lead", d) in facts
        else:
            ok = ("day", d) in facts or d in globals_["date"]
        return True if ok else "no such day of %s" % (sorted(owners) or "the issue")
    if m.group("ord"):
        n = ordinal_word(m.group("ord"))
        if n == -1:
            return "a misspelt ordinal"
        if re.match(r"\s+(?:%s|title|release|disc|copy|issue|good|time)\b" % "|".join(TYPES), after, re.I) or \
                re.search(r"\bthe\s*$", before) and re.match(r"\s+of (?:one|the next)", after) or \
                re.search(r"(?:every|a|one|their|after the|as the|our) $", before):
            return True  # "a second RIP", "the first bonus": not a rank
        if re.search(r"\bthe\s+$", before):
            # "what the fourth has": a group of the sentence by its rank.
            for g in sentence_groups:
                facts |= world.per_group[g]
        issue = re.search(r"\bissue (\d+)", clause)
        if issue:
            # "third in issue 40": the rank in that issue's chart.
            back = globals_["issue"] - int(issue.group(1))
            ok = ("rank@" + period + {0: "", 1: ".before", 2: ".older"}.get(back, ".none"), n) in facts
        else:
            ok = any(("rank@" + period + when, n) in facts for when in ("", ".before", ".older"))
        # "the 26th of one month to the 25th": the chart month's days.
        ok = ok or n in globals_["rank"] and (re.match(r"\s+(?:of|to)\b", after) or re.search(r"\bto\s+$", before))
        return True if ok else "%s is no rank of %s" % (m.group("ord"), sorted(owners) or "the issue")
    value = int(m.group("num")) if m.group("num") else number_word(m.group("word"))
    if value is None or m.group("word") and re.search(r"\bthe\s+$", before) and re.match(r"\s+of them", after):
        return True  # "the four of them": the groups just named
    text = m.group(0)
    chart_label = re.match(r"\s+(monthly|yearly|all-time) chart", after)
    if chart_label:
        period = {"monthly": "month", "yearly": "year", "all-time": "alltime"}[chart_label.group(1)]
    if m.group("num") and (re.match(r"\d+\.(?:\s|$)", clause[m.start():].strip()) and not before.strip() or
                           re.search(r"\brank\s+$", before) or chart_label):
        # A row's "4." and a "rank 4": this issue's rank in the chart spoken of.
        ok = ("rank@" + period, value) in facts
        return True if ok else "%s is no rank of %s" % (text, sorted(owners))
    if m.group("num") and re.search(r"\bwas\s+$", before):
        ok = ("rank@" + period + ".before", value) in facts  # "(was 3)"
        return True if ok else "%s is no earlier rank of %s" % (text, sorted(owners))
    t = re.search(r"\b(ISO|RIP|UPDATE|TRAINER|DOX|FIX)\s+$", before)
    if m.group("num") and t:
        # "ISO 10, RIP 6": a type's base points.
        return True if value == globals_["base"][t.group(1)] else "%s is not the base of %s" % (text, t.group(1))
    if m.group("num") and re.search(r"\btop\s+$", before):
        return True if ("rows", value) in {(k, v) for v, ks in globals_["kinds"].items() for k in ks} else \
            "no chart prints a top %d" % value
    if m.group("num") and re.search(r"\b(?:[Ii]ssues?|F|MUSIC|issues \d+ (?:and|to))\s*$", before):
        return True if 1 <= value <= globals_["issue"] + 1 else "no such issue"
    if m.group("num") and re.search(r"\b(?:F|section|top|[Ss]ections?)\s*$", before) or \
            m.group("word") and re.search(r"\b(?:first|top|last)\s*$", before):
        return True  # F1, section 7, the top 150, the first two: no figure of the data
    if m.group("num") and 1990 <= value <= year:
        ok = ("founded", value) in facts or value in globals_["year"]
        return True if ok else "%d is no year of %s" % (value, sorted(owners) or "the issue")
    kinds = unit_after(after)
    if kinds is None:
        # "the most nukes, 5", "days on top: 1": the unit just before the figure.
        u = re.search(r"\b(nukes?|points?|releases?|days(?= on top)|firsts|titles)(?: on top| of the (?:year|month))?"
                      r"\W{0,3}$", lead + before)
        kinds = unit_after(u.group(1)) if u else None
    if kinds is None and re.search(r"\blost\s+$", before):
        kinds = {"nukes"}  # "lost 2 of 8"
    elif kinds is None and re.search(r"\blost \d+ of\s+$", before):
        kinds = {"releases"}
    if kinds is None and (re.search(r"\b(?:up|down)\s+$", before) or re.match(r"\s+to\s+\w+(?:st|nd|rd|th)\b", after)):
        kinds = {"places"}  # "up 3", "down 1", "3 to 39th"
    if unit is not None:
        # "VRALLEON have 11 nukes and KRAERNYX 10": a bare figure after a name
        # takes the unit of the figure before it.
        if kinds is None and re.search(r"\b[A-Z]{3,}\s*$", before):
            kinds = unit[0]
        unit[0] = kinds or unit[0]
    signed = text[0] in "+-" and m.group("num")
    up, down = re.search(UP, before), re.search(DOWN, before)
    if not (up or down) and kinds == {"places"}:
        # "fell 5 places to 34th, SKEILLON 3 to 39th": the direction said last.
        said = [w for w in re.findall(r"%s|%s" % (UP, DOWN), lead)]
        up, down = (said and re.fullmatch(UP, said[-1])), (said and re.fullmatch(DOWN, said[-1]))
    candidates = set()
    for kind, v in facts | pair_facts:
        if kinds is not None and kind not in kinds:
            continue
        if kind == "places" and signed:
            continue
        candidates.add((kind, v))
    if signed:
        # A signed figure is a move in the chart spoken of, or a rule's value
        # where the words speak of nukes, bonuses or scores ("a nuke is -3").
        if ("move@" + period, value) in facts:
            return True
        ok = value in globals_["rule_values"] and re.search(r"nuke|bonus|proper|score|points", lead + clause) \
            and not re.search(r"\bmove\s+$", before) and not (sentence_is_row(lead) and not before.strip()) \
            and not re.match(r"\s+to\s+\d+(?:st|nd|rd|th)\b", after)  # "+6 to 22nd": a move
        return True if ok else "%s is no move of %s" % (text, sorted(owners))
    if (up or down) and kinds is not None and "places" in kinds:
        want = value if up and not down else -value
        return True if ("move@" + period, want) in facts else "%s places %s is no move of %s" % (
            value, "up" if want > 0 else "down", sorted(owners))
    if any(v == value for _, v in candidates):
        return True
    if value in globals_["number"] and (kinds is None or kinds & globals_["kinds"].get(value, set())):
        return True
    return "%s is no %sfact of %s" % (text, "/".join(sorted(kinds)) + " " if kinds else "", sorted(owners) or "the issue")


# ---------------------------------------------------------------- the rules page, step by step


def read_rules(c, pages, types, values):
    """The rules as the rules page states them: its tables, its steps, its
    rounding and its order of ties. Every statement of one rule on the page
    must agree with the others; the tables must be those of rules.txt."""
    text = page_text(pages, 12)
    rules = {"types": {}, "flags": {t: set(types[t]["flags"]) for t in types}}
    for t, _ in pages[12]:
        m = re.match(r"\s*│ (\w+)\s+│\s+(\d+) │\s+(?:\+(\d+)|(never)) │", t)
        if m and m.group(1) in types:
            rules["types"][m.group(1)] = {"base": int(m.group(2)), "first": int(m.group(3) or 0),
                                          "never": bool(m.group(4))}
    c.equal("slot 12: the table of types, base points, first bonuses and the types never first",
            rules["types"], {t: {"base": v["base"], "first": v["first"], "never": "never_first" in v["flags"]}
                             for t, v in types.items()})

    def one(what, pattern, convert=int, also=()):
        """The value a rule statement gives; every statement of it must agree."""
        found = [convert(x) for x in re.findall(pattern, text)]
        for p in also:
            found += [convert(x) for x in re.findall(p, text)]
        c.that("slot 12: %s stated, and the same each time it is (%s)" % (what, found), found and len(set(found)) == 1,
               "statements %s" % found)
        return found[0] if found else None

    rules["penalty"] = one("the nuke's score", r"nuked, it scores (-?\d+)",
                           also=[r"nuked release scores (-?\d+)", r"│ Nuke\s+│\s+(-?\d+) │"])
    rules["divisor"] = one("the internal divisor", r"divide the base by (\d+)",
                           also=[r"divided by (\d+)", r"│ Internal\s+│\s+base ÷ (\d+) │", r"internal: base / (\d+)"])
    rules["rounding"] = one("the internal rounding", r"round (down|up)\b", str, also=[r"rounded (down|up)\b"])
    rules["disc"] = one("the disc bonus", r"add (\d+) for every disc after the first",
                        also=[r"(\d+) points for every disc after the first", r"│ Extra disc\s+│\s+\+(\d+) │"])
    rules["proper"] = one("the proper bonus", r"proper, add (\d+)", also=[r"│ Proper\s+│\s+\+(\d+) │",
                                                                           r"earns (\d+) on top of everything"])
    rules["ties"] = one("the order of a tie on points", r"the group with (fewer|more) releases ranks higher", str,
                        also=[r"by their releases, the one with (fewer|more) first"])
    rules["names"] = one("the order of a tie on points and releases", r"the names decide, in (alphabetical|reverse) order",
                         str)
    c.that("slot 12: the internal release never takes the first bonus",
           "An internal release never gets the first bonus" in text or "never earns the first bonus" in text)
    for key, world_value in (("penalty", values["nuke_penalty"]), ("divisor", values["internal_divisor"]),
                             ("disc", values["disc_bonus"]), ("proper", values["proper_bonus"])):
        c.equal("slot 12: the %s the page states is that of rules.txt" % key, rules[key], world_value)
    return rules


def internal_base(base, rules):
    q, r = divmod(base, rules["divisor"])
    return q + (1 if r and rules["rounding"] == "up" else 0)


def score_by_rules(log, rules):
    """The rules page's section 4, its steps a to f, for every release in log order."""
    taken = set()
    for r in sorted(log, key=lambda r: (r["date"], r["line"])):
        t = rules["types"][r["type"]]
        r["first"] = False
        if r["nuked"]:
            r["points"] = rules["penalty"]
            continue
        p = t["base"]
        if r["internal"]:
            p = internal_base(p, rules)
        elif "never_first" not in rules["flags"][r["type"]] and (r["type"], r["title"]) not in taken:
            taken.add((r["type"], r["title"]))
            r["first"] = True
            p += t["first"]
        if "discs" in rules["flags"][r["type"]]:
            p += rules["disc"] * (r["discs"] - 1)
        if r["proper"]:
            p += rules["proper"]
        r["points"] = p


def check_examples(c, pages, log, rules, issue):
    """Each worked example of the rules page, recomputed from the page's own
    steps: every line of it, and its total against the log's score."""
    lines = [t for t, _ in pages[12]]
    ms, me = day(issue["month_start"]), day(issue["month_end"])
    found = 0
    for i, t in enumerate(lines):
        if not t.strip().startswith("Example: a") or "made-up" in t:
            continue
        found += 1
        m = re.match(r"\s*(\d\d-\d\d-\d{4})  (\S+)  \"(.*)\"  (\S+)(?: x(\d+))?$", lines[i + 1])
        if not m:
            c.that("slot 12: %s: its release" % t.strip(), False, "no release line: %r" % lines[i + 1])
            continue
        d, g, title, typ, discs = m.groups()
        rs = [r for r in log if r["date"] == day(d) and r["group"] == g and r["title"] == title and r["type"] == typ]
        if len(rs) != 1 or rs[0]["discs"] != int(discs or 1):
            c.that("slot 12: %s: its release is in the log" % t.strip(), False, lines[i + 1].strip())
            continue
        r, base = rs[0], rules["types"][typ]["base"]
        want, got = [], []
        if r["nuked"]:
            want.append(("nuked", rules["penalty"]))
        else:
            want.append(("base", base))
            if r["internal"]:
                want.append(("internal %d %s" % (rules["divisor"], rules["rounding"]), internal_base(base, rules)))
            elif "never_first" not in rules["flags"][typ]:
                want.append(("first" if r["first"] else "not first", rules["types"][typ]["first"] if r["first"] else 0))
            if r["discs"] > 1:
                want.append(("discs %d" % (r["discs"] - 1), rules["disc"] * (r["discs"] - 1)))
            if r["proper"]:
                want.append(("proper", rules["proper"]))
        want.append(("total", r["points"]))
        for step in lines[i + 2:]:
            if not step.strip():
                break
            s = re.match(r"\s*(.*?) \.+\s+([+-]?\d+)$", step)
            if not s:
                continue
            label, v = s.group(1), int(s.group(2))
            if label.startswith("base points of"):
                got.append(("base", v))
            elif label.startswith("first good release"):
                got.append(("first", v))
            elif label.startswith("not the first"):
                got.append(("not first", v))
            elif label.startswith("nuked"):
                got.append(("nuked", v))
            elif label.startswith("internal"):
                k = re.search(r"base / (\d+), rounded (down|up)", label)
                got.append(("internal %s %s" % k.groups() if k else label, v))
            elif re.match(r"\d+ discs? beyond", label):
                got.append(("discs %s" % label.split()[0], v))
            elif label == "proper":
                got.append(("proper", v))
            elif label.startswith("points of the release"):
                got.append(("total", v))
            else:
                got.append((label, v))
        total = sum(v for k, v in want[:-1] if k != "base" or not r["internal"])
        c.that("slot 12: %s, worked from the page's own steps (%s)" % (t.strip(), d), got == want and total == r["points"]
               and ms <= r["date"] <= me, "page %s, the steps give %s" % (got, want))
    c.that("slot 12: six worked examples", found == 6, "%d" % found)

    # The made-up tie example, ranked by the page's own tie rules.
    text = page_text(pages, 12)
    m = re.search(r"two groups with (\d+) points each, one from (\d+) releases and one from (\d+)\. The "
                  r"(first|second) ranks higher", text)
    if not m:
        c.that("slot 12: the tie example", False, "not found")
    else:
        a, b = int(m.group(2)), int(m.group(3))
        first_wins = a < b if rules["ties"] == "fewer" else a > b
        c.that("slot 12: the tie example ranks as the page's tie rule says", a != b and
               (m.group(4) == "first") == first_wins, m.group(0))
    m = re.search(r"Had both put out (\d+) releases, the one whose name comes (first|last) in the alphabet would rank "
                  r"higher", text)
    c.that("slot 12: the tie on points and releases goes as the page says names decide",
           m is not None and (m.group(2) == "first") == (rules["names"] == "alphabetical"), m.group(0) if m else "missing")


# ---------------------------------------------------------------- statements in words
#
# A few statements carry their fact in words the figure reading cannot take
# apart (a ratio, a superlative, a trend, a list of who did what). Each is
# found by its key words wherever it stands, and its sentence is checked as a
# whole by its own recount instead of figure by figure.


RATIO = r"\b(one|two|three) in (two|three|four|five|six|seven|eight|nine|ten)\b"


def statements(ctx):
    """(slot, key words, check of the sentence holding them) for the prose."""
    log, groups, issue = ctx["log"], ctx["groups"], ctx["issue"]
    M, P, Y, A, PA, Y40 = (ctx[k] for k in ("M", "P", "Y", "A", "PA", "Y40"))
    month, year, alltime = ctx["month"], ctx["year"], ctx["alltime"]
    ms, me, ys = day(issue["month_start"]), day(issue["month_end"]), day(issue["year_start"])
    of = lambda g, a, b: [r for r in log if r["group"] == g and a <= r["date"] <= b]
    names = lambda s: [g for g in re.findall(r"\b[A-Z]{3,}\b", s) if g in groups]

    def ratio(s, before=""):
        m = re.search(RATIO, s)
        return number_word(m.group(1)) / number_word(m.group(2))

    def firsts_share(s, before=""):
        # Every chart month the log holds in full, and this one.
        months = [chart_month(ms, back) for back in (2, 1)] + [(ms, me)]
        shares = [sum(r["first"] for r in of("DRAENDON", a, b)) / max(1, len(of("DRAENDON", a, b))) for a, b in months]
        return all(abs(x - ratio(s)) < 0.08 for x in shares) or "shares %s" % shares

    def kaldrith(s, before=""):
        k = [r for r in of("DRAENDON", ms, me) if r["title"] == "Kaldrith Tactics" and r["type"] == "RIP"]
        return len(k) == 2 and not k[0]["nuked"] and k[1]["nuked"] and (k[1]["date"] - k[0]["date"]).days == 2

    def one_in_seven(s, before=""):
        v = sum(r["first"] for r in of("VRALLEON", ys, me))
        m = re.search(r"of the year's (\d+)", s)
        return (m and int(m.group(1)) == Y_firsts() and abs(v / Y_firsts() - ratio(s)) < 0.02) or "%d of %d" % (
            v, Y_firsts())

    Y_firsts = lambda: sum(r["first"] for r in log if ys <= r["date"] <= me)

    def iso_story(s, before=""):
        v = of("VRALLEON", ys, me)
        isos = [r for r in v if r["first"] and r["type"] == "ISO"]
        four = [r for r in isos if r["discs"] == 4]
        m = re.search(r"(\d+) first ISOs, (\w+) of them on (\w+) discs at (\d+) points each", s)
        if not m:
            return "not in the form 'N first ISOs, K of them on D discs at P points each'"
        n, k, d, p = int(m.group(1)), number_word(m.group(2)), number_word(m.group(3)), int(m.group(4))
        these = [r for r in isos if r["discs"] == d]
        return (n == len(isos) and k == len(these) and all(r["points"] == p for r in these) and
                ("the most" not in s or max(r["points"] for r in v) == p)) or "%d first ISOs, %d of %d discs" % (
                    len(isos), len(these), d)

    def below_rows(s, before=""):
        rows = int(re.search(r"below our (\d+) rows", s).group(1))
        below = [g for g in A if A[g]["rank"] > rows]
        moved = [g for g in below if g in PA and PA[g]["rank"] != A[g]["rank"]]
        return (rows == 150 and abs(len(moved) / len(below) - ratio(s)) < 0.05) or "%d of %d" % (len(moved), len(below))

    def fewer_than(s, before=""):
        m = re.search(r"(\d+) of the (\d+) groups on record (?:have|scored) (?:less|fewer) than (\d+) points", s)
        if not m:
            return "not in the form 'N of the M groups on record have less than P points'"
        n = sum(1 for r in alltime if r["points"] < int(m.group(3)))
        return (int(m.group(1)), int(m.group(2))) == (n, len(alltime)) or "%d of %d" % (n, len(alltime))

    def falling(s, before=""):
        gs = names(s)
        return (gs and all(Y[g]["rank"] > Y40[g]["rank"] for g in gs)) or "moves %s" % {g: Y[g]["rank"] - Y40[g]["rank"] for g in gs}

    def most(field, rows, key):
        def check(s, before=""):
            # The group of the sentence, or the subject of the one before.
            best = key(rows, field)
            gs = [g for g in (names(s) or names(before)[:1]) if g in best]
            return bool(gs) or "the world's %s: %s" % (field, best)
        return check

    top_of = lambda rows, field: [r["name"] for r in rows if r[field] == max(x[field] for x in rows)]
    mv = lambda g: P[g]["rank"] - M[g]["rank"] if g in P else None

    def furthest(s, before=""):
        rows = [r for r in month[:28] if r["name"] in P]
        best = max(mv(r["name"]) for r in rows)
        return any(mv(g) == best for g in names(s) if g in M and M[g]["rank"] <= 28) or "best move %d" % best

    def hardest_fall(s, before=""):
        rows = [r for r in month[:28] if r["name"] in P]
        worst = min(mv(r["name"]) for r in rows)
        return any(mv(g) == worst for g in names(s) if g in P and M.get(g, {"rank": 99})["rank"] <= 28) or "worst %d" % worst

    def new_in_chart(s, before=""):
        gs = [g for g in names(s) if g in M]
        newcomers = [r["name"] for r in month[:28] if r["name"] not in P]
        return (gs and all(g not in P for g in gs) and (("only" not in s) or gs == newcomers)) or "newcomers %s" % newcomers

    def corrections(s, before=""):
        fixed = [r for r in log if r["nuked"] and any(
            (x["group"], x["type"], x["title"]) == (r["group"], r["type"], r["title"]) and not x["nuked"] and
            (x["date"], x["line"]) < (r["date"], r["line"]) for x in log)]
        b40 = chart_month(ms, 1)[1]
        before = {r["group"] for r in fixed if r["date"] <= b40}
        m = re.search(r"(\w+) dupes", s)
        n = len([r for r in fixed if r["date"] <= b40])
        return (set(names(s)) >= before and m and number_word(m.group(1)) == n) or "%d dupes of %s" % (n, sorted(before))

    def as_printed(s, before=""):
        a40, b40 = chart_month(ms, 1)
        fixed = [r for r in log if r["nuked"] and any(
            (x["group"], x["type"], x["title"]) == (r["group"], r["type"], r["title"]) and not x["nuked"] and
            (x["date"], x["line"]) < (r["date"], r["line"]) for x in log)]
        printed = [dict(r, nuked=False) if r in fixed else dict(r) for r in log]
        score_by_rules(printed, ctx["rules"])
        same = lambda a, b: [(r["name"], r["points"]) for r in a] == [(r["name"], r["points"]) for r in b]
        ranks = lambda rs: [r["name"] for r in rs]
        return (same(chart(printed, a40, b40), ctx["prev_month"]) and
                ranks(chart(printed, ys, b40)) != ranks(chart(log, ys, b40)) and
                ranks(chart(printed, ys, b40, groups)) != ranks(ctx["prev_alltime"]))

    def second_copy(s, before=""):
        # "VAESTYX's second RIP of Sollock Assault (22 January)": the log holds
        # that group's second release of the title in the type, on that day, nuked.
        wrong = []
        for g, typ, title, when in re.findall(r"\b([A-Z]{3,})'s\s+second (\w+) of (.+?) \((\d+ \w+)\)", s):
            d = to_date(when, ys.year)
            rs = sorted((r for r in log if (r["group"], r["type"], r["title"]) == (g, typ, title)),
                        key=lambda r: (r["date"], r["line"]))
            if not (len(rs) >= 2 and rs[1]["date"] == d and rs[1]["nuked"]):
                wrong.append("%s %s %s %s" % (g, typ, title, when))
        return not wrong or "the log: %s" % wrong

    def own_propers(s, before=""):
        own = [r for r in log if r["proper"] and any(
            (x["group"], x["type"], x["title"]) == (r["group"], r["type"], r["title"]) and not x["nuked"] and
            (x["date"], x["line"]) < (r["date"], r["line"]) for x in log)]
        m = re.search(r"(\w+) such propers", s)
        return (m and number_word(m.group(1)) == len(own) and all(r["nuked"] for r in own)) or "%d, nuked %s" % (
            len(own), [r["nuked"] for r in own])

    def log_start(s, before=""):
        return min(r["date"] for r in log) >= ys and ys.day == ys.month == 1

    def tie_trio(s, before=""):
        # Groups of equal points, their releases and their ranks, each in the order named.
        gs = names(s)
        rs = [M[g] for g in gs]
        p = re.search(r"share (\d+) points", s)
        n = re.search(r"from (\d+), (\d+) and (\d+) releases", s)
        k = re.search(r"stand (\S+), (\S+) and (\S+) in that order", s)
        if not (len(gs) == 3 and p and n and k):
            return "not in the form 'A, B and C share P points from x, y and z releases, and stand ... in that order'"
        return (all(r["points"] == int(p.group(1)) for r in rs) and [r["releases"] for r in rs] == [int(x) for x in n.groups()]
                and [r["rank"] for r in rs] == [ordinal_word(x) for x in k.groups()]) or "%s" % [
                    (r["name"], r["points"], r["releases"], r["rank"]) for r in rs]

    def idle(s, before=""):
        # The group named last before the words.
        m = re.search(r"have not released this year|no (\w+) release has reached us this year", s)
        g = m.group(1) if m and m.group(1) else (names(s[:m.start()]) or [None])[-1]
        return (g in A and g not in Y) or "%s released this year" % g

    def long_gap(s, before=""):
        # The fifth of the year far behind the fourth, the four close together.
        p = [r["points"] for r in year[:5]]
        return p[4] < 0.6 * p[3] and p[3] > 0.6 * p[0] or "points %s" % p

    def row_points(s, before=""):
        # "the 150th has 89 points": the all-time row of that rank.
        n, p = (int(x) for x in re.search(r"the (\d+)(?:st|nd|rd|th) has (\d+) points", s).groups())
        return (1 <= n <= len(alltime) and alltime[n - 1]["points"] == p) or "the %s has %s points" % (
            ordinal(n), alltime[n - 1]["points"] if 1 <= n <= len(alltime) else "no row")

    quiet = lambda n: sum(1 for r in alltime[:n] if r["name"] not in Y)

    def top_idle(s, before=""):
        # "107 of the 150 have released nothing this year", or "Of the 150, 107 have".
        m = re.search(r"(\d+) of the (\d+) have released nothing|[Oo]f the (\d+), (\d+) have released nothing", s)
        if not m:
            return "not in the form 'K of the N have released nothing this year'"
        k, n = (int(x) for x in (m.groups()[:2] if m.group(1) else m.groups()[:1:-1]))
        return quiet(n) == k or "%d of the %d" % (quiet(n), n)

    def tops_quiet(s, before=""):
        # "In the top ten, 6 groups are quiet; in the top twenty, 16."
        said = [(number_word(w) or int(w), int(k)) for w, k in re.findall(r"[Ii]n the top (\w+), (\d+)", s)]
        return (said and all(quiet(n) == k for n, k in said)) or "the world: %s" % [(n, quiet(n)) for n, _ in said]

    def no_release(s, before=""):
        # "FODREX -2 to 8th, a giant with no release this year": the group named last before.
        g = (names(s[:re.search(r"with no release this year", s).start()]) or [None])[-1]
        return (g in A and g not in Y) or "%s released this year" % g

    def extreme_move(sign, key):
        def check(s, before=""):
            # The steepest move of the printed rows in its direction, by the group named last before.
            moves = {r["name"]: PA[r["name"]]["rank"] - r["rank"] for r in alltime[:150] if r["name"] in PA}
            best = max(sign * v for v in moves.values())
            g = (names(s[:re.search(key, s).start()]) or [None])[-1]
            return (g in moves and sign * moves[g] == best) or "%s moved %s, the steepest %+d" % (
                g, moves.get(g), sign * best)
        return check

    return [
        (8, r"the \d+(?:st|nd|rd|th) has \d+ points", row_points),
        (8, r"have released nothing this year", top_idle, "sentence"),
        (8, r"groups are quiet", tops_quiet, "sentence"),
        (8, r"with no release this year", no_release),
        (8, r"the steepest fall", extreme_move(-1, r"the steepest fall")),
        (8, r"the climb of the chart", extreme_move(1, r"the climb of the chart")),
        (3, RATIO, firsts_share),
        (3, r"Kaldrith Tactics", kaldrith),
        (7, RATIO, one_in_seven),
        (7, r"first ISOs|of them on \w+ discs", iso_story),
        (9, RATIO, below_rows),
        (9, r"groups on record (?:have|scored) (?:less|fewer) than", fewer_than),
        (6, r"falling", falling),
        (6, r"^Four groups$|Four groups, then a long gap", long_gap),
        (2, r"the most nukes", most("nukes", month, top_of)),
        (6, r"the most nukes", most("nukes", year, top_of)),
        (6, r"the most firsts", most("firsts", year, top_of)),
        (14, r"more nukes than anybody", most("nukes", year, top_of)),
        (7, r"the most of any group", most("firsts", year, top_of)),
        (2, r"jumped furthest", furthest),
        (2, r"hardest fall", hardest_fall),
        (2, r"new in the chart", new_in_chart),
        (13, r"dupes as good releases", corrections),
        (13, r"'s\s+second \w+ of .+ \(\d+ \w+\)", second_copy),
        (13, r"comes out as printed", as_printed),
        (12, r"such propers", own_propers),
        (12, r"starts on the first of January", log_start),
        (14, r"in that order", tie_trio, "sentence"),
        (14, r"have not released this year|no \w+ release has reached us this year", idle),
        (9, r"have not released this year", idle),
    ]


def check_statements(c, pages, ctx, table):
    """Each statement in words, wherever its sentence stands on its page."""
    for slot, key, check, *_ in table:
        hits = []
        for u in prose_units([t for t, _ in pages[slot]]):
            said = ""
            for s in sentences(u):
                if re.search(key, s):
                    hits.append((s, said))
                said = s
        for s, before in hits:
            ok = check(s, before)
            c.that("slot %d: %s" % (slot, s[:90]), ok is True, str(ok))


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


def check_tables(c, pages, log, types, issue, rules):
    """The small tables of the articles: the titles most released, the types,
    the worked month, and which kind of release each worked example is."""
    ms, me, ys = day(issue["month_start"]), day(issue["month_end"]), day(issue["year_start"])
    for slot, a, b in ((2, ms, me), (6, ys, me)):
        counts = {}
        for r in sorted((r for r in log if a <= r["date"] <= b), key=lambda r: (r["date"], r["line"])):
            t = counts.setdefault(r["title"], {"n": 0, "groups": set(), "first": (r["date"], r["line"])})
            t["n"] += 1
            t["groups"].add(r["group"])
        # Most releases first; a tie goes to the title that came out first.
        top = sorted(counts.items(), key=lambda kv: (-kv[1]["n"], kv[1]["first"]))[:5]
        table = []
        for text, _ in pages[slot]:
            m = re.match(r"\s+\d\.\s+(.+?)\s+(\d+) releases\s+(\d+) groups", text)
            if m:
                table.append(m.groups())
        mine = [(t, str(v["n"]), str(len(v["groups"]))) for t, v in top]
        c.that("slot %d: the titles most released, releases and groups of the top five" % slot, table == mine,
               "page %s, world %s" % (table, mine))
    # The rules page holds the month's table; the release lists may hold the year's.
    for slot, a, b, required in ((12, ms, me, True), (4, ys, me, False)):
        got = {}
        for t, _ in pages[slot]:
            m = re.match(r"\s+(ISO|RIP|UPDATE|TRAINER|DOX|FIX|ALL)\s+(\d+)\s+(\d+)\s+(-?\d+)", t)
            if m:
                got[m.group(1)] = tuple(int(x) for x in m.groups()[1:])
        period = [r for r in log if a <= r["date"] <= b]
        want = {t: (sum(r["type"] == t for r in period), sum(r["type"] == t and r["nuked"] for r in period),
                    sum(r["points"] for r in period if r["type"] == t)) for t in types}
        want["ALL"] = (len(period), sum(r["nuked"] for r in period), sum(r["points"] for r in period))
        if got or required:
            c.equal("slot %d: releases, nukes and points per type" % slot, got, want)
    # The worked examples are the first release of the month of their kind.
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
        at = [i for i, t in enumerate(lines) if t.strip() == "Example: " + kind]
        head = "%s  %s  \"%s\"  %s" % (r["date"].strftime("%d-%m-%Y"), r["group"], r["title"],
                                     r["type"] + (" x%d" % r["discs"] if r["discs"] > 1 else ""))
        c.that("slot 12: the example of %s is the month's first such release" % kind,
               len(at) == 1 and lines[at[0] + 1].strip() == head, "world %r" % head)
    # The worked month of a group: every release, its points and the running sum.
    m = re.search(r"every release of (\S+) in this chart month", page_text(pages, 12))
    g = m.group(1) if m else None
    tally = [t.split() for t in lines if re.match(r"\s+\d\d-\d\d-\d{4}  \S", t) and t.rstrip()[-1].isdigit()
             and len(t.split()) >= 4 and t.split()[-2].lstrip("-").isdigit()]
    run, mine = 0, []
    for r in (x for x in month_log if x["group"] == g):
        run += r["points"]
        mine.append((r["date"].strftime("%d-%m-%Y"), str(r["points"]), str(run)))
    c.that("slot 12: the worked month of %s, every release, its points and the running sum" % g,
           mine and [(t[0], t[-2], t[-1]) for t in tally] == mine, "%d rows against %d" % (len(tally), len(mine)))


def issue_facts(issue, groups, log, charts, values, pages, rules):
    """The facts of the whole issue a figure may be, as (kind, value)."""
    ms, me, ys = day(issue["month_start"]), day(issue["month_end"]), day(issue["year_start"])
    facts = set()
    for period, (a, b) in (("month", (ms, me)), ("year", (ys, me))):
        rs = [r for r in log if a <= r["date"] <= b]
        facts |= {("releases", len(rs)), ("points", sum(r["points"] for r in rs)), ("nukes", sum(r["nuked"] for r in rs)),
                  ("firsts", sum(r["first"] for r in rs)), ("titles", len({r["title"] for r in rs})),
                  ("groups", len(charts[period])), ("days", (b - a).days + 1)}
    at = charts["alltime"]
    facts |= {("releases", sum(r["releases"] for r in at)), ("points", sum(r["points"] for r in at)),
              ("groups", len(at))}
    y = charts["year"]
    facts.add(("share", round(100 * sum(r["points"] for r in y[:4]) / sum(r["points"] for r in y))))
    facts |= {("penalty", values["nuke_penalty"]), ("bonus", values["proper_bonus"]), ("bonus", values["disc_bonus"]),
              ("divisor", values["internal_divisor"])}
    for t, v in rules["types"].items():
        facts |= {("base", v["base"]), ("bonus", v["first"])}
    first = day(issue["first_issue"])
    facts |= {("months", (ms.year - first.year) * 12 + ms.month + 1 - first.month), ("issues", int(issue["number"])),
              ("months", sum(1 for back in range(12) if chart_month(ms, back)[1] >= ys))}
    # The rows each chart prints, and the top ten of the all-time overview.
    facts |= {("rows", 28), ("rows", 32), ("rows", 150), ("rows", 10)}
    facts.add(("idle", sum(1 for r in at[:10] if r["name"] not in {x["name"] for x in y})))
    kinds = {}
    for k, v in facts:
        kinds.setdefault(v, set()).add(k)
    for v in kinds:
        kinds[v] |= {"groups_cited"} if "rows" in kinds[v] else set()
    # The periods' ends, the issue's days, and the archive's last day (the eve of the log's first).
    dates = {ms, me, ys, day(issue["release_date"]), first, day(issue["previous_month_start"]),
             day(issue["previous_month_end"]), ys - datetime.timedelta(1)}
    rule_values = {values["nuke_penalty"], values["proper_bonus"], values["disc_bonus"]}
    rule_values |= {v["first"] for v in rules["types"].values()} | {-values["nuke_penalty"]}
    return {"number": set(kinds), "kinds": kinds, "date": dates, "rank": {ms.day, me.day},
            "base": {t: v["base"] for t, v in rules["types"].items()}, "rule_values": rule_values,
            "issue": int(issue["number"]), "year": set(range(first.year, ms.year + 1))}


def run(world_dir, pages, music_dir=None):
    """Every check of the issue's pages against the recount: a Checks."""
    issue, groups, types, values, log = load_world(world_dir)
    c = Checks()
    rules = read_rules(c, pages, types, values)
    if None in rules.values():
        return c
    ORDER["ties"], ORDER["names"] = rules["ties"], rules["names"]
    # The log scored by rules.txt and by the page's own steps: one and the same.
    by_page = [dict(r) for r in log]
    score(log, types, values)
    score_by_rules(by_page, rules)
    differ = [(r["line"], r["points"], p["points"]) for r, p in zip(log, by_page) if r["points"] != p["points"]]
    c.that("slot 12: the page's steps score every release of the log as rules.txt does", not differ,
           "lines (rules.txt, page): %s" % differ[:5])
    log = by_page

    ms, me = day(issue["month_start"]), day(issue["month_end"])
    ps, pe = day(issue["previous_month_start"]), day(issue["previous_month_end"])
    ys = day(issue["year_start"])
    charts = {"month": chart(log, ms, me), "prev_month": chart(log, ps, pe),
              "year": chart(log, ys, me), "prev_year": chart(log, ys, pe),
              "alltime": chart(log, ys, me, groups), "prev_alltime": chart(log, ys, pe, groups)}
    # The monthly chart of the issue before last: the log holds its month in full.
    a39, b39 = chart_month(ms, 2)
    if a39 >= ys:
        charts["month_39"] = chart(log, a39, b39)
    by = lambda ranked: {r["name"]: r for r in ranked}

    c.that("log: no dupe that is not flagged nuked (a group's second good copy of a title in a type)",
           not dupes(log), "lines %s" % dupes(log))
    c.that("log: every group of the log is in groups.txt", all(r["group"] in groups for r in log))
    check_chart(c, pages, 1, "monthly", charts["month"], move(charts["month"], charts["prev_month"]), 28)
    check_chart(c, pages, 5, "yearly", charts["year"], move(charts["year"], charts["prev_year"]), 32)
    check_chart(c, pages, 8, "all-time", charts["alltime"], move(charts["alltime"], charts["prev_alltime"]), 150)
    check_release_lists(c, pages, log, charts["year"], (ms, me))
    check_examples(c, pages, log, rules, issue)
    check_tables(c, pages, log, types, issue, rules)

    ctx = {"log": log, "groups": groups, "issue": issue, "rules": rules, "month": charts["month"],
           "prev_month": charts["prev_month"], "year": charts["year"], "alltime": charts["alltime"],
           "prev_alltime": charts["prev_alltime"], "M": by(charts["month"]), "P": by(charts["prev_month"]),
           "Y": by(charts["year"]), "A": by(charts["alltime"]), "PA": by(charts["prev_alltime"]),
           "Y40": by(charts["prev_year"])}
    table = statements(ctx)
    check_statements(c, pages, ctx, table)
    exempt, whole = {}, {}
    for slot, key, _, *scope in table:
        (whole if scope else exempt).setdefault(slot, []).append(key)
    world = World(issue, groups, log, types, values, charts)
    # The groups' contacts, as the credits name them ("Sabbeth (VRALLEON)"),
    # stand for their groups in a quote.
    world.contacts = {}
    for t, _ in pages[13]:
        for person, g in re.findall(r"\b([A-Z][a-z]+)\s+\(([A-Z]+)\)", t):
            if g in groups:
                world.contacts[person] = g
    facts = issue_facts(issue, groups, log, charts, values, pages, rules)
    if music_dir:
        import os
        xm = len([f for f in os.listdir(music_dir + "/xm") if f.endswith(".xm")])
        sid = len([f for f in os.listdir(music_dir + "/sid") if f.endswith(".sid")])
        for n in (xm, sid, xm + sid):
            facts["number"].add(n)
            facts["kinds"].setdefault(n, set()).add("tunes")
    check_prose(c, pages, PROSE_SLOTS, world, facts, exempt, whole)
    if music_dir:
        check_music(c, pages, music_dir)
    return c


# The chart a rank speaks of when its sentence names none: the page's own.
SLOT_CHART = {2: "month", 3: "month", 6: "year", 7: "year", 8: "alltime", 9: "alltime", 11: "month", 12: "month",
              13: "month", 14: "month"}

# Sentences that state no figure of the data: the rules' made-up tie example
# (check_examples ranks it by the page's own rules), the MOVE column's legend,
# the mail drop's deadline, a reader's question, the all-time table's own layout
# (its rules, its thin rows, the rank it stops at).
NO_FIGURES = {
    8: [r"a rule runs under ranks", r"from rank \d+ the rows are thin", r"below rank \d+"],
    12: [r"made-up numbers", r"^The (?:first|second) ranks higher", r"^Had both put out", r"^\t[+-]\d+\s+\w+ places?"],
    13: [r"days before the chart close"],
    14: [r"rank two groups with the same points"],
}

# The pages of prose about the charts: their figures are read one by one. On
# the rules page a count in words is the rules' own ("two groups putting out
# the same game"), not a figure of the data.
PROSE_SLOTS = (2, 3, 6, 7, 8, 9, 11, 12, 13, 14)
WORDS_ARE_PROSE = (12,)


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    verbose = "-v" in sys.argv
    c = run(args[0], load_pages(args[1]), args[2] if len(args) > 2 else None)
    for line in c.done if verbose else []:
        print("ok    " + line)
    for line in c.failed:
        print("FAIL  " + line)
    print("%d checks, %d failed" % (len(c.done) + len(c.failed), len(c.failed)))
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main())
