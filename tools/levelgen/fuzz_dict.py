#!/usr/bin/env python3
"""Writes the level-record part of the fuzz dictionary (tests/fuzz/json.dict) from the level
schema beside this script: every kind's name, its templates' names and every key of its
record, nested keys included. The rest of the dictionary is kept as it is.

    python3 tools/levelgen/fuzz_dict.py            # rewrite the part
    python3 tools/levelgen/fuzz_dict.py --check    # exit 1 when the part is out of date
"""
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
DICT = HERE.parents[1] / "tests" / "fuzz" / "json.dict"
BEGIN = "# Level records: written by tools/levelgen/fuzz_dict.py from the level schema."
END = "# End of the level records."


def keys_of(desc, out):
    for k in desc or []:
        out.append(k["key"])
        if k["type"] == "record":
            keys_of(k["keys"], out)
        if k["type"] == "list" and k["element"].get("type") == "record":
            keys_of(k["element"]["keys"], out)


def tokens(schema):
    out = []
    for kind in schema["kinds"]:
        out.append(kind["kind"])
        out.extend(kind["templates"])
        keys_of(kind["keys"], out)
    seen = []
    for t in out:
        if t not in seen:
            seen.append(t)
    return seen


def section(schema):
    return "\n".join([BEGIN] + [json.dumps(t) for t in tokens(schema)] + [END]) + "\n"


def rewritten(text, part):
    if BEGIN in text and END in text:
        head, rest = text.split(BEGIN, 1)
        tail = rest.split(END, 1)[1].lstrip("\n")
        return head + part + tail
    return text.rstrip("\n") + "\n" + part


def main():
    schema = json.loads((HERE / "level_schema.json").read_text())
    text = DICT.read_text()
    new = rewritten(text, section(schema))
    if "--check" in sys.argv[1:]:
        if new != text:
            print(f"{DICT}: the level records are out of date; run {__file__}")
            return 1
        return 0
    DICT.write_text(new)
    return 0


if __name__ == "__main__":
    sys.exit(main())
