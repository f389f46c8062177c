#!/usr/bin/env python3
"""The fact-check against single false edits of the pages' final text.

Each edit below changes one fact (a figure, a rank, a move, a date, a group's
name, a rule or a worked example) and must make the fact-check fail; each
rewording keeps the facts and must let it pass. The edits are made one at a
time on the text the program carries.

    factcheck_edits.py WORLD_DIR ISSUE_PAGES_CPP MUSIC_DIR    exit 0 when every edit is judged right
"""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import factcheck  # noqa: E402

# (slot, the words as the page has them, the edit, what the edit does)
FALSE = [
    (9, "994 releases between", "995 releases between", "a quiet group's releases before this year"),
    (12, "The first ranks higher.", "The second ranks higher.", "the worked tie example reversed"),
    (12, "10 releases and one from 12.", "12 releases and one from 10.", "the tie example's releases swapped"),
    (2, "14-02-2010. QERKEON", "12-02-2010. QERKEON", "a group's first-release date written in by hand"),
    (6, "already 20th of 44", "already 19th of 44", "a newcomer's yearly rank one place high"),
    (6, "STALTOTH climbed", "GLAERVEX climbed", "a name swapped beside its climb in the yearly overview"),
    (12, "by 2 and round down.", "by 2 and round up.", "the rule's rounding flipped"),
    (12, "rounded down, no first bonus", "rounded up, no first bonus", "the internal example's rounding flipped"),
    (12, "If it is a proper, add 2.", "If it is a proper, add 3.", "the proper bonus changed in the steps"),
    (12, "it scores -3.", "it scores -2.", "the nuke penalty changed in the steps"),
    (12, "the group with fewer releases ranks higher", "the group with more releases ranks higher", "the tie rule reversed"),
    (12, "points of the release ...............................   21", "points of the release ...............................   22",
     "a worked example's total"),
    (2, "held second with 430", "held second with 431", "a group's points off by one"),
    (2, "climbed 7 places to fourth", "climbed 6 places to fourth", "a climb off by one"),
    (2, "the printed rows is TRIAVON", "the printed rows is PHENDRIS", "the hardest fall given to another group"),
    (3, "they scored 1489 points", "they scored 1498 points", "a group's points before 2010"),
    (3, "fourth in the monthly chart of issue 39", "fifth in the monthly chart of issue 39", "an earlier monthly rank"),
    (6, "(46 per cent)", "(47 per cent)", "the four's share"),
    (6, "07-02-2010) 3 to 39th", "08-02-2010) 3 to 39th", "a last-release date"),
    (6, "fell 5 places to 34th", "fell 4 places to 34th", "a fall off by one"),
    (6, "fell 5 places to 34th", "rose 5 places to 34th", "a fall said to be a climb"),
    (7, "have 73 days on top", "have 72 days on top", "the days on top"),
    (7, "top of the year on 7 January", "top of the year on 8 January", "the day the lead was taken"),
    (7, "THORVAX eleven", "THORVAX twelve", "the count of lead changes"),
    (7, "lead of 95 points", "lead of 59 points", "the yearly lead"),
    (12, "│ FIX     │    2 │ never │", "│ FIX     │    2 │    +0 │", "a fix given a first bonus in the types table"),
    (12, "│ base ÷ 2 │", "│ base ÷ 3 │", "the internal divisor changed in the table"),
    (4, "Kesvenmark Kart                        │ FIX     │     │", "Kesvenmark Kart                        │ FIX     │ F   │",
     "a fix marked first in the release lists"),
    (14, "VRALLEON have 11 nukes", "VRALLEON have 12 nukes", "a group's nukes in a letter's answer"),
    (14, "your own KRAERNYX 10", "your own THORVAX 10", "a rival named wrongly beside its nukes"),
    (9, "every one of their 9962 points", "every one of their 9692 points", "a quiet group's points"),
    (9, "Founded in 1998", "Founded in 1999", "a founding year"),
    (9, "VRALLEON are 1036 points behind", "VRALLEON are 1037 points behind", "a gap between two groups"),
    (11, "DRAENDON took the", "VRALLEON took the", "the month's winner named wrongly"),
    (13, "the log held 317 releases", "the log held 318 releases", "a total of the month"),
    (13, "scored four dupes", "scored five dupes", "the count of corrected dupes"),
    (14, "share 47 points", "share 48 points", "the tied groups' points"),
    (6, "4. THORVAX", "5. THORVAX", "a rank in a table row"),
    (3, "(move +1)", "(move +2)", "a move beside its chart's name"),
    (3, "monthly chart  1", "monthly chart  2", "a rank beside its chart's name"),
    (6, "3 to 39th", "4 to 39th", "a fall in a list, its direction said before"),
    (13, "Kaldrith Tactics (9 April)", "Kaldrith Tactics (10 April)", "the day of a corrected dupe"),
    (13, "of 37 groups for the month", "of 38 groups for the month", "the month's count of groups"),
    (9, "have added 1615", "have added 1651", "a group's points of the year"),
    (8, "DRAENDON +6 to 22nd", "DRAENDON +5 to 22nd", "an all-time move off by one"),
    (8, "ZHERKOTH +2 to 6th", "ZHERKOTH +2 to 5th", "an all-time rank one place high"),
    (8, "FODREX -2 to 8th", "KADREL -2 to 8th", "a faller's name swapped in the all-time movers"),
    (8, "KRAVANE -3, the steepest", "KRAVANE -2, the steepest", "the steepest all-time fall off by one"),
    (8, "the 150th has", "the 149th has", "the last printed row's rank"),
    (8, "107 of the 150 have", "108 of the 150 have", "the count of the printed rows that are quiet this year"),
    (8, "In the top ten, 6 groups", "In the top ten, 7 groups", "the quiet groups of the top ten"),
]

# Rewordings that keep every fact: they must pass.
TRUE = [
    (2, "Nobody else came close: VRALLEON held second with 430",
     "Nobody else came close: with 430, VRALLEON held second", "a figure moved before its group"),
    (6, "STALTOTH climbed 3 places to 7th", "STALTOTH rose to 7th, up 3 places", "a climb said the other way round"),
    (12, "divide the base by 2 and round down.", "round down after you divide the base by 2.", "a rule's words reordered"),
    (8, "ZHERKOTH +2 to 6th", "ZHERKOTH, up 2 to 6th", "a mover's line reworded"),
    (8, "107 of the 150 have released nothing this year.", "Of the 150, 107 have released nothing this year.",
     "a count of the quiet rows reworded"),
    (8, "DRAENDON +6 to 22nd on the month's 643 points", "DRAENDON, on the month's 643 points, +6 to 22nd",
     "a mover's month points reworded"),
    (3, "they scored 1489 points from 164 releases", "their 164 releases scored 1489 points", "figures swapped in place"),
]


def edited(pages, slot, old, new):
    pages = copy.deepcopy(pages)
    lines = pages[slot]
    hits = [i for i, (t, _) in enumerate(lines) if old in t]
    if len(hits) != 1:
        return None
    i = hits[0]
    lines[i] = (lines[i][0].replace(old, new), lines[i][1])
    return pages


def main():
    world, issue_pages, music = sys.argv[1:4]
    pages = factcheck.load_pages(issue_pages)
    wrong = 0
    clean = factcheck.run(world, pages, music)
    print("%-5s the pages as they are%s" % ("ok" if not clean.failed else "FAIL", "" if not clean.failed else
                                            ": " + "; ".join(clean.failed)[:300]))
    wrong += bool(clean.failed)
    for must_fail, table in ((True, FALSE), (False, TRUE)):
        for slot, old, new, what in table:
            p = edited(pages, slot, old, new)
            if p is None:
                print("FAIL  slot %d: %r is not on the page once" % (slot, old))
                wrong += 1
                continue
            failed = factcheck.run(world, p, music).failed
            ok = bool(failed) == must_fail
            wrong += not ok
            print("%-5s slot %2d %-6s %s%s" % ("ok" if ok else "FAIL", slot, "false:" if must_fail else "true:", what,
                                              (" -> " + failed[0][:110]) if failed and ok else ""))
    print("%d edits, %d judged wrongly" % (len(FALSE) + len(TRUE), wrong))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
