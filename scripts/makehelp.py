#!/usr/bin/env python3
"""Makes the program's help from its source text (shell/help/help.txt): a text file of topics, each
a title in capitals with a line under it and its paragraphs, after a list of contents, and an index
that gives for every command identifier the line its topic starts on.

Source: topics start with "# Title {id id ...}"; paragraphs are parted by empty lines."""
import sys
import textwrap


def parse(text):
    topics = []
    for line in text.splitlines():
        if line.startswith("# "):
            head = line[2:].strip()
            ids = []
            if head.endswith("}") and "{" in head:
                head, _, rest = head.rpartition("{")
                ids = [int(x) for x in rest[:-1].split()]
            topics.append({"title": head.strip(), "ids": ids, "lines": []})
        elif topics:
            topics[-1]["lines"].append(line.rstrip())
        elif line.strip():
            raise SystemExit("makehelp: text before the first topic")
    for t in topics:
        paragraphs, current = [], []
        for l in t["lines"] + [""]:
            if l.strip():
                current.append(l.strip())
            elif current:
                paragraphs.append(" ".join(current))
                current = []
        t["paragraphs"] = paragraphs
    return topics


def main(source, text_out, index_out):
    with open(source, encoding="utf-8") as f:
        topics = parse(f.read())
    out = ["NORVANE-STUDIO HELP", "", "Contents", ""]
    out += ["  " + t["title"] for t in topics]
    out.append("")
    index = []
    for t in topics:
        out.append("")
        start = len(out) + 1  # lines counted from 1
        out.append(t["title"].upper())
        out.append("=" * len(t["title"]))
        for p in t["paragraphs"]:
            out.append("")
            out += textwrap.wrap(p, 78)
        for i in t["ids"]:
            index.append("%d %d" % (i, start))
    with open(text_out, "w", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(out) + "\n")
    with open(index_out, "w", encoding="ascii", newline="\r\n") as f:
        f.write("\n".join(index) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit("usage: makehelp.py SOURCE TEXT INDEX")
    main(*sys.argv[1:])
