#!/usr/bin/env python3
"""Writes a mail folder kept as Thunderbird keeps it: DIR/Inbox, one mbox file of N messages
shaped like the Maildirs make_real_maildir.py writes, beside an empty Inbox.msf.

make_real_mbox.py DIR N [--shape people|quarters] [--seed S] [--crlf]

Each message is written after a "From - DATE" line and followed by a blank line; body lines
that start with "From " (after any number of '>') get one '>' more, so that no body line is
taken for the start of a message. The word "zanzibar" stands in the readable text of the last
message alone. --crlf writes every line ending as CR LF, as mail fetched by POP or IMAP often
is. Output is the same for the same arguments.
"""
import argparse
import os
import re
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_real_maildir as real  # noqa: E402

QUOTED = re.compile(rb"^(>*From )", re.M)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("count", type=int)
    parser.add_argument("--shape", choices=["people", "quarters"], default="people")
    parser.add_argument("--seed", type=int, default=11)
    parser.add_argument("--crlf", action="store_true")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    writer = real.Writer(rng, real.Text(rng))
    make = real.people_message if args.shape == "people" else real.quarters_message
    os.makedirs(args.dir, exist_ok=True)
    open(os.path.join(args.dir, "Inbox.msf"), "wb").close()
    eol = b"\r\n" if args.crlf else b"\n"
    with open(os.path.join(args.dir, "Inbox"), "wb") as out:
        for i in range(args.count):
            head = writer.headers(i, rng.randint(3, 8), args.shape == "quarters")
            part_head, body = make(writer, i, i == args.count - 1)
            data = ("\n".join(head + part_head) + "\n\n" + body).encode("utf-8", "surrogateescape")
            data = QUOTED.sub(rb">\1", data)
            if not data.endswith(b"\n"):
                data += b"\n"
            out.write(f"From - Wed May 10 {i % 24:02d}:{i % 60:02d}:00 2006\n".encode().replace(b"\n", eol))
            out.write(data.replace(b"\n", eol) + eol)


if __name__ == "__main__":
    main()
