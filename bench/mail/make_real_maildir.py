#!/usr/bin/env python3
"""Writes a device mail folder of N messages shaped like the Maildirs people have.

make_real_maildir.py DIR N [--shape people|quarters] [--seed S] [--store NAME]

The messages go into the store DIR/NAME (default Bench).

people (the default): a spread of what mail clients and lists write, sizes with a long tail
(median about 10 KB, a few attachments of several MB):
  plain text (7bit and 8bit UTF-8, long threads quoted with "> "), quoted-printable UTF-8,
  multipart/alternative plain + HTML, HTML only, multipart/mixed with attachments from a few
  KB to several MB, text in ISO-8859-x and Windows-125x, encoded-word subjects and names,
  forwarded messages (message/rfc822), bounces (multipart/report) and a few malformed ones.
quarters: a quarter each of plain text, quoted-printable UTF-8, multipart/mixed with a
  base64 text part and a binary attachment of 2-30 KB, and multipart/alternative plain + HTML;
  headers in plain ASCII (no encoded words), so that the bodies are what it measures.

The word "zanzibar" stands in the readable text of one message of 250, as the text part
says it (in quoted-printable or base64 when that part is so encoded). Output is the same for
the same arguments.
"""
import argparse
import base64
import math
import os
import quopri
import random

WORDS = ("report meeting budget quarter team project review travel office lunch plan update "
         "figures agenda draft notes schedule client contract invoice summary").split()
ACCENTED = "café naïve über straße déjà façade smörgåsbord jalapeño crème brûlée Ærø Zürich".split()
NAMES = ["Anna Schmidt", "José Álvarez", "Łukasz Nowak", "Zoë Dubois", "Björn Ångström", "Mary Smith",
         "Chen Wei", "Olga Petrova", "Søren Kierkegaard", "Dave Jones"]
# Charsets of mail as clients write it, each with words it can spell.
LEGACY = [("iso-8859-1", "café déjà façade crème"), ("iso-8859-15", "café € façade"),
          ("iso-8859-2", "Łódź zażółć gęślą"), ("windows-1252", "café “quoted” – dash"),
          ("windows-1250", "Příliš žluťoučký kůň"), ("windows-1251", "Привет мир"),
          ("iso-8859-7", "Καλημέρα κόσμε"), ("koi8-r", "Привет")]


class Text:
    """Paragraphs made once and picked from, so that writing a large folder stays fast."""

    def __init__(self, rng):
        self.rng = rng
        self.pool = []
        for _ in range(600):
            words = [rng.choice(WORDS) for _ in range(rng.randint(40, 90))]
            if rng.random() < 0.3:
                words[rng.randrange(len(words))] = rng.choice(ACCENTED)
            lines, line = [], []
            for word in words:
                line.append(word)
                if sum(len(w) + 1 for w in line) > 66:
                    lines.append(" ".join(line))
                    line = []
            lines.append(" ".join(line))
            self.pool.append("\n".join(lines))

    def body(self, size, needle):
        parts, total = [], 0
        while total < size:
            paragraph = self.rng.choice(self.pool)
            parts.append(paragraph)
            total += len(paragraph) + 2
        if needle:
            parts.insert(len(parts) // 2, "we booked a trip to zanzibar in may")
        return "\n\n".join(parts) + "\n"

    def thread(self, size, needle):
        """A reply above the quoted earlier messages, each level quoted once more."""
        out, depth = [], 0
        while sum(len(p) for p in out) < size:
            text = self.body(min(size, 1500), needle and depth == 0)
            out.append("\n".join(("> " * depth) + line if line else line for line in text.split("\n")))
            out.append("\n" + ("> " * depth) + f"On Mon, 3 Mar 2008, {self.rng.choice(NAMES)} wrote:\n")
            depth += 1
        return "\n".join(out)


def lognormal_size(rng, median, sigma, low, high):
    return int(min(high, max(low, median * math.exp(rng.gauss(0, sigma)))))


def encoded_word(text, rng):
    if rng.random() < 0.5:
        return "=?UTF-8?B?" + base64.b64encode(text.encode()).decode() + "?="
    return "=?UTF-8?Q?" + quopri.encodestring(text.encode(), header=True).decode().replace("\n", "") + "?="


def qp(text, charset="utf-8"):
    return quopri.encodestring(text.encode(charset, "replace")).decode("ascii")


def b64(data):
    return base64.encodebytes(data).decode("ascii")


def html_of(text, rng):
    paragraphs = "".join(f"<p style=\"margin:0 0 1em 0\" class=\"x{rng.randint(1, 9)}\">"
                         + p.replace("&", "&amp;").replace("<", "&lt;").replace("\n", "<br>\n") + "</p>\n"
                         for p in text.split("\n\n"))
    return ("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
            "<style>p { font-family: Arial; } .x1 > span { color: #333 }</style></head>\n"
            f"<body><div dir=\"ltr\" title=\"note &gt; draft\">{paragraphs}</div></body></html>\n")


class Writer:
    def __init__(self, rng, text):
        self.rng = rng
        self.text = text
        self.boundaries = 0

    def boundary(self):
        self.boundaries += 1
        return f"----=_Part_{self.boundaries}_{self.rng.getrandbits(40):x}"

    def headers(self, i, subject_words, ascii_only=False):
        """ascii_only: plain ASCII names and subjects, no encoded words."""
        rng = self.rng
        name = rng.choice(NAMES)
        subject = " ".join(rng.choice(WORDS) for _ in range(subject_words))
        if ascii_only:
            name = "Sender " + str(i)
        elif rng.random() < 0.2:
            subject = encoded_word(subject + " " + rng.choice(ACCENTED), rng)
        sender = encoded_word(name, rng) if not name.isascii() or rng.random() < 0.1 else name
        return [f"Return-Path: <sender{i}@example.com>",
                f"Received: from mx{i % 7}.example.net (mx{i % 7}.example.net [192.0.2.{i % 250}])\n"
                f"\tby mail.example.org with ESMTPS id {i:x}; Wed, 10 May 2006 {i % 24:02d}:{i % 60:02d}:00 +0000",
                f"From: {sender} <sender{i}@example.com>",
                f"To: Team <team@example.com>, person{i % 97}@example.org",
                f"Subject: {subject}",
                f"Date: Wed, 10 May 2006 {i % 24:02d}:{i % 60:02d}:00 +0000",
                f"Message-ID: <{i}.{rng.getrandbits(32):x}@example.com>",
                "MIME-Version: 1.0"]

    # Parts: each returns (header lines, body text).
    def plain_part(self, body, encoding, charset="utf-8"):
        head = [f"Content-Type: text/plain; charset={charset}"]
        if encoding == "quoted-printable":
            return head + ["Content-Transfer-Encoding: quoted-printable"], qp(body, charset)
        if encoding == "base64":
            return head + ["Content-Transfer-Encoding: base64"], b64(body.encode(charset, "replace"))
        if charset != "utf-8":  # raw bytes of the charset, carried through to the file as they are
            body = body.encode(charset, "replace").decode("ascii", "surrogateescape")
        return head + ["Content-Transfer-Encoding: 8bit"], body

    def html_part(self, body, encoding="quoted-printable"):
        html = html_of(body, self.rng)
        head = ["Content-Type: text/html; charset=utf-8"]
        if encoding == "base64":
            return head + ["Content-Transfer-Encoding: base64"], b64(html.encode())
        return head + ["Content-Transfer-Encoding: quoted-printable"], qp(html)

    def attachment(self, size):
        rng = self.rng
        kind = rng.choice([("application/pdf", "report.pdf"), ("image/jpeg", "photo.jpg"),
                           ("application/vnd.openxmlformats-officedocument.wordprocessingml.document", "notes.docx"),
                           ("application/zip", "files.zip")])
        data = rng.randbytes(size)
        return ([f"Content-Type: {kind[0]}; name=\"{kind[1]}\"",
                 f"Content-Disposition: attachment; filename=\"{kind[1]}\"",
                 "Content-Transfer-Encoding: base64"], b64(data))

    def multipart(self, subtype, parts, extra=""):
        boundary = self.boundary()
        out = ["This is a multi-part message in MIME format.\n"]
        for head, body in parts:
            out.append(f"--{boundary}\n" + "\n".join(head) + "\n\n" + body)
        out.append(f"--{boundary}--\n")
        return ([f"Content-Type: multipart/{subtype}; boundary=\"{boundary}\"{extra}"], "\n".join(out))

    def alternative(self, body, encoding="quoted-printable"):
        return self.multipart("alternative", [self.plain_part(body, encoding), self.html_part(body)])


def people_message(w, i, needle):
    rng, text = w.rng, w.text
    size = lognormal_size(rng, 5000, 0.9, 200, 80000)
    roll = rng.random()
    if roll < 0.16:
        body = text.thread(size, needle) if rng.random() < 0.4 else text.body(size, needle)
        return w.plain_part(body, rng.choice(["7bit", "8bit"]))
    if roll < 0.30:
        return w.plain_part(text.body(size, needle), "quoted-printable")
    if roll < 0.55:
        return w.alternative(text.body(size, needle))
    if roll < 0.62:
        return w.html_part(text.body(size, needle), rng.choice(["quoted-printable", "base64"]))
    if roll < 0.82:
        # Attachments: mostly tens of KB, some hundreds, one message in 500 several MB.
        count = 1 if rng.random() < 0.8 else rng.randint(2, 3)
        attachments = []
        for _ in range(count):
            if rng.random() < 0.002:
                attachments.append(w.attachment(rng.randint(2_000_000, 6_000_000)))
            else:
                attachments.append(w.attachment(lognormal_size(rng, 12000, 1.2, 1500, 900_000)))
        first = w.alternative(text.body(size, needle)) if rng.random() < 0.5 else \
            w.plain_part(text.body(size, needle), rng.choice(["quoted-printable", "base64", "8bit"]))
        return w.multipart("mixed", [first] + attachments)
    if roll < 0.92:
        charset, words = rng.choice(LEGACY)
        body = text.body(size, needle) + "\n" + words + "\n"
        return w.plain_part(body, rng.choice(["quoted-printable", "8bit"]), charset)
    if roll < 0.95:
        # A forwarded message: a short note, then the original whole.
        note = w.plain_part("See the message below.\n", "7bit")
        inner_head = w.headers(i + 1_000_000, 4)
        inner_type, inner_body = w.plain_part(text.body(size, needle), "quoted-printable")
        inner = "\n".join(inner_head + inner_type) + "\n\n" + inner_body
        return w.multipart("mixed", [note, (["Content-Type: message/rfc822"], inner)])
    if roll < 0.97:
        # A delivery report as mail servers send it.
        report = w.plain_part("This is the mail system at host mail.example.org.\n\nI'm sorry to have to "
                              "inform you that your message could not be delivered.\n"
                              + ("It mentioned zanzibar.\n" if needle else ""), "7bit")
        status = (["Content-Type: message/delivery-status"],
                  "Reporting-MTA: dns; mail.example.org\n\nFinal-Recipient: rfc822; nobody@example.net\n"
                  "Action: failed\nStatus: 5.1.1\n")
        original = (["Content-Type: text/rfc822-headers"], "\n".join(w.headers(i + 2_000_000, 3)) + "\n")
        return w.multipart("report", [report, status, original], "; report-type=delivery-status")
    if roll < 0.99:
        # A digest: its parts are messages without a Content-Type of their own.
        items = []
        for k in range(rng.randint(2, 5)):
            inner = "\n".join(w.headers(i * 10 + k, 3)) + "\n\n" + text.body(size // 3, needle and k == 0)
            items.append(([], inner))
        return w.multipart("digest", items)
    # Malformed: each a kind of damage mail in the wild carries.
    damage = rng.randrange(4)
    body = text.body(size, needle)
    if damage == 0:  # no closing boundary
        head, whole = w.alternative(body)
        return head, whole[:whole.rfind("\n--")] + "\n"
    if damage == 1:  # base64 with garbage and no padding
        head, data = w.plain_part(body, "base64")
        return head, data.rstrip("=\n") + "\n!!garbage!!\n"
    if damage == 2:  # a Content-Type with no subtype
        return ["Content-Type: text; charset=utf-8"], body
    return ["Content-Type: text/plain; charset=x-unknown-charset"], body


def quarters_message(w, i, needle):
    rng, text = w.rng, w.text
    kind = i % 4
    size = rng.randint(2000, 9000)
    if kind == 0:
        return w.plain_part(text.body(size, needle), "8bit")
    if kind == 1:
        return w.plain_part(text.body(size, needle), "quoted-printable")
    if kind == 2:
        return w.multipart("mixed", [w.plain_part(text.body(size, needle), "base64"),
                                     w.attachment(rng.randint(2000, 30000))])
    return w.alternative(text.body(size, needle))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("count", type=int)
    parser.add_argument("--shape", choices=["people", "quarters"], default="people")
    parser.add_argument("--seed", type=int, default=11)
    parser.add_argument("--store", default="Bench", help="the store's folder under DIR")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    writer = Writer(rng, Text(rng))
    make = people_message if args.shape == "people" else quarters_message
    folders = ["", ".Outbox", ".Drafts", ".Sent", ".Trash"]
    for folder in folders:
        for sub in ("cur", "new"):
            os.makedirs(os.path.join(args.dir, args.store, folder, sub), exist_ok=True)
    for i in range(args.count):
        folder = folders[0] if i % 10 < 6 else folders[i % 5]
        head = writer.headers(i, rng.randint(3, 8), args.shape == "quarters")
        part_head, body = make(writer, i, i % 250 == 0)
        data = ("\n".join(head + part_head) + "\n\n" + body).encode("utf-8", "surrogateescape")
        name = f"{1147000000 + i}.M{i}P1.bench:2,S"
        with open(os.path.join(args.dir, args.store, folder, "cur", name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
