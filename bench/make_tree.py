#!/usr/bin/env python3
"""Writes a device file tree for the benchmarks: FILES files in FOLDERS folders (default
200 000 in 20 000), names drawn from a word list with the extensions a device holds, and
one help page (.htm) in fifty with a few kilobytes of text. The same seed gives the same tree."""
import os
import random
import sys

WORDS = ("budget report minutes plan agenda photo holiday invoice letter summary draft notes "
         "meeting project review contract schedule travel receipt family music video backup "
         "memo quarter annual design slides contact garden recipe").split()
EXTENSIONS = [".doc", ".xls", ".ppt", ".jpg", ".bmp", ".mp3", ".wav", ".txt", ".pdf", ".pwi",
              ".psw", ".pxl", ".png", ".avi", ".dat", ".log"]
SENTENCES = ["<p>Tap Start, then Settings, to change how the device works.</p>",
             "<p>To synchronise, connect the device and open the desktop program.</p>",
             "<p>Use the input panel to enter text with the stylus.</p>",
             "<p>The battery lasts longer when the backlight is dimmed.</p>"]


def main():
    root = sys.argv[1]
    files = int(sys.argv[2]) if len(sys.argv) > 2 else 200_000
    folders = int(sys.argv[3]) if len(sys.argv) > 3 else 20_000
    rng = random.Random(2006)
    # Folders nest up to four deep, as My Documents does.
    paths = []
    for i in range(folders):
        depth = rng.randint(1, 4)
        parts = [f"{rng.choice(WORDS)}{rng.randint(0, 9)}" for _ in range(depth - 1)]
        paths.append(os.path.join(root, *parts, f"folder{i:05d}"))
    for i in range(files):
        folder = paths[i % folders]
        os.makedirs(folder, exist_ok=True)
        if i % 50 == 0:
            name = f"{rng.choice(WORDS)} help {i}.htm"
            body = "<html><body>" + "".join(rng.choice(SENTENCES) for _ in range(40))
            if i % 5000 == 0:
                body += "<p>Wireless settings are under Connections.</p>"
            body += "</body></html>"
        else:
            name = f"{rng.choice(WORDS)} {rng.choice(WORDS)} {i}{rng.choice(EXTENSIONS)}"
            body = ""
        if i % 2000 == 7:
            name = f"Zebra {i}.doc"
        with open(os.path.join(folder, name), "w") as out:
            out.write(body)


if __name__ == "__main__":
    main()
