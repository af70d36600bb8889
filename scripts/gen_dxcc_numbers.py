#!/usr/bin/env python3
"""Builds Lister/DxccNumbers.lst from the cty.csv country file.

Usage: gen_dxcc_numbers.py CTY_CSV OUTPUT_FOLDER

cty.csv (shipped beside cty.dat by Debian's hamradio-files, /usr/share/hamradio-files/cty.csv)
holds one line per entity: primary prefix, name, ADIF DXCC entity number, continent, CQ zone,
ITU zone, latitude, longitude, UTC offset, prefixes. Its primary prefixes are those of cty.dat,
so they are the entity prefixes that dxcc.lst and the log's Dxcc field carry.

DxccNumbers.lst: one text line per DXCC entity, "ENTITY PREFIX;ADIF NUMBER", sorted by prefix.
Areas marked "*" count only for WAE; dxcc.lst files them under their DXCC entity, so they are
left out here.
"""

import os
import sys


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: gen_dxcc_numbers.py CTY_CSV OUTPUT_FOLDER\n")
        return 2
    source, folder = argv[1], argv[2]
    numbers = {}
    with open(source, encoding="latin-1") as f:
        for number, line in enumerate(f, 1):
            parts = line.split(",")
            if len(parts) < 3 or not parts[0].strip():
                continue
            prefix, entity = parts[0].strip(), parts[2].strip()
            if prefix.startswith("*"):
                continue
            if not entity.isdigit():
                raise SystemExit("gen_dxcc_numbers: line %d of %s has no entity number"
                                 % (number, source))
            numbers[prefix] = int(entity)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "DxccNumbers.lst")
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="latin-1", newline="\n") as f:
        for prefix in sorted(numbers):
            f.write("%s;%d\n" % (prefix, numbers[prefix]))
    os.replace(tmp, path)
    print("gen_dxcc_numbers: %d entities from %s" % (len(numbers), source))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
