#!/usr/bin/env python3
"""Writes a device folder with COUNT contacts (one vCard file each, as CardDAV address books
keep them) and COUNT events (one calendar file each, as CalDAV calendars and khal keep them), for the contact and appointment benchmarks.
One contact and one event in a hundred have the surname or summary Zanzibar. With --zoned
every event file carries a VTIMEZONE and its times name it (TZID), as most calendar programs
write them; without it the times are in UTC. With --thunderbird the same contacts are the
cards of one Thunderbird address book (contacts/abook.sqlite: Thunderbird's tables, WAL mode,
each card's vCard in its _vCard row beside the rows Thunderbird keeps for itself) instead of
files.

    make_device.py DIR COUNT [--zoned] [--thunderbird]
"""
import os
import random
import sqlite3
import sys

FIRST = ["Ann", "Bob", "Chen", "Dana", "Emil", "Fatima", "Goran", "Hana", "Ivan", "Julia", "Kofi", "Lena"]
LAST = ["Smith", "Berger", "Okafor", "Garcia", "Tanaka", "Novak", "Moreau", "Patel", "Lindqvist", "Rossi"]
BERLIN = ("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
          "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
          "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
          "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
          "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
          "END:VTIMEZONE\r\n")
WORDS = ["budget", "review", "lunch", "call", "planning", "dentist", "tennis", "workshop", "sync", "demo"]


def thunderbird_book(path):
    book = sqlite3.connect(path)
    book.executescript(
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE properties (card TEXT, name TEXT, value TEXT);"
        "CREATE TABLE lists (uid TEXT PRIMARY KEY, name TEXT, nickName TEXT, description TEXT);"
        "CREATE TABLE list_cards (list TEXT, card TEXT, PRIMARY KEY(list, card));"
        "CREATE INDEX properties_card ON properties(card);"
        "CREATE INDEX properties_name ON properties(name);"
        "PRAGMA user_version = 4;")
    return book


def main(folder, count, zoned=False, thunderbird=False):
    rng = random.Random(1)
    contacts = os.path.join(folder, "contacts")
    calendar = os.path.join(folder, "calendar")
    os.makedirs(contacts, exist_ok=True)
    os.makedirs(calendar, exist_ok=True)
    book = thunderbird_book(os.path.join(contacts, "abook.sqlite")) if thunderbird else None
    for i in range(count):
        last = "Zanzibar" if i % 100 == 0 else rng.choice(LAST)
        first = rng.choice(FIRST)
        card = (f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:contact-{i}\r\nFN:{first} {last}\r\nN:{last};{first};;;\r\n"
                f"ORG:Company {i % 500}\r\nTEL;TYPE=WORK,VOICE:+1 (555) {i % 1000:03d}-{i % 10000:04d}\r\n"
                f"TEL;TYPE=CELL:+1 555 {i:07d}\r\nEMAIL;TYPE=INTERNET:{first.lower()}.{i}@example.org\r\n"
                f"ADR;TYPE=WORK:;;{i} Main Street;Springfield;IL;62701;USA\r\n"
                f"NOTE:Met at event {i % 37}\r\nEND:VCARD\r\n")
        if book:
            book.executemany("INSERT INTO properties VALUES (?, ?, ?)",
                             [(f"contact-{i}", "_vCard", card), (f"contact-{i}", "PopularityIndex", "0"),
                              (f"contact-{i}", "LastModifiedDate", str(1700000000 + i))])
            continue
        with open(os.path.join(contacts, f"contact-{i:06d}.vcf"), "w", newline="") as out:
            out.write(card)
    for i in range(count):
        summary = "Zanzibar trip" if i % 100 == 0 else f"{rng.choice(WORDS)} {i}"
        day = 1 + i % 28
        month = 1 + (i // 28) % 12
        with open(os.path.join(calendar, f"event-{i:06d}.ics"), "w", newline="") as out:
            zone, utc = (";TZID=Europe/Berlin", "") if zoned else ("", "Z")
            out.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n" + (BERLIN if zoned else "") +
                      f"BEGIN:VEVENT\r\nUID:event-{i}@bench\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:{summary}\r\n"
                      f"DTSTART{zone}:2025{month:02d}{day:02d}T{9 + i % 8:02d}0000{utc}\r\n"
                      f"DTEND{zone}:2025{month:02d}{day:02d}T{10 + i % 8:02d}0000{utc}\r\n"
                      f"LOCATION:Room {i % 20}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")

    if book:
        book.commit()
        book.close()

if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), "--zoned" in sys.argv[3:], "--thunderbird" in sys.argv[3:])
