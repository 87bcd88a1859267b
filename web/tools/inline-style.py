#!/usr/bin/env python3
"""Writes the page with its style sheet inside: the board can then be laid out
(and the browser's fonts looked up) while the scripts and the rules are still
on their way, rather than after one more request. The page's Content Security
Policy allows exactly that style by its hash; nothing else inline.

    inline-style.py index.html chromalia.css out/index.html
"""
import base64
import hashlib
import sys


def main(page_path, css_path, out_path):
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    with open(css_path, encoding="utf-8") as f:
        css = f.read().strip()
    if "</style" in css.lower():
        sys.exit(f"{css_path}: holds '</style', which would end the page's style early")
    link = '<link rel="stylesheet" href="chromalia.css">'
    if page.count(link) != 1 or page.count("style-src 'self'") != 1:
        sys.exit(f"{page_path}: expected one {link} and one style-src 'self'")
    digest = base64.b64encode(hashlib.sha256(css.encode("utf-8")).digest()).decode("ascii")
    page = page.replace(link, f"<style>{css}</style>")
    page = page.replace("style-src 'self'", f"style-src 'self' 'sha256-{digest}'")
    with open(out_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
