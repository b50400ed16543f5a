#!/usr/bin/env python3
"""Writes docs/reference.md, the reference of every public routine, from
include/veltra.h: its sections, each routine's C prototype and its comment,
and the types a section declares (typedef lines, with the comment above
them; consecutive typedefs are one entry).
usage: tools/make_reference.py [--check]   (--check: fail when out of date)"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = os.path.join(ROOT, "include", "veltra.h")
OUTPUT = os.path.join(ROOT, "docs", "reference.md")

SECTION = re.compile(r"^/\* ---- (.*?) -*\s*\*/$")
ROUTINE = re.compile(r"^VELTRA_API\s+(.*?\b(\w+)\s*\(.*?\));\s*(?:/\*\s*(.*?)\s*\*/)?\s*$")
COMMENT = re.compile(r"^\s+/\*\s*(.*?)\s*\*/\s*$")
TYPEDEF = re.compile(r"^typedef\s.*?\(?\s*\*?\s*(\w+)\s*\)?\s*(?:\([^()]*\))?\s*;\s*$")


def block_comment(lines):
    """The text of a /* ... */ comment over several lines."""
    text = " ".join(l.strip() for l in lines)
    text = re.sub(r"^/\*+\s*|\s*\*/$", "", text)
    return re.sub(r"\s\*\s", " ", text).strip()


def entries(lines):
    section, last = "General", None
    comment, in_comment, types = [], False, None
    for line in lines:
        m = SECTION.match(line.strip())
        if m:
            section = m.group(1).strip()
            yield ("section", section)
            comment, types = [], None
            continue
        if in_comment or (line.startswith("/*") and not SECTION.match(line.strip())):
            if not in_comment:
                comment = []
            comment.append(line)
            in_comment = "*/" not in line
            types = None
            continue
        m = TYPEDEF.match(line)
        if m:
            if types is None:
                types = [[], [], block_comment(comment) if comment else ""]
                yield ("types", types)
            types[0].append(m.group(1))
            types[1].append(line.strip())
            comment, last = [], None
            continue
        types = None
        if not line.strip():
            comment = []
        m = ROUTINE.match(line)
        if m:
            last = [m.group(2), m.group(1), m.group(3) or ""]
            yield ("routine", last)
            continue
        m = COMMENT.match(line)
        if m and last is not None and not last[2]:
            last[2] = m.group(1)  # a comment on the line after the declaration
        elif line.strip():
            last = None


def render():
    with open(HEADER, encoding="utf-8") as f:
        lines = f.read().splitlines()
    out = ["# VELTRA reference", "",
           "Every public routine of `include/veltra.h`, by subsystem, with its C",
           "prototype. Written by `tools/make_reference.py` from the header; edit",
           "the header, not this file. Plot coordinates are tenths of a millimetre",
           "from the upper left corner of the page; \"level\" is the plot-run level",
           "(0 before `velini`, 1 in a run, 2 in an axis system, 3 in a 3-D or colour",
           "axis system).", ""]
    sections = []
    body = []
    for kind, value in list(entries(lines)):  # a comment may follow its declaration
        if kind == "section":
            sections.append(value)
            body += ["", f"## {value}", ""]
            continue
        if kind == "types":
            names, declarations, text = value
            body += ["### " + ", ".join(f"`{n}`" for n in names) + " (type)", "", "```c",
                     *declarations, "```", ""]
            if text:
                body += [text.rstrip(".") + ".", ""]
            continue
        name, prototype, comment = value
        if not comment:
            sys.exit(f"{name}: no comment in veltra.h; every routine has one")
        text = comment[:1].upper() + comment[1:] if comment else ""
        body += [f"### `{name}`", "", "```c", prototype + ";", "```", ""]
        if text:
            body += [text.rstrip(".") + ".", ""]
    out += ["## Contents", ""] + [f"- [{s}](#{re.sub(r'[^a-z0-9 -]', '', s.lower()).replace(' ', '-')})"
                                  for s in sections] + body
    return "\n".join(out).rstrip() + "\n"


def main():
    text = render()
    if "--check" in sys.argv[1:]:
        current = open(OUTPUT, encoding="utf-8").read() if os.path.exists(OUTPUT) else ""
        if current != text:
            sys.exit(f"{OUTPUT} is not what tools/make_reference.py writes from the header; run it")
        return
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
