#!/usr/bin/env python3
"""Builds the IOTA island lists Lister/AF.lst ... Lister/SA.lst from an IOTA table.

Usage: gen_iota.py IOTA_TBL OUTPUT_FOLDER

The table (Debian's cqrlog-data, /usr/share/cqrlog/ctyfiles/iota.tbl) has one island group a
line: "REF|NAME|PREFIX|CALLSIGN PATTERN", e.g. "AF-004|Canary Islands|EA8|EA8".

Each list gets one line per group, fields separated by ";": reference, the DXCC prefix (at
most 10 characters, shown in a column of its own) and the name. The lists are 8-bit text:
typographic quotes become plain ones, anything else outside ISO-8859-1 becomes "?", and a ";"
inside a field becomes ",".
"""

import os
import sys

CONTINENTS = ["AF", "AN", "AS", "EU", "NA", "OC", "SA"]
PLAIN = {"\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"', "\u2013": "-", "\u2014": "-"}


def latin1(text):
    text = "".join(PLAIN.get(c, c) for c in text)
    return text.encode("latin-1", errors="replace").decode("latin-1").replace(";", ",")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    table, folder = sys.argv[1], sys.argv[2]
    groups = {c: [] for c in CONTINENTS}
    with open(table, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            fields = line.rstrip("\r\n").split("|")
            if not line.strip():
                continue
            if len(fields) < 3 or fields[0][:2] not in groups:
                sys.exit(f"{table}:{number}: not an IOTA line: {line.strip()!r}")
            reference, name, prefix = (latin1(x.strip()) for x in fields[:3])
            groups[reference[:2]].append(f"{reference};{prefix[:10]};{name}")
    os.makedirs(folder, exist_ok=True)
    for continent, lines in groups.items():
        path = os.path.join(folder, continent + ".lst")
        with open(path + ".tmp", "w", encoding="latin-1", newline="\r\n") as out:
            out.write("\n".join(lines) + "\n")
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
