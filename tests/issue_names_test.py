#!/usr/bin/env python3
"""Nothing outside issue 41's folder names issue 41: its number as an issue,
its release date, its groups or its editor. Reads what to look for from the
folder itself (assets/world/issue.txt, groups.txt, cover.txt) and looks in
every committed file of src/, tools/, scripts/, bench/, .ci/, cmake/ and in
every CMake file outside tests/.

    issue_names_test.py REPO"""
import datetime
import os
import re
import subprocess
import sys


def key_values(path):
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.lstrip().startswith("#"):
                k, v = line.split("=", 1)
                out[k.strip()] = v.strip().strip('"')
    return out


def names_to_find(assets):
    issue = key_values(os.path.join(assets, "world", "issue.txt"))
    cover = key_values(os.path.join(assets, "cover.txt"))
    number = issue["number"]
    day = datetime.datetime.strptime(issue["release_date"], "%d-%m-%Y").date()
    month = day.strftime("%B")
    patterns = [
        r"\bissue[ _-]?(?:number[ _-]?)?%s\b" % number,
        re.escape(issue["release_date"]),
        r"\b%d(?:st|nd|rd|th)? %s\b" % (day.day, month),
        r"\b%s %d\b" % (month, day.day),
    ]
    found = [re.compile(p, re.IGNORECASE) for p in patterns]
    with open(os.path.join(assets, "world", "groups.txt"), encoding="utf-8") as f:
        groups = [l.split("|")[0].strip() for l in f if l.strip() and not l.startswith("#")]
    names = groups + [cover["editor"]]
    found.append(re.compile(r"\b(?:%s)\b" % "|".join(map(re.escape, names))))
    return found


def checked_files(repo):
    files = subprocess.run(["git", "-C", repo, "ls-files"], capture_output=True, text=True, check=True).stdout.split()
    roots = ("src/", "tools/", "scripts/", "bench/", ".ci/", "cmake/")
    for f in files:
        if f.startswith("tests/"):
            continue
        if f.startswith(roots) or os.path.basename(f) == "CMakeLists.txt" or f.endswith(".cmake"):
            yield f


def main():
    repo = sys.argv[1]
    patterns = names_to_find(os.path.join(repo, "assets"))
    hits = []
    for f in checked_files(repo):
        try:
            with open(os.path.join(repo, f), encoding="utf-8") as fh:
                text = fh.read()
        except (UnicodeDecodeError, FileNotFoundError):
            continue
        for n, line in enumerate(text.splitlines(), 1):
            for p in patterns:
                m = p.search(line)
                if m:
                    hits.append("%s:%d: %r names issue 41 (%s)" % (f, n, m.group(0), line.strip()[:100]))
    for h in hits:
        print(h)
    print("%d place(s) outside assets/ and tests/ name issue 41" % len(hits))
    return 1 if hits else 0


if __name__ == "__main__":
    sys.exit(main())
