#!/usr/bin/env python3
"""Writes html_entities.h, the named character references of HTML, from the WHATWG list.

Python's html.entities.html5 is that list as published (entities.json of the HTML standard):
every name with its semicolon, and the legacy names again without one. The table keeps the
names with a semicolon, the semicolon taken off, sorted in byte order for a binary search.

    make_html_entities.py            writes html_entities.h beside this script
    make_html_entities.py --check    exit 1 when the committed header is not what it writes
"""

import html.entities
import pathlib
import sys

HEADER = pathlib.Path(__file__).with_name("html_entities.h")
WIDTH = 120

PREAMBLE = """\
// The named character references of HTML (the WHATWG list: every name of HTML 4 and those
// HTML5 added), each with the one or two code points it stands for, sorted by name in byte
// order for a binary search; a name is looked up with its semicolon taken off.
// Written by make_html_entities.py from the published list; do not edit by hand.
#pragma once

#include <string_view>

namespace platform::mailtext {

struct HtmlEntity {
    std::string_view name;
    char32_t first;
    char32_t second;  // 0 when the name stands for one code point
};

inline constexpr HtmlEntity kHtmlEntities[] = {
"""

POSTAMBLE = """\
};

}  // namespace platform::mailtext
"""


def entries():
    table = {}
    for name, text in html.entities.html5.items():
        if not name.endswith(";"):
            continue  # the legacy forms without a semicolon repeat a name that has one
        points = [ord(c) for c in text]
        if not 1 <= len(points) <= 2:
            raise SystemExit(f"{name} stands for {len(points)} code points; the table holds one or two")
        table[name[:-1]] = (points[0], points[1] if len(points) == 2 else 0)
    return sorted(table.items(), key=lambda item: item[0].encode())


def header_text():
    lines, line = [], "   "
    for name, (first, second) in entries():
        item = f' {{"{name}", 0x{first:X}, 0x{second:X}}},'
        if len(line) + len(item) > WIDTH:
            lines.append(line)
            line = "   "
        line += item
    lines.append(line)
    return PREAMBLE + "\n".join(lines) + "\n" + POSTAMBLE


def main(arguments):
    if arguments not in ([], ["--check"]):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    text = header_text()
    if arguments == ["--check"]:
        if HEADER.read_text(encoding="utf-8") != text:
            print(f"{HEADER} is not what {pathlib.Path(__file__).name} writes from the list", file=sys.stderr)
            return 1
        print(f"{HEADER.name}: {len(entries())} names, as the list gives them")
        return 0
    HEADER.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
