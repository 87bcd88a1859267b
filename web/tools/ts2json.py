#!/usr/bin/env python3
"""Turns a Qt .ts translation file into the page's JSON: {context: {source: translation}}."""
import json
import sys
import xml.etree.ElementTree as ET


def convert(ts_path):
    out = {}
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            node = message.find("translation")
            if source is None or node is None or node.get("type") in ("unfinished", "obsolete", "vanished"):
                continue
            out.setdefault(name, {})[source] = node.text or ""
    return out


if __name__ == "__main__":
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        json.dump(convert(sys.argv[1]), f, ensure_ascii=False, separators=(",", ":"))
