#!/usr/bin/env python3
"""Writes a help file (the desktop's plain-text markup: # headings, paragraphs,
**bold**, - and 1. lists, | tables |, ``` blocks) as one HTML page.

    helphtml.py <file.hlp> <lang> <stylesheet href> <out.html>

Every character of the source is escaped before markup is added, so a help
file cannot put tags or scripts into the page.
"""
import html
import re
import sys


def inline(text):
    out = html.escape(text, quote=True)
    return re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", out)


def is_rule(row):
    return all(re.fullmatch(r":?-+:?", c.strip()) for c in row)


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def convert(lines):
    body = []
    title = None
    para = []
    i = 0

    def flush():
        if para:
            body.append("<p>" + inline(" ".join(para)) + "</p>")
            para.clear()

    while i < len(lines):
        line = lines[i].rstrip("\n")
        stripped = line.strip()
        if not stripped:
            flush()
            i += 1
        elif stripped.startswith("```"):
            flush()
            block = []
            i += 1
            while i < len(lines) and not lines[i].strip().startswith("```"):
                block.append(lines[i].rstrip("\n"))
                i += 1
            i += 1
            body.append("<pre>" + html.escape("\n".join(block)) + "</pre>")
        elif m := re.match(r"(#{1,6})\s+(.*)", stripped):
            flush()
            level = len(m.group(1))
            if title is None and level == 1:
                title = m.group(2)
            body.append(f"<h{level}>{inline(m.group(2))}</h{level}>")
            i += 1
        elif stripped.startswith("|"):
            flush()
            rows = []
            while i < len(lines) and lines[i].strip().startswith("|"):
                rows.append(cells(lines[i]))
                i += 1
            head = rows[0] if len(rows) > 1 and is_rule(rows[1]) else None
            rest = rows[2:] if head else rows
            parts = ["<table>"]
            if head:
                parts.append("<thead><tr>" + "".join(f"<th>{inline(c)}</th>" for c in head) + "</tr></thead>")
            parts.append("<tbody>")
            for row in rest:
                parts.append("<tr>" + "".join(f"<td>{inline(c)}</td>" for c in row) + "</tr>")
            parts.append("</tbody></table>")
            body.append("".join(parts))
        elif re.match(r"(-|\d+\.)\s", stripped):
            flush()
            ordered = not stripped.startswith("-")
            items = []
            while i < len(lines):
                s = lines[i].strip()
                m = re.match(r"(?:-|\d+\.)\s+(.*)", s)
                if m and (s.startswith("-") != ordered):
                    items.append(m.group(1))
                elif s and items and lines[i].startswith(" ") and not m:
                    items[-1] += " " + s
                else:
                    break
                i += 1
            tag = "ol" if ordered else "ul"
            body.append(f"<{tag}>" + "".join(f"<li>{inline(t)}</li>" for t in items) + f"</{tag}>")
        else:
            para.append(stripped)
            i += 1
    flush()
    return title or "Chromalia", body


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: helphtml.py <file.hlp> <lang> <stylesheet href> <out.html>")
    source, lang, css, target = sys.argv[1:]
    with open(source, encoding="utf-8") as f:
        title, body = convert(f.readlines())
    page = (
        "<!DOCTYPE html>\n"
        f'<html lang="{html.escape(lang)}">\n<head>\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'self'; img-src 'self'\">\n"
        f"<title>{html.escape(title)}</title>\n"
        f'<link rel="stylesheet" href="{html.escape(css)}">\n'
        '<link rel="icon" href="../art/icon-32.png" sizes="32x32">\n</head>\n<body>\n<main>\n'
        + "\n".join(body)
        + "\n</main>\n</body>\n</html>\n"
    )
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
