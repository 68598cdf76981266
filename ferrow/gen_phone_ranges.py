#!/usr/bin/env python3
"""Writes the client's local database clidata.db with its number-range table
tPhone_YYS1 filled from the same data as ferrow's tables (Debian's
python3-phonenumbers): one row per 7-digit prefix that the data gives a
place of its own, with its province, city, carrier and area code. Ranges the
data keys by fewer digits (a block of ten or a hundred prefixes in one city)
and ranges it knows by country alone are left to Ferrow, which answers them
from the same data: spreading the blocks over their 7-digit prefixes would
triple the file (about 21 MB instead of 7). The marketplace order table
tTradeTrjn is created empty.

The tables are created as the program creates them (client/core/data/
local_database.cpp), so that the program opens the file as it is.

Usage: gen_phone_ranges.py OUTPUT.db
"""
import os
import sqlite3
import sys

from gen_tables import GEOCODE_DATA, area_codes, carriers, province_of

SCHEMA = """
CREATE TABLE tPhone_YYS1(
 BeginNum INTEGER, EndNum INTEGER, ProveName TEXT, City TEXT, CardType TEXT, Code TEXT);
CREATE INDEX tPhone_YYS1_BeginNum ON tPhone_YYS1(BeginNum);
CREATE TABLE tTradeTrjn(
 QD INTEGER, OrderID TEXT, PayAccount TEXT, MZ REAL, Type INTEGER,
 JFRQ TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')),
 QuitOrSlow INTEGER, Memo TEXT);
"""
PREFIX_DIGITS = 7


def is_mobile(national):
    return len(national) >= 2 and national[0] == "1" and national[1] in "3456789"


def split_place(description):
    """As ferrow's SplitPlace: province and city; a municipality is its own city."""
    province = province_of(description)
    if not province:
        return description, ""
    return province, description[len(province):] or province


def carrier_of(national, names):
    for length in range(len(national), 0, -1):
        if national[:length] in names:
            return names[national[:length]]
    return ""


def ranges():
    """{7-digit prefix: description} of the mobile ranges keyed by seven digits."""
    prefixes = {}
    for key, names in GEOCODE_DATA.items():
        national = key[2:]
        if key.startswith("86") and is_mobile(national) and len(national) == PREFIX_DIGITS and names.get("zh"):
            prefixes[int(national)] = names["zh"]
    return prefixes


def main():
    out = sys.argv[1]
    names = carriers()
    codes = area_codes()
    partial = out + ".part"
    if os.path.exists(partial):
        os.remove(partial)
    db = sqlite3.connect(partial)
    db.executescript(SCHEMA)
    rows = []
    for number, description in sorted(ranges().items()):
        province, city = split_place(description)
        if not city:
            continue  # known by country alone ("中国"): nothing to add to Ferrow's answer
        rows.append((number, number, province, city, carrier_of(str(number), names), codes.get(description, "")))
    db.executemany("INSERT INTO tPhone_YYS1 VALUES(?,?,?,?,?,?)", rows)
    db.commit()
    db.execute("VACUUM")
    db.close()
    os.replace(partial, out)


if __name__ == "__main__":
    main()
