#!/usr/bin/env python3
"""Generates core/MeldungenTabelle.cpp from the message table in a Markdown file.

Usage: gen_meldungen.py TABLE.md [OUTPUT.cpp]

The Markdown file holds the catalogue block by block:

    *Block 1-27: Title* (27 numbers)

    - 1: "German" — Spanish "Spanish"; English "English"
    - 21: "German"

Texts stand between double quotes and may contain double quotes themselves;
"\\r" inside a text is a carriage return.  Everything between the quotes is
copied as it stands (edge blanks, doubled blanks, misspellings).  Anything
that does not fit this form stops the generator with an error, so a changed
table never yields a silently wrong catalogue.

Without OUTPUT the C++ source is written to standard output.
"""

import re
import sys

SPANISH_SEP = '" \u2014 Spanish "'
ENGLISH_SEP = '"; English "'
SECTION_RE = re.compile(r'^#\s.*Message catalogue\s*$')
BLOCK_RE = re.compile(r'^\*Block (\d+)(?:-(\d+))?: [^*]+\* \((\d+) numbers?\)\s*$')
ENTRY_RE = re.compile(r'^- (\d+): (.*)$')


class TableError(Exception):
    pass


def fail(lineno, message):
    raise TableError(f'line {lineno}: {message}')


def catalogue_lines(lines):
    """Returns (line number, text) of the catalogue section's lines.

    When the file has a heading naming the message catalogue, only that
    section counts; otherwise the whole file is the table.
    """
    start = next((i for i, l in enumerate(lines) if SECTION_RE.match(l)), None)
    if start is None:
        return list(enumerate(lines, 1))
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith('# ')),
               len(lines))
    return [(i + 1, lines[i]) for i in range(start + 1, end)]


def unquote(lineno, part, what):
    if len(part) < 2 or not part.startswith('"') or not part.endswith('"'):
        fail(lineno, f'{what} text is not enclosed in double quotes: {part!r}')
    text = part[1:-1]
    if '\\' in text.replace('\\r', ''):
        fail(lineno, f'{what} text holds a backslash other than \\r: {text!r}')
    if 'Spanish "' in text or 'English "' in text:
        fail(lineno, f'{what} text looks like it swallowed a language part: {text!r}')
    if any(ord(c) < 32 for c in text):
        fail(lineno, f'{what} text holds a control character')
    return text.replace('\\r', '\r')


def split_once(lineno, rest, sep, what):
    count = rest.count(sep)
    if count > 1:
        fail(lineno, f'more than one {what} part')
    if count == 0:
        return rest, None
    head, tail = rest.split(sep)
    return head + '"', '"' + tail


def parse_entry(lineno, rest):
    rest, english = split_once(lineno, rest, ENGLISH_SEP, 'English')
    german, spanish = split_once(lineno, rest, SPANISH_SEP, 'Spanish')
    if english is not None and spanish is None:
        fail(lineno, 'English text without a Spanish text')
    return (unquote(lineno, german, 'German'),
            unquote(lineno, spanish, 'Spanish') if spanish is not None else None,
            unquote(lineno, english, 'English') if english is not None else None)


def parse(lines):
    """Returns the entries as (number, german, spanish, english), checked."""
    entries = []
    block = None  # (lineno, first, last, expected count, numbers seen)
    blocks = []
    in_table = False
    for lineno, line in catalogue_lines(lines):
        line = line.rstrip('\r\n')
        m = BLOCK_RE.match(line)
        if m:
            first = int(m.group(1))
            last = int(m.group(2) or m.group(1))
            block = [lineno, first, last, int(m.group(3)), []]
            blocks.append(block)
            in_table = True
            continue
        if not in_table:
            if ENTRY_RE.match(line):
                fail(lineno, 'message entry before the first block heading')
            continue
        if line.startswith('**'):
            break  # the next section after the table
        if not line.strip():
            continue
        e = ENTRY_RE.match(line)
        if not e:
            fail(lineno, f'neither a block heading nor a message entry: {line!r}')
        number = int(e.group(1))
        if not block[1] <= number <= block[2]:
            fail(lineno, f'number {number} outside its block {block[1]}-{block[2]}')
        if entries and number <= entries[-1][0]:
            fail(lineno, f'number {number} not in ascending order')
        entries.append((number,) + parse_entry(lineno, e.group(2)))
        block[4].append(number)
    if not entries:
        raise TableError('no message entries found')
    for lineno, first, last, expected, numbers in blocks:
        if len(numbers) != expected:
            fail(lineno, f'block {first}-{last} announces {expected} numbers, has {len(numbers)}')
    return entries


def fnv1a(data, h=0x811C9DC5):
    for b in data:
        h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return h


def german_checksum(entries):
    """FNV-1a over "number|text\\n" of every German text in ascending order."""
    h = 0x811C9DC5
    for number, german, _, _ in entries:
        h = fnv1a(f'{number}|{german}\n'.encode('utf-8'), h)
    return h


def foreign_checksum(entries):
    """FNV-1a over "language|number|text\\n" of the Spanish, then the English texts."""
    h = 0x811C9DC5
    for lang, index in ((1, 2), (2, 3)):
        for entry in entries:
            if entry[index] is not None:
                h = fnv1a(f'{lang}|{entry[0]}|{entry[index]}\n'.encode('utf-8'), h)
    return h


def cpp_literal(text):
    if text is None:
        return 'nullptr'
    out = text.replace('\\', '\\\\').replace('"', '\\"').replace('\r', '\\r')
    # "??" would start a trigraph in older modes; keep it apart to be safe.
    out = out.replace('??', '?""?')
    return f'"{out}"'


def render(entries):
    spanish = sum(1 for e in entries if e[2] is not None)
    english = sum(1 for e in entries if e[3] is not None)
    rows = '\n'.join(
        f'    {{{n}, {cpp_literal(de)}, {cpp_literal(es)}, {cpp_literal(en)}}},'
        for n, de, es, en in entries)
    return f'''// GENERATED by tools/meldungen/gen_meldungen.py from the message table - do not edit.
// Regenerate: python3 tools/meldungen/gen_meldungen.py TABLE.md core/MeldungenTabelle.cpp
// The texts are the program's own, typos and edge blanks included; \\r is a line break.

#include "Meldungen.h"

namespace meldungen_detail {{

const Meldungseintrag kMeldungen[] = {{
{rows}
}};

const int kMeldungenAnzahl = {len(entries)};
const int kSpanischAnzahl = {spanish};
const int kEnglischAnzahl = {english};
// FNV-1a sums over the texts; the catalogue test recomputes them through the look-up.
const quint32 kDeutschPruefsumme = 0x{german_checksum(entries):08X}u;
const quint32 kFremdsprachenPruefsumme = 0x{foreign_checksum(entries):08X}u;

}} // namespace meldungen_detail
'''


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding='utf-8') as f:
        lines = f.readlines()
    try:
        entries = parse(lines)
    except TableError as err:
        print(f'{argv[1]}: {err}', file=sys.stderr)
        return 1
    text = render(entries)
    if len(argv) == 3:
        with open(argv[2], 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    print(f'{len(entries)} messages', file=sys.stderr)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
