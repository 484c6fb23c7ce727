#!/usr/bin/env python3
"""Writes a device mail folder of N messages for the email benchmark.

make_maildir.py DIR N: one store "Bench" with its five folders, messages of a few KB with
plain, quoted-printable and base64 bodies, and the word "zanzibar" in one body of 250."""
import base64
import os
import random
import sys

WORDS = ("report meeting budget quarter team project review travel office lunch plan update "
         "figures agenda draft notes schedule client contract invoice summary").split()


def paragraph(rng, words):
    return " ".join(rng.choice(WORDS) for _ in range(words))


def main():
    root, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(7)
    folders = ["", ".Outbox", ".Drafts", ".Sent", ".Trash"]
    for folder in folders:
        os.makedirs(os.path.join(root, "Bench", folder, "cur"), exist_ok=True)
        os.makedirs(os.path.join(root, "Bench", folder, "new"), exist_ok=True)
    for i in range(count):
        folder = folders[0] if i % 10 < 6 else folders[i % 5]
        lines = [paragraph(rng, 12) for _ in range(rng.randint(10, 60))]
        if i % 250 == 0:
            lines.insert(len(lines) // 2, "a trip to zanzibar")
        body = ("\n".join(lines) + "\n").encode()
        headers = [f"From: Sender {i} <sender{i}@example.com>",
                   f"To: Team <team@example.com>, person{i % 97}@example.org",
                   f"Subject: {paragraph(rng, 5)}",
                   f"Date: Wed, 10 May 2006 {i % 24:02d}:{i % 60:02d}:00 +0000"]
        if i % 3 == 1:
            headers += ["Content-Type: text/plain; charset=utf-8", "Content-Transfer-Encoding: base64"]
            body = base64.encodebytes(body)
        elif i % 3 == 2:
            headers += ["Content-Type: text/plain; charset=iso-8859-1", "Content-Transfer-Encoding: quoted-printable"]
        name = f"{1147000000 + i}.M{i}P1.bench:2,S"
        with open(os.path.join(root, "Bench", folder, "cur", name), "wb") as out:
            out.write(("\n".join(headers) + "\n\n").encode() + body)


if __name__ == "__main__":
    main()
