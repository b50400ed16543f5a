#!/usr/bin/env python3
"""Writes the reference manual, HTML pages and man pages, from
include/veltra.h, the routines' own texts in docs/manual/routines/ and the
level checks and warnings found in the library's sources.

usage: tools/make_manual.py [--html DIR] [--man DIR] [--pictures DIR] [--check]
                            [--header FILE] [--entries DIR] [--stubs]

--pictures DIR: the PNG files written by the manual_pictures program
(docs/manual/pictures.c), copied into the HTML pages.
--check: only reads and checks (every routine of the header documented,
every argument described, levels and warnings agreeing with the code).

What comes from where:
- the groups (one page each), the prototypes and the one-line summaries
  come from the header's section comments and declarations;
- the levels come from the routine's check_level call in the sources; a
  routine without one gives its levels in its entry ("level: 1-3");
- the warnings a routine's own body gives must be listed in its entry;
- the argument texts and any longer text are the entries of
  docs/manual/routines/<group>.txt (see docs/manual/README.md).
Any routine of the header without an entry, an argument without a text,
an entry without a routine, or levels that disagree with the code stop the
run with a list of what is missing.
"""

from __future__ import annotations

import argparse
import datetime
import glob
import html
import os
import re
import shutil
import sys
import textwrap
from dataclasses import dataclass, field
from typing import Dict, List, Optional, Tuple

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = os.path.join(ROOT, "include", "veltra.h")
ENTRIES = os.path.join(ROOT, "docs", "manual", "routines")
PICTURES_SOURCE = os.path.join(ROOT, "docs", "manual", "pictures.c")
WARNINGS_SOURCE = os.path.join(ROOT, "kernel", "warnings.cpp")
LIBRARY_FOLDERS = ("api", "kernel", "draw", "text", "charts", "surfaces", "maps", "drivers",
                   "widgets", "platform")
VERSION_SOURCE = os.path.join(ROOT, "CMakeLists.txt")

# ---- The header -----------------------------------------------------------

SECTION = re.compile(r"^/\* ---- (.*?) -*\s*\*/$")
DECLARATION = re.compile(r"^VELTRA_API\s+(.*?)\s*;\s*(?:/\*\s*(.*?)\s*\*/)?\s*$")
COMMENT_LINE = re.compile(r"^\s+/\*\s*(.*?)\s*\*/\s*$")


@dataclass
class Param:
    ctype: str      # the declaration without the name, e.g. "const float*", "float (*)(float, float)"
    name: str
    callback: bool  # a function pointer


@dataclass
class Routine:
    name: str
    prototype: str
    ret: str
    params: List[Param]
    summary: str
    group: str


@dataclass
class Group:
    title: str
    slug: str
    routines: List[Routine] = field(default_factory=list)


def slug_of(title: str) -> str:
    return re.sub(r"[^a-z0-9]+", "-", title.lower()).strip("-")


def split_top_level(text: str) -> List[str]:
    """Splits an argument list at the commas outside parentheses."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return [p.strip() for p in parts if p.strip()]


def parse_param(text: str) -> Param:
    pointer = re.match(r"^(.*?)\(\s*\*\s*(\w+)\s*\)\s*(\(.*\))$", text)
    if pointer:  # a callback: ret (*name)(args)
        return Param(f"{pointer.group(1).strip()} (*)({pointer.group(3)[1:-1].strip()})",
                     pointer.group(2), True)
    plain = re.match(r"^(.*?)(\w+)\s*(\[\s*\d*\s*\])?$", text)
    if not plain or not plain.group(1).strip():
        raise ValueError(f"cannot read the argument '{text}'")
    ctype = re.sub(r"\s*\*", "*", re.sub(r"\s+", " ", plain.group(1).strip()))
    if plain.group(3):
        ctype += "*"
    return Param(ctype, plain.group(2), False)


def parse_declaration(text: str) -> Tuple[str, str, List[Param]]:
    """(name, return type, parameters) of 'ret name(args)'."""
    open_at = text.index("(")
    # The routine's name is the last word before the first parenthesis.
    head, args = text[:open_at].strip(), text[open_at + 1:text.rindex(")")].strip()
    m = re.match(r"^(.*?)(\w+)$", head)
    ret = re.sub(r"\s*\*", "*", m.group(1).strip())
    params = [] if args in ("", "void") else [parse_param(a) for a in split_top_level(args)]
    return m.group(2), ret, params


def read_header(path: str = HEADER) -> List[Group]:
    lines = open(path, encoding="utf-8").read().splitlines()
    groups = [Group("General", "general")]
    for number, line in enumerate(lines):
        section = SECTION.match(line.strip())
        if section:
            groups.append(Group(section.group(1).strip(), slug_of(section.group(1))))
            continue
        if not line.startswith("VELTRA_API "):
            continue
        m = DECLARATION.match(line)
        if not m:
            sys.exit(f"{path}:{number + 1}: not a one-line declaration")
        summary = m.group(2)
        if summary is None and number + 1 < len(lines):
            below = COMMENT_LINE.match(lines[number + 1])
            summary = below.group(1) if below else None
        try:
            name, ret, params = parse_declaration(m.group(1))
        except ValueError as e:
            sys.exit(f"{path}:{number + 1}: {e}")
        groups[-1].routines.append(Routine(name, m.group(1).strip(), ret, params,
                                           (summary or "").strip(), groups[-1].title))
    return [g for g in groups if g.routines]  # a section still empty has no page


# ---- The routines' own texts ----------------------------------------------

RESERVED_KEYS = ("level", "warnings", "picture", "returns")


@dataclass
class Entry:
    name: str
    where: str
    args: Dict[str, str] = field(default_factory=dict)
    level: Optional[str] = None
    warnings: List[Tuple[int, str]] = field(default_factory=list)
    picture: Optional[str] = None
    returns: Optional[str] = None
    text: List[str] = field(default_factory=list)


@dataclass
class GroupText:
    title: str
    where: str
    intro: List[str]
    entries: Dict[str, Entry]


def parse_warnings(value: str, where: str, problems: List[str]) -> List[Tuple[int, str]]:
    """'none' or 'N when; N when; ...'."""
    if value.strip().lower() == "none":
        return []
    found = []
    for part in value.split(";"):
        m = re.match(r"^\s*(\d+)\s*(.*?)\s*$", part)
        if not m:
            problems.append(f"{where}: a warning is 'N when ...', not '{part.strip()}'")
            continue
        found.append((int(m.group(1)), m.group(2)))
    return found


def read_entries(folder: str, problems: List[str]) -> Dict[str, GroupText]:
    """The group files: '# Group title', an introduction, then entries
    '== routine' with 'argument: text', 'level:', 'warnings:', 'returns:',
    'picture:' lines and free text."""
    groups: Dict[str, GroupText] = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.txt"))):
        rel = os.path.relpath(path, ROOT) if path.startswith(ROOT + os.sep) else path
        lines = open(path, encoding="utf-8").read().splitlines()
        if not lines or not lines[0].startswith("# "):
            problems.append(f"{rel}:1: the first line is '# <group title of veltra.h>'")
            continue
        title = lines[0][2:].strip()
        group = GroupText(title, rel, [], {})
        groups[title] = group
        entry: Optional[Entry] = None
        for number, line in enumerate(lines[1:], start=2):
            where = f"{rel}:{number}"
            if line.startswith("== "):
                name = line[3:].strip()
                entry = Entry(name, where)
                if name in group.entries:
                    problems.append(f"{where}: a second entry for {name}")
                group.entries[name] = entry
                continue
            if entry is None:
                group.intro.append(line)
                continue
            key = re.match(r"^(\w+):\s*(.*)$", line)
            if key and key.group(1) in RESERVED_KEYS:
                k, v = key.group(1), key.group(2).strip()
                if k == "level":
                    entry.level = v
                elif k == "warnings":
                    entry.warnings = parse_warnings(v, where, problems)
                elif k == "picture":
                    entry.picture = v
                else:
                    entry.returns = v
            elif key and not entry.text:
                entry.args[key.group(1)] = key.group(2).strip()
            elif line.startswith("  ") and entry.text == [] and entry.args:
                last = list(entry.args)[-1]  # an argument's text goes on
                entry.args[last] += " " + line.strip()
            else:
                entry.text.append(line)
        for e in group.entries.values():
            while e.text and not e.text[-1].strip():
                e.text.pop()
            while e.text and not e.text[0].strip():
                e.text.pop(0)
    return groups


# ---- What the sources say -------------------------------------------------


@dataclass
class CodeFacts:
    levels: Optional[Tuple[int, int]] = None
    goes_on: bool = False        # the level warning does not stop the routine
    warnings: Tuple[int, ...] = ()
    where: str = ""


LEVEL_CALL = re.compile(r"(\bif\s*\(\s*)?check_level\(\s*(\d)\s*,\s*(\d)\s*,\s*(\"\w+\"|#\w+|\w+)\s*\)")
WARNING_CALL = re.compile(r"\bwarning(?:_int|_text)?\(\s*(\d+)\b")
RANGE_CALL = re.compile(r"\b(?:check_range|keyword_index)\(")


def library_sources() -> Dict[str, str]:
    found = {}
    for folder in LIBRARY_FOLDERS:
        for path in sorted(glob.glob(os.path.join(ROOT, folder, "**", "*.cpp"), recursive=True)):
            found[os.path.relpath(path, ROOT)] = open(path, encoding="utf-8", errors="replace").read()
    return found


def body_after(text: str, start: int) -> str:
    """The braces' content from the first '{' at or after start."""
    open_at = text.index("{", start)
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[open_at:i + 1]
    return text[open_at:]


def level_of(body: str) -> Tuple[Optional[Tuple[int, int]], bool, Optional[str]]:
    m = LEVEL_CALL.search(body)
    if not m:
        return None, False, None
    stops = bool(m.group(1)) or bool(re.match(r"\s*\)?\s*(\|\||return)", body[m.end():]))
    return (int(m.group(2)), int(m.group(3))), not stops, m.group(4)


def scan_code(names: List[Tuple[str, str]]) -> Dict[str, CodeFacts]:
    """Levels and directly given warnings of each public routine: its
    definition, or a macro that defines it, or a helper it passes its own
    name to ("name" as the first argument of a function whose body checks
    the level of that argument)."""
    sources = library_sources()
    facts: Dict[str, CodeFacts] = {}
    helpers: Dict[str, Tuple[Tuple[int, int], bool]] = {}
    macros: Dict[str, Tuple[Tuple[int, int], bool]] = {}
    # Functions taking the routine's name: those that check its level, and
    # those that pass it on to one that does.
    named = []
    for path, text in sources.items():
        for m in re.finditer(r"^(?:static\s+)?[\w:<>*& ]+?\b(\w+)\(\s*const char\*\s*(\w+)[^;{]*\)\s*(?:const\s*)?\{",
                             text, re.M):
            named.append((m.group(1), m.group(2), body_after(text, m.start())))
        for m in re.finditer(r"^#define (\w+)\((\w+)[^)]*\)(.*?)(?<!\\)$", text, re.M | re.S):
            levels, goes_on, arg = level_of(m.group(3))
            if levels and arg == "#" + m.group(2):
                macros[m.group(1)] = (levels, goes_on)
    for _ in range(4):
        for helper, arg, body in named:
            levels, goes_on, checked = level_of(body)
            if levels and checked == arg:
                helpers[helper] = (levels, goes_on)
                continue
            for inner, found in list(helpers.items()):
                if re.search(rf"\b{inner}\(\s*{arg}\s*[,)]", body):
                    helpers[helper] = found
    for name, ret in names:
        returns = r"\s*".join(re.escape(t) for t in re.findall(r"\w+|\*", ret))
        # The argument list may hold a function pointer's own parentheses.
        definition = re.compile(rf"^(?:extern \"C\"\s+)?{returns}\s*(?<!:)\b{name}\s*"
                                rf"\((?:[^;{{()]|\([^;{{()]*\))*\)\s*\{{", re.M)
        for path, text in sources.items():
            d = definition.search(text)
            if d:
                body = body_after(text, d.start())
                levels, goes_on, arg = level_of(body)
                if not levels:
                    for helper, (lv, on) in helpers.items():
                        if re.search(rf"\b{helper}\(\s*\"{name}\"", body):
                            levels, goes_on = lv, on
                            break
                numbers = {int(n) for n in WARNING_CALL.findall(body)}
                if RANGE_CALL.search(body):
                    numbers.add(2)
                if levels and levels != (0, 3):
                    numbers.add(3)
                line = text[:d.start()].count("\n") + 1
                facts[name] = CodeFacts(levels, goes_on, tuple(sorted(numbers)), f"{path}:{line}")
                break
            for macro, (lv, on) in macros.items():
                u = re.search(rf"^{macro}\(\s*{name}\b", text, re.M)
                if u:
                    line = text[:u.start()].count("\n") + 1
                    facts[name] = CodeFacts(lv, on, (3,), f"{path}:{line}")
                    break
            if name in facts:
                break
    return facts


def warning_messages() -> Dict[int, str]:
    text = open(WARNINGS_SOURCE, encoding="utf-8").read()
    table = re.search(r"kMessages\[\d+\]\s*=\s*\{(.*?)\};", text, re.S).group(1)
    messages = re.findall(r"\"((?:[^\"\\]|\\.)*)\"", table)
    found = {i: m for i, m in enumerate(messages) if m.strip()}
    found[101] = "a free text naming the fault"
    return found


# ---- Putting it together --------------------------------------------------


@dataclass
class Documented:
    routine: Routine
    entry: Entry
    levels: str           # "1-3", "0", "any"
    goes_on: bool
    warnings: List[Tuple[int, str]]


LEVEL_TEXT = re.compile(r"^(\d)(?:-(\d))?$|^any$")


def level_words(levels: str, goes_on: bool) -> str:
    if levels == "any":
        return "any level (0 outside a plot run, 1 in a run, 2 in an axis system, 3 in a 3-D or colour axis system)"
    lo, _, hi = levels.partition("-")
    hi = hi or lo
    names = {0: "0 (outside a plot run)", 1: "1 (in a plot run)", 2: "2 (in an axis system)",
             3: "3 (in a 3-D or colour axis system)"}
    chosen = [names[i] for i in range(int(lo), int(hi) + 1)]
    text = "level " + chosen[0] if len(chosen) == 1 else "levels " + ", ".join(chosen[:-1]) + " and " + chosen[-1]
    if goes_on:
        text += "; at another level it gives warning 3 and still takes effect"
    else:
        text += "; at another level it gives warning 3 and does nothing"
    return text


def assemble(groups: List[Group], texts: Dict[str, GroupText], facts: Dict[str, CodeFacts],
             messages: Dict[int, str], pictures: List[str], problems: List[str]) -> Dict[str, Documented]:
    documented: Dict[str, Documented] = {}
    titles = {g.title for g in groups}
    for title, text in texts.items():
        if title not in titles:
            problems.append(f"{text.where}:1: '{title}' is not a section of veltra.h")
    for group in groups:
        text = texts.get(group.title)
        if text is None:
            problems.append(f"docs/manual/routines/{group.slug}.txt: missing: the group '{group.title}' "
                            f"({', '.join(r.name for r in group.routines)})")
            continue
        names = {r.name for r in group.routines}
        for name, entry in text.entries.items():
            if name not in names:
                problems.append(f"{entry.where}: {name} is not a routine of the group '{group.title}' in veltra.h")
        for r in group.routines:
            entry = text.entries.get(r.name)
            if entry is None:
                problems.append(f"{text.where}: no entry '== {r.name}' ({r.prototype})")
                continue
            documented[r.name] = check_entry(r, entry, facts.get(r.name), messages, pictures, problems)
    return documented


def check_entry(r: Routine, entry: Entry, fact: Optional[CodeFacts], messages: Dict[int, str],
                pictures: List[str], problems: List[str]) -> Documented:
    params = [p.name for p in r.params]
    for p in params:
        if not entry.args.get(p):
            problems.append(f"{entry.where}: {r.name}: no text for the argument '{p}'")
    for a in entry.args:
        if a not in params:
            problems.append(f"{entry.where}: {r.name} has no argument '{a}' (arguments: {', '.join(params) or 'none'})")
    if r.ret != "void" and not entry.returns:
        problems.append(f"{entry.where}: {r.name} returns {r.ret}: a 'returns:' line says what")
    levels, goes_on = None, False
    if fact and fact.levels:
        lo, hi = fact.levels
        levels, goes_on = (f"{lo}" if lo == hi else f"{lo}-{hi}"), fact.goes_on
        if levels == "0-3":
            levels = "any"
    if entry.level is not None:
        if not LEVEL_TEXT.match(entry.level):
            problems.append(f"{entry.where}: {r.name}: 'level:' is N, N-M or any, not '{entry.level}'")
        elif levels is not None and entry.level != levels:
            problems.append(f"{entry.where}: {r.name}: 'level: {entry.level}' but the code ({fact.where}) "
                            f"checks {levels}")
        elif levels is None:
            levels = entry.level
    if levels is None:
        problems.append(f"{entry.where}: {r.name}: the code has no level check; give 'level:'")
        levels = "any"
    warnings = list(entry.warnings)
    listed = {n for n, _ in warnings}
    for n in listed:
        if n not in messages:
            problems.append(f"{entry.where}: {r.name}: there is no warning {n}")
    if levels != "any" and 3 not in listed:
        warnings.insert(0, (3, "called at a level it does not accept"))
        listed.add(3)
    if fact:
        for n in fact.warnings:
            if n not in listed:
                problems.append(f"{entry.where}: {r.name}: the code ({fact.where}) gives warning {n}; "
                                f"list it under 'warnings:'")
    if entry.picture and entry.picture not in pictures:
        problems.append(f"{entry.where}: {r.name}: no picture '{entry.picture}' in docs/manual/pictures.c")
    return Documented(r, entry, levels, goes_on, sorted(warnings))


def picture_samples() -> Dict[str, Tuple[str, str, str]]:
    """name -> (group title, caption, C source of the sample calls)."""
    text = open(PICTURES_SOURCE, encoding="utf-8").read()
    found = {}
    for m in re.finditer(r"^/\* picture (\w+): (.*?) \| (.*?) \*/\nstatic void picture_\w+\(void\) \{\n(.*?)^\}",
                         text, re.M | re.S):
        body = "\n".join(line[2:] if line.startswith("  ") else line for line in m.group(4).rstrip().split("\n"))
        found[m.group(1)] = (m.group(2).strip(), m.group(3).strip(), body)
    return found


def version() -> str:
    """VELTRA_VERSION of the header, the one source of the version."""
    m = re.search(r'^#define\s+VELTRA_VERSION\s+"([^"]+)"', open(HEADER, encoding="utf-8").read(), re.M)
    if m:
        return m.group(1)
    m = re.search(r"project\(veltra VERSION ([\d.]+)", open(VERSION_SOURCE, encoding="utf-8").read())
    return m.group(1) if m else ""


def manual_date() -> str:
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    when = (datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc) if epoch
            else datetime.datetime.fromtimestamp(os.path.getmtime(HEADER), datetime.timezone.utc))
    return when.strftime("%Y-%m-%d")


# ---- Inline markup: `code` and *argument* ---------------------------------


def inline_html(text: str, routines: Dict[str, str]) -> str:
    out = []
    for i, piece in enumerate(re.split(r"`([^`]+)`", text)):
        if i % 2 == 0:
            out.append(html.escape(piece, quote=False))
        elif piece in routines:
            out.append(f'<a href="{routines[piece]}#{piece}"><code>{html.escape(piece)}</code></a>')
        else:
            out.append(f"<code>{html.escape(piece)}</code>")
    return "".join(out)


def roff_escape(text: str) -> str:
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def inline_roff(text: str) -> str:
    out = []
    for i, piece in enumerate(re.split(r"`([^`]+)`", text)):
        out.append(roff_escape(piece) if i % 2 == 0 else f"\\fB{roff_escape(piece)}\\fP")
    return "".join(out).replace("\n.", "\n\\&.")


def paragraphs(lines: List[str]) -> List[Tuple[str, str]]:
    """('p', text) for text, ('pre', text) for indented blocks of code."""
    blocks, current, kind = [], [], None
    for line in lines + [""]:
        this = "pre" if line.startswith("    ") else ("p" if line.strip() else None)
        if this != kind and current:
            blocks.append((kind, "\n".join(current)))
            current = []
        kind = this
        if this == "pre":
            current.append(line[4:])
        elif this == "p":
            current.append(line.strip())
    return [(k, t if k == "pre" else " ".join(t.split("\n"))) for k, t in blocks]


def sentence(text: str) -> str:
    text = text.strip()
    text = text[:1].upper() + text[1:]
    return text if text.endswith((".", "!", "?")) and not text.endswith("..") else text.rstrip(".") + "."


# ---- HTML -----------------------------------------------------------------

STYLE = """body { font-family: sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }
pre { background: #f4f4f4; padding: 0.5em; overflow-x: auto; }
code { font-family: monospace; }
h3 { margin-top: 2em; border-top: 1px solid #ccc; padding-top: 0.5em; }
table { border-collapse: collapse; }
td, th { border: 1px solid #ccc; padding: 0.2em 0.5em; vertical-align: top; text-align: left; }
img { border: 1px solid #ccc; max-width: 100%; height: auto; }
.index { columns: 4; }
"""


def html_page(title: str, body: List[str], stamp: str) -> str:
    return "\n".join([
        "<!DOCTYPE html>",
        '<html lang="en">',
        "<head>",
        '<meta charset="utf-8">',
        f"<title>{html.escape(title)}</title>",
        '<link rel="stylesheet" href="veltra.css">',
        "</head>",
        "<body>",
        *body,
        f'<p><a href="index.html">VELTRA reference manual</a>, {html.escape(stamp)}</p>',
        "</body>",
        "</html>",
        ""])


def write_html(folder: str, groups: List[Group], texts: Dict[str, GroupText],
               documented: Dict[str, Documented], messages: Dict[int, str],
               samples: Dict[str, Tuple[str, str, str]], picture_dir: Optional[str], stamp: str) -> int:
    os.makedirs(folder, exist_ok=True)
    pages = {d.routine.name: f"{slug_of(d.routine.group)}.html" for d in documented.values()}
    with open(os.path.join(folder, "veltra.css"), "w", encoding="utf-8") as f:
        f.write(STYLE)
    if picture_dir:
        os.makedirs(os.path.join(folder, "pictures"), exist_ok=True)
        for name in samples:
            shutil.copyfile(os.path.join(picture_dir, f"{name}.png"),
                            os.path.join(folder, "pictures", f"{name}.png"))
    count = 0
    for group in groups:
        text = texts[group.title]
        body = [f"<h1>{html.escape(group.title)}</h1>"]
        for kind, t in paragraphs(text.intro):
            body.append(f"<pre>{html.escape(t)}</pre>" if kind == "pre" else f"<p>{inline_html(t, pages)}</p>")
        body.append("<ul>")
        body += [f'<li><a href="#{r.name}"><code>{r.name}</code></a>: {inline_html(r.summary, pages)}</li>'
                 for r in group.routines]
        body.append("</ul>")
        for name, (title, caption, source) in samples.items():
            if title != group.title:
                continue
            body.append(f'<h2 id="picture-{name}">{html.escape(caption)}</h2>')
            if picture_dir:
                body.append(f'<p><img src="pictures/{name}.png" alt="{html.escape(caption)}"></p>')
            body.append(f"<pre>{html.escape(source)}</pre>")
        body.append("<h2>Routines</h2>")
        for r in group.routines:
            body += html_entry(documented[r.name], messages, samples, pages, picture_dir is not None)
        with open(os.path.join(folder, f"{group.slug}.html"), "w", encoding="utf-8") as f:
            f.write(html_page(f"VELTRA: {group.title}", body, stamp))
        count += 1
    write_html_index(folder, groups, pages, stamp)
    write_html_warnings(folder, documented, messages, pages, stamp)
    return count + 2


def write_html_warnings(folder, documented, messages, pages, stamp):
    """Every warning number with its message and the routines that give it."""
    givers: Dict[int, List[str]] = {}
    for name in sorted(documented):
        for n, _ in documented[name].warnings:
            givers.setdefault(n, []).append(name)
    body = ["<h1>Warnings</h1>",
            "<p>A warning is one line on standard output (in the error file after "
            "<code>winini</code>): <code>&lt;&lt;&lt;&lt; Warning   N: message in routine!</code>, "
            "often followed by the value in parentheses. The routine then returns without a "
            "change unless its entry says otherwise; the run goes on.</p>",
            "<table>", "<tr><th>number</th><th>message</th><th>given by</th></tr>"]
    for n in sorted(givers):
        links = ", ".join(f'<a href="{pages[r]}#{r}"><code>{r}</code></a>' for r in givers[n])
        body.append(f"<tr><td>{n}</td><td>{html.escape(messages.get(n, ''))}</td><td>{links}</td></tr>")
    body.append("</table>")
    with open(os.path.join(folder, "warnings.html"), "w", encoding="utf-8") as f:
        f.write(html_page("VELTRA: warnings", body, stamp))


def html_entry(d: Documented, messages, samples, pages, with_pictures: bool) -> List[str]:
    r, e = d.routine, d.entry
    out = [f'<h3 id="{r.name}"><code>{r.name}</code></h3>',
           f"<pre>{html.escape(r.prototype)};</pre>",
           f"<p>{inline_html(sentence(r.summary), pages)}</p>"]
    for kind, t in paragraphs(e.text):
        out.append(f"<pre>{html.escape(t)}</pre>" if kind == "pre" else f"<p>{inline_html(t, pages)}</p>")
    if r.params:
        out.append("<table>")
        out.append("<tr><th>argument</th><th>type</th><th>meaning</th></tr>")
        for p in r.params:
            out.append(f"<tr><td><code>{p.name}</code></td><td><code>{html.escape(p.ctype)}</code></td>"
                       f"<td>{inline_html(sentence(e.args[p.name]), pages)}</td></tr>")
        out.append("</table>")
    if e.returns:
        out.append(f"<p>Returns {inline_html(e.returns.rstrip('.'), pages)}.</p>")
    out.append(f"<p>Called at {html.escape(level_words(d.levels, d.goes_on))}.</p>")
    if d.warnings:
        out.append("<p>Warnings:</p>")
        out.append("<ul>")
        for n, when in d.warnings:
            reason = f": {inline_html(when, pages)}" if when else ""
            out.append(f'<li><a href="warnings.html">{n}</a> &ldquo;{html.escape(messages.get(n, ""))}&rdquo;{reason}</li>')
        out.append("</ul>")
    else:
        out.append("<p>Warnings: none.</p>")
    if e.picture and e.picture in samples:
        out.append(f'<p>Picture: <a href="#picture-{e.picture}">{html.escape(samples[e.picture][1])}</a></p>')
    return out


def write_html_index(folder, groups, pages, stamp):
    body = ["<h1>VELTRA reference manual</h1>",
            "<p>VELTRA is a scientific plotting library with a flat C API: "
            "<code>#include &lt;veltra.h&gt;</code>, link with <code>-lveltra</code> "
            "(or <code>find_package(VELTRA)</code>, or <code>pkg-config --cflags --libs veltra</code>). "
            "A program chooses a device and a page, starts a plot run with <code>velini</code>, draws, "
            "and ends the run with <code>velfin</code>. Plot coordinates are tenths of a millimetre "
            "from the upper left corner of the page, y downwards.</p>",
            "<p>Every routine checks the level first: 0 outside a plot run, 1 in a plot run, 2 in a "
            "2-D axis system (from <code>graf</code> to <code>end_axis_system</code>), 3 in a 3-D or "
            "colour axis system. A routine called at a level it does not accept prints warning 3 on "
            "standard output. Warnings are numbered lines "
            "<code>&lt;&lt;&lt;&lt; Warning   N: message in routine!</code>; the routine then returns "
            "without a change unless its entry says otherwise.</p>",
            "<h2>Groups</h2>", "<ul>"]
    body += [f'<li><a href="{g.slug}.html">{html.escape(g.title)}</a> ({len(g.routines)} routines)</li>'
             for g in groups]
    body += ["</ul>", '<p><a href="warnings.html">Warnings</a>: every warning and the routines that give it.</p>',
             "<h2>All routines</h2>", '<ul class="index">']
    body += [f'<li><a href="{pages[n]}#{n}"><code>{n}</code></a></li>' for n in sorted(pages)]
    body.append("</ul>")
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write(html_page("VELTRA reference manual", body, stamp))


# ---- Man pages ------------------------------------------------------------


def man_header(name: str, section: str, stamp_date: str, ver: str) -> List[str]:
    return [f'.TH {name.upper()} {section} {stamp_date} "VELTRA {ver}" "VELTRA Reference Manual"']


def synopsis_roff(r: Routine) -> List[str]:
    out = [".nf", ".B #include <veltra.h>", ".PP"]
    if not r.params:
        out.append(f'.BR "{r.ret} {r.name}(void);"')
    else:
        pieces = [f'"{r.ret} {r.name}(']
        for i, p in enumerate(r.params):
            sep = ", " if i + 1 < len(r.params) else ");"
            if p.callback:
                ret, args = p.ctype.split(" (*)")
                pieces[-1] += f"{ret} (*"
                pieces += [f'"{p.name}', f'"){args}{sep}']
            else:
                ctype = p.ctype + " "
                pieces[-1] += ctype
                pieces += [f'"{p.name}', f'"{sep}']
        # .BI alternates bold (types) and italic (names).
        out.append(".BI " + " ".join(piece + '"' for piece in pieces))
    out.append(".fi")
    return out


def roff_lines(lines: List[str]) -> str:
    """The page's lines, text lines filled to 78 columns (no line may
    then start with a control character)."""
    out, literal = [], False
    for line in "\n".join(lines).split("\n"):
        if line.startswith("."):
            literal = {".nf": True, ".fi": False}.get(line.split(" ")[0], literal)
            out.append(line)
        elif literal or len(line) <= 78:
            out.append(line)
        else:
            out += ["\\&" + part if part[:1] in (".", "'") else part
                    for part in textwrap.wrap(line, 78, break_long_words=False, break_on_hyphens=False)]
    return "\n".join(out) + "\n"


def write_man(folder: str, groups: List[Group], texts, documented: Dict[str, Documented], messages,
              samples, stamp_date: str, ver: str) -> int:
    man3 = os.path.join(folder, "man3")
    os.makedirs(man3, exist_ok=True)
    count = 0
    for group in groups:
        names = [r.name for r in group.routines]
        for r in group.routines:
            d = documented[r.name]
            lines = man_header(r.name, "3", stamp_date, ver)
            lines += [".SH NAME", f"{r.name} \\- {roff_escape(r.summary)}", ".SH SYNOPSIS"]
            lines += synopsis_roff(r)
            lines += [".SH DESCRIPTION", inline_roff(sentence(r.summary))]
            for kind, t in paragraphs(d.entry.text):
                lines += [".PP"] + ([".nf", *[roff_escape(x) for x in t.split("\n")], ".fi"]
                                    if kind == "pre" else [inline_roff(t)])
            if r.params:
                lines.append(".SS Arguments")
                for p in r.params:
                    lines += [".TP", f".I {p.name}", inline_roff(sentence(d.entry.args[p.name]))]
            lines += [".SS Level", inline_roff(sentence("called at " + level_words(d.levels, d.goes_on)))]
            if d.entry.returns:
                lines += [".SH RETURN VALUES", inline_roff(sentence(d.entry.returns))]
            lines.append(".SH DIAGNOSTICS")
            if d.warnings:
                lines.append("Warnings printed on standard output (or the error file):")
                for n, when in d.warnings:
                    lines += [".TP", f".B {n}", roff_escape(messages.get(n, "")) + (
                        ": " + inline_roff(when) if when else "")]
            else:
                lines.append("None.")
            if d.entry.picture and d.entry.picture in samples:
                title, caption, source = samples[d.entry.picture]
                lines += [".SH EXAMPLES", roff_escape(caption.rstrip(".")) +
                          f" (the picture is on the page {slug_of(title)}.html of the HTML manual):",
                          ".PP", ".nf", ".RS 4", *[roff_escape(x) for x in source.split("\n")], ".RE", ".fi"]
            see = [n for n in names if n != r.name][:12]
            lines += [".SH SEE ALSO", ",\n".join(f".BR {n} (3)" for n in ["veltra"] + see)]
            with open(os.path.join(man3, f"{r.name}.3"), "w", encoding="utf-8") as f:
                f.write(roff_lines(lines))
            count += 1
    lines = man_header("veltra", "3", stamp_date, ver)
    lines += [".SH NAME", "veltra \\- scientific plotting library with a flat C API",
              ".SH SYNOPSIS", ".nf", ".B #include <veltra.h>", ".fi", ".PP",
              "Link with \\fB\\-lveltra\\fP, or use \\fBfind_package(VELTRA)\\fP in CMake, or "
              "\\fBpkg\\-config \\-\\-cflags \\-\\-libs veltra\\fP.",
              ".SH DESCRIPTION",
              "A program chooses a device with \\fBmetafl\\fP(3) and a page with \\fBsetpag\\fP(3), "
              "starts a plot run with \\fBvelini\\fP(3), draws, and ends the run with \\fBvelfin\\fP(3). "
              "Plot coordinates are tenths of a millimetre from the upper left corner of the page, "
              "y downwards.",
              ".PP",
              "Every routine checks the level first: 0 outside a plot run, 1 in a plot run, 2 in a 2\\-D "
              "axis system, 3 in a 3\\-D or colour axis system. Warnings are numbered lines on standard "
              "output. Each routine has its own page, e.g. \\fBman 3 curve\\fP; the HTML manual with "
              "pictures is in share/doc/veltra/html/index.html."]
    for group in groups:
        lines += [f".SS {roff_escape(group.title)}"]
        for r in group.routines:
            lines += [".TP", f".BR {r.name} (3)", roff_escape(r.summary)]
    lines += [".SH SEE ALSO", ".BR metafl (3),", ".BR velini (3),", ".BR velfin (3)"]
    with open(os.path.join(man3, "veltra.3"), "w", encoding="utf-8") as f:
        f.write(roff_lines(lines))
    return count + 1


def print_stubs(groups: List[Group], texts: Dict[str, GroupText], header: str) -> int:
    """Skeleton entries of the routines without one, by group file: the
    argument lines are empty and the check refuses them until filled in;
    the warnings are those the routine's own body gives."""
    facts = scan_code([(r.name, r.ret) for g in groups for r in g.routines])
    for group in groups:
        text = texts.get(group.title)
        missing = [r for r in group.routines if text is None or r.name not in text.entries]
        if not missing:
            continue
        print(f"---- docs/manual/routines/{group.slug}.txt" + ("" if text else " (a new file)"))
        if text is None:
            print(f"# {group.title}\n")
        for r in missing:
            fact = facts.get(r.name)
            print(f"== {r.name}")
            for p in r.params:
                print(f"{p.name}: ")
            if not (fact and fact.levels):
                print("level: ")
            if r.ret != "void":
                print("returns: ")
            found = [n for n in (fact.warnings if fact else ()) if n != 3]
            print("warnings: " + ("; ".join(f"{n} " for n in found) if found else "none"))
            print()
    return 0


# ---- Main -----------------------------------------------------------------


def load(problems: List[str], header: str = HEADER, entries: str = ENTRIES):
    groups = read_header(header)
    texts = read_entries(entries, problems)
    facts = scan_code([(r.name, r.ret) for g in groups for r in g.routines])
    messages = warning_messages()
    samples = picture_samples()
    documented = assemble(groups, texts, facts, messages, list(samples), problems)
    return groups, texts, documented, messages, samples


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--html")
    parser.add_argument("--man")
    parser.add_argument("--pictures")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--header", default=HEADER, help="another veltra.h (for tests)")
    parser.add_argument("--entries", default=ENTRIES, help="another folder of group texts")
    parser.add_argument("--stubs", action="store_true",
                        help="print a skeleton entry for every routine without one, to fill in")
    options = parser.parse_args()
    problems: List[str] = []
    groups, texts, documented, messages, samples = load(problems, options.header, options.entries)
    if options.stubs:
        return print_stubs(groups, texts, options.header)
    if problems:
        print("make_manual: the manual is incomplete; see docs/manual/README.md", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 1
    if options.pictures:
        missing = [n for n in samples if not os.path.exists(os.path.join(options.pictures, f"{n}.png"))]
        if missing:
            print(f"make_manual: no picture {', '.join(missing)} in {options.pictures}", file=sys.stderr)
            return 1
        protocol = os.path.join(options.pictures, "protocol.txt")
        warned = [line for line in (open(protocol, encoding="latin-1").read().splitlines()
                                    if os.path.exists(protocol) else [])
                  if "<<<< " in line or re.search(r"Warnings: *[1-9]", line)]
        if warned:
            print("make_manual: the pictures' sample calls gave warnings:\n  " + "\n  ".join(warned),
                  file=sys.stderr)
            return 1
    ver, date = version(), manual_date()
    routines = sum(len(g.routines) for g in groups)
    if options.html:
        pages = write_html(options.html, groups, texts, documented, messages, samples,
                           options.pictures, f"VELTRA {ver}, {date}")
        print(f"make_manual: {pages} HTML pages, {routines} routines, {len(samples)} pictures")
    if options.man:
        pages = write_man(options.man, groups, texts, documented, messages, samples, date, ver)
        print(f"make_manual: {pages} man pages")
    if options.check and not (options.html or options.man):
        print(f"make_manual: {routines} routines in {len(groups)} groups documented")
    return 0


if __name__ == "__main__":
    sys.exit(main())
