#!/usr/bin/env python3
"""Writes a home folder shaped like a person's: documents, pictures and music in the visible
folders, program caches and state in hidden ones, address books and calendars kept by
vdirsyncer, khard and khal, a Maildir filled by mbsync, a Thunderbird profile, and the
configuration files that name them.

    make_home.py HOME [FILES]     (FILES: about how many files in all, default 100000)
"""
import os
import random
import sys


def write(path, text=""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def spread(root, count, folders, prefix, suffix):
    for i in range(count):
        write(os.path.join(root, "f%03d" % (i % folders), "%s-%05d%s" % (prefix, i, suffix)))


def main():
    home = os.path.abspath(sys.argv[1])
    total = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    random.seed(7)
    share = total // 100
    # Visible: the person's own files (about 40%).
    spread(os.path.join(home, "Documents"), 20 * share, 200, "report", ".odt")
    spread(os.path.join(home, "Pictures"), 12 * share, 60, "IMG", ".jpg")
    spread(os.path.join(home, "Music"), 8 * share, 80, "track", ".flac")
    # Hidden: caches, browser profiles, a repository's insides (about 30%).
    spread(os.path.join(home, ".cache", "thumbnails"), 15 * share, 300, "thumb", ".png")
    spread(os.path.join(home, ".local", "share", "Trash", "files"), 5 * share, 50, "old", ".txt")
    spread(os.path.join(home, "src", "project", ".git", "objects"), 10 * share, 256, "obj", "")
    # The person's data (about 30%).
    for i in range(5 * share):
        write(os.path.join(home, ".contacts", "personal", "c%05d.vcf" % i),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person %d\r\nEND:VCARD\r\n" % i)
    for i in range(5 * share):
        write(os.path.join(home, ".calendars", "personal", "e%05d.ics" % i),
              "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e%d\r\nSUMMARY:Event\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n" % i)
    for i in range(18 * share):
        write(os.path.join(home, "Mail", "work", "INBOX", "cur", "%d.M%dP1.host:2,S" % (1600000000 + i, i)),
              "From: a@example.com\r\nSubject: %d\r\n\r\nBody\r\n" % i)
    profile = os.path.join(home, ".thunderbird", "abcd.default-release")
    for name in ("abook.sqlite", "history.sqlite", "calendar-data/local.sqlite", "Mail/Local Folders/Inbox",
                 "ImapMail/imap.example.com/INBOX"):
        write(os.path.join(profile, name))
    for i in range(2 * share):
        write(os.path.join(profile, "cache2", "entries", "%05d" % i))
    # The configuration that names them.
    write(os.path.join(home, ".thunderbird", "profiles.ini"),
          "[Profile0]\nName=default-release\nIsRelative=1\nPath=abcd.default-release\n")
    write(os.path.join(home, ".config", "vdirsyncer", "config"),
          '[storage contacts]\ntype = "filesystem"\npath = "~/.contacts/"\nfileext = ".vcf"\n'
          '[storage calendars]\ntype = "filesystem"\npath = "~/.calendars/"\nfileext = ".ics"\n')
    write(os.path.join(home, ".config", "khard", "khard.conf"),
          "[addressbooks]\n[[personal]]\npath = ~/.contacts/personal/\n")
    write(os.path.join(home, ".config", "khal", "config"),
          "[calendars]\n[[all]]\npath = ~/.calendars/*\ntype = discover\n")
    write(os.path.join(home, ".mbsyncrc"),
          "MaildirStore work-local\nPath ~/Mail/work/\nInbox ~/Mail/work/INBOX\nSubFolders Verbatim\n")
    write(os.path.join(home, ".notmuch-config"), "[database]\npath=%s/Mail\n" % home)


if __name__ == "__main__":
    main()
