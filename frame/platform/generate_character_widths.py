#!/usr/bin/env python3
"""Writes the table of character widths that characterCells (character_width.cpp) looks
up, from the Unicode Character Database: UnicodeData.txt for the general categories and
EastAsianWidth.txt for the wide characters.

    generate_character_widths.py UnicodeData.txt EastAsianWidth.txt OUTPUT

The rules are those of the C library's wcwidth: combining marks (Mn, Me) and format
characters (Cf) but the soft hyphen take no cell, as do the conjoining Hangul vowels and
final consonants; East Asian Wide and Fullwidth characters take two. Every other code
point takes one, unassigned ones included (controls are told by the code itself). The
output holds the ranges of width 0 and 2, merged and in order, as lines of
{first, last, cells} for an array initializer.
"""
import sys

ZERO_CATEGORIES = {"Mn", "Me", "Cf"}
SOFT_HYPHEN = 0x00AD
CONJOINING_JAMO = [(0x1160, 0x11FF), (0xD7B0, 0xD7FF)]


def categories(path):
    """(first, last, category) for every assigned range of UnicodeData.txt."""
    ranges = []
    first = None
    with open(path, encoding="utf-8") as data:
        for line in data:
            fields = line.split(";")
            if len(fields) < 3:
                continue
            code, name, category = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                first = code
                continue
            ranges.append((first if name.endswith(", Last>") else code, code, category))
            first = None
    return ranges


def wide_ranges(path):
    """(first, last) for every range EastAsianWidth.txt marks W or F, and its version."""
    ranges = []
    version = ""
    with open(path, encoding="utf-8") as data:
        for line in data:
            if not version and line.startswith("# EastAsianWidth-"):
                version = line[len("# EastAsianWidth-"):].strip().removesuffix(".txt")
            entry = line.split("#", 1)[0].strip()
            if not entry:
                continue
            codes, width = (part.strip() for part in entry.split(";"))
            if width not in ("W", "F"):
                continue
            low, _, high = codes.partition("..")
            ranges.append((int(low, 16), int(high or low, 16)))
    return ranges, version


def merged(ranges):
    """(first, last, cells) with neighbours of the same width joined."""
    out = []
    for first, last, cells in sorted(ranges):
        if out and out[-1][2] == cells and out[-1][1] + 1 >= first:
            out[-1] = (out[-1][0], max(out[-1][1], last), cells)
        else:
            out.append((first, last, cells))
    return out


def table(unicode_data, east_asian_width):
    zero = [(f, l) for f, l, c in categories(unicode_data) if c in ZERO_CATEGORIES] + CONJOINING_JAMO
    zero_points = set()
    for first, last in zero:
        zero_points.update(range(first, last + 1))
    zero_points.discard(SOFT_HYPHEN)
    wide, version = wide_ranges(east_asian_width)
    widths = [(p, p, 0) for p in zero_points]
    # A zero-width mark among wide characters (U+302A..U+302D) stays of no width.
    for first, last in wide:
        widths += [(p, p, 2) for p in range(first, last + 1) if p not in zero_points]
    return merged(widths), version


def main(unicode_data, east_asian_width, output):
    rows, version = table(unicode_data, east_asian_width)
    with open(output, "w", encoding="utf-8") as out:
        out.write("// Generated at build time by frame/platform/generate_character_widths.py\n")
        out.write(f"// from the Unicode Character Database {version}: do not edit.\n")
        for first, last, cells in rows:
            out.write(f"{{0x{first:04X}, 0x{last:04X}, {cells}}},\n")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
