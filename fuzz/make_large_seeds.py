#!/usr/bin/env python3
"""Writes the deep and large seeds of the fuzz corpora (fuzz/corpus/*/large-*).

The fuzzers grow inputs a few bytes at a time from their seeds, so without these they
never come near the depths and lengths that break a parser: children nested thousands of
levels, a value nested a hundred thousand deep, tables and controllers of thousands of
entries, streams nested past the reader's depth limit. Run it from the repository root;
the targets take inputs up to a megabyte (fuzz/fuzz_max_len.cpp).
"""
import json
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(corpus, name, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(ROOT, corpus, "large-" + name), "wb") as out:
        out.write(data)


# ---- scene files ----
def deep_children(depth):
    return '{"objects": [' + '{"name": "a", "children": [' * depth + '{"name": "leaf"}' + \
        ']}' * depth + ']}'


write("scene", "children-25000-deep.json", deep_children(25000))
write("scene", "children-500-deep.json", deep_children(500))
write("scene", "position-100000-deep.json",
      '{"objects": [{"name": "A", "position": ' + '[' * 100000 + '1' + ']' * 100000 + '}]}')
write("scene", "objects-8000.json", json.dumps({"objects": [
    {"name": "O%d" % i, "position": [i, 0, -i], "tag": "Untagged",
     "children": [{"name": "C%d" % i, "active": i % 2 == 0}]} for i in range(8000)]}))

# ---- localisation tables ----
write("l10n", "hint-text-50000-deep.xml",
      '<?xml version="1.0" encoding="utf-8"?><ArrayOfPopUp><PopUp name="Deep"><Hints>'
      '<Hint language="en">' + '<b>' * 50000 + 'text' + '</b>' * 50000 +
      '</Hint></Hints></PopUp></ArrayOfPopUp>')
write("l10n", "hints-3000.xml",
      '<?xml version="1.0" encoding="utf-8"?>\n<ArrayOfPopUp>\n' + ''.join(
          '  <PopUp name="hint_%d">\n    <Hints>\n' % i + ''.join(
              '      <Hint language="%s">text %d %s</Hint>\n' % (lang, i, lang)
              for lang in ("en", "ru", "es")) + '    </Hints>\n  </PopUp>\n'
          for i in range(3000)) + '</ArrayOfPopUp>\n')
write("l10n", "labels-3000.xml",
      '<?xml version="1.0" encoding="utf-8"?>\n<ArrayOfLocalizationForText>\n' + ''.join(
          '  <LocalizationForText id="label_%d">\n    <Languages>\n' % i + ''.join(
              '      <Language language="%s">text %d</Language>\n' % (lang, i)
              for lang in ("en", "ru", "es")) + '    </Languages>\n  </LocalizationForText>\n'
          for i in range(3000)) + '</ArrayOfLocalizationForText>\n')

# ---- animation assets ----
write("anim", "event-argument-50000-deep.json",
      '{"layers": [{"name": "Base", "states": [{"name": "A", "loop": true, "events": '
      '[{"time": 0.5, "operation": "Op", "strings": ' + '[' * 50000 + '"x"' + ']' * 50000 +
      '}]}]}]}')
states = [{"name": "S%d" % i, "length": 0.001 if i % 7 == 0 else 0.5, "loop": True,
           "speed": 1000 if i % 11 == 0 else 1,
           "events": [{"time": (i % 10) / 10.0, "operation": "Step", "int": i}],
           "transitions": [{"to": "S%d" % ((i + 1) % 2000), "exitTime": 0.9,
                            "conditions": [{"parameter": "go"}]}]} for i in range(2000)]
write("anim", "states-2000.json", json.dumps({
    "parameters": [{"name": "go", "type": "bool", "default": True}],
    "layers": [{"name": "Base", "states": states}]}))
write("anim", "fastest-loop.json", json.dumps({
    "parameters": [{"name": "t", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [
        {"name": "Spin", "length": 0.001, "speed": 1000, "loop": True,
         "events": [{"time": 0, "operation": "A"}, {"time": 1, "operation": "B"}],
         "transitions": [{"to": "Spin", "exitTime": 0.5}]}],
        "anyState": [{"to": "Spin", "conditions": [{"parameter": "t"}],
                      "canTransitionToSelf": True}]}]}))
write("anim", "timeline-8000-keys.json", json.dumps({
    "duration": 100,
    "tracks": [{"name": "slide", "type": "transform", "target": "Panel", "ease": "smooth",
                "keys": [{"time": i * 0.005, "localPosition": [i, 0, 0]} for i in range(8000)]},
               {"name": "ticks", "type": "signal",
                "markers": [{"time": i * 0.01, "operation": "Tick"} for i in range(4000)]}]}))


# ---- MS-NRBF streams ----
def lps(text):
    data = text.encode("utf-8")
    n, out = len(data), bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out) + data


def i32(value):
    return struct.pack("<i", value)


HEADER = bytes([0]) + i32(1) + i32(-1) + i32(1) + i32(0)
LIBRARY = bytes([12]) + i32(2) + lps("Fuzz, Version=1.0.0.0")
END = bytes([11])


def nested(depth):
    # Class "Node" with one member "next" of type object: each value is the next node
    # inline (ClassWithId reusing the first node's metadata), the last one null.
    first = bytes([5]) + i32(1) + lps("Node") + i32(1) + lps("next") + bytes([2]) + i32(2)
    body = b"".join(bytes([1]) + i32(3 + i) + i32(1) for i in range(depth))
    return HEADER + LIBRARY + first + body + bytes([10]) + END


def long_array(length):
    root = bytes([5]) + i32(1) + lps("Holder") + i32(1) + lps("data") + bytes([7, 8]) + i32(2)
    array = bytes([15]) + i32(3) + i32(length) + bytes([8]) + b"".join(
        i32(i) for i in range(length))
    return HEADER + LIBRARY + root + bytes([9]) + i32(3) + array + END


write("nrbf", "nested-60-deep.bin", nested(60))
write("nrbf", "nested-200-deep.bin", nested(200))
write("nrbf", "int-array-100000.bin", long_array(100000))
