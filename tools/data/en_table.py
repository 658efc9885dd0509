"""Writes en.tsv: the English words of SCOWL up to level 60, the technical
words users type, and the other words the English text uses often (program
names, abbreviations, the parts of hyphenated words such as wi-fi and add-ons,
the first part of contractions such as doesn't), with counts from the English
text extracted by catalogs.py, mozilla.py and prose.py, raised for everyday
words from film subtitles (general.py). A word the text lacks gets a small count
from its SCOWL level; the keys of en_left_out.txt are never words."""

import collections
import re

import common
import general

MAX_LEVEL = 60
# Less common SCOWL words still join when the English text uses them this often.
EXTRA_LEVEL, EXTRA_MIN = 70, 20
LEVEL_COUNT = {10: 100, 20: 40, 35: 10, 40: 5, 50: 3, 55: 2, 60: 1, 70: 1}
TECH_COUNT = 20
# A word of the English text that SCOWL lacks joins when used this often, unless it is a
# Vietnamese syllable as written (ca, da, thai), which keeps its Vietnamese reading.
TEXT_MIN = 20
# Highest level taken from each list: the capitalised lists hold mostly names
# from level 50 on (Thai, Viet, Nguyen), which must not shadow Vietnamese words.
KINDS = {"english-words": 99, "american-words": 99, "british-words": 99,
         "english-upper": 40, "american-upper": 40, "british-upper": 40,
         "special-hacker": 99}
PLAIN = re.compile(r"[a-z]+")
# English words keep their apostrophes, so that don't and isn't are not counted as don, isn.
TOKEN = re.compile(r"[a-z]+(?:'[a-z]+)*")


def scowl_levels():
    """Smallest SCOWL level of every a-z word up to EXTRA_LEVEL."""
    folder = common.extract("scowl") / "usr/share/dict/scowl"
    levels = {}
    for path in sorted(folder.iterdir()):
        kind, _, level = path.name.rpartition(".")
        if not level.isdigit() or int(level) > min(KINDS.get(kind, 0), EXTRA_LEVEL):
            continue
        for word in path.read_bytes().decode("latin-1").split():
            word = word.lower()
            if PLAIN.fullmatch(word) and (len(word) > 1 or word in "ai"):
                levels[word] = min(levels.get(word, 99), int(level))
    return levels


def count_text():
    """Counts of the a-z words of the English text, and of the parts before n't: the engine
    takes a word to end at the apostrophe, so doesn't is typed as the word doesn."""
    counts, stems, total = collections.Counter(), collections.Counter(), 0
    for path in sorted((common.WORK / "text").glob("*_en.txt")):
        for line in path.read_text().splitlines():
            found = TOKEN.findall(line.lower())
            tokens = [t for t in found if PLAIN.fullmatch(t)]
            stems.update(t.partition("'")[0] for t in found if t.endswith("n't"))
            counts.update(tokens)
            total += len(tokens)
    return counts, stems, total


def frequent_words(counts, stems, levels):
    """The words of the English text used at least TEXT_MIN times that SCOWL lacks."""
    vietnamese = common.read_counts(common.OUT / "vi.tsv")
    found = {}
    for source in (counts, stems):
        for word, n in source.items():
            if n >= TEXT_MIN and len(word) > 1 and word not in levels and word not in vietnamese:
                found[word] = max(found.get(word, 0), n)
    return found


def main():
    levels = scowl_levels()
    counts, stems, total = count_text()
    table = frequent_words(counts, stems, levels)
    for word, level in levels.items():
        if level <= MAX_LEVEL or counts[word] >= EXTRA_MIN:
            table[word] = max(counts[word], LEVEL_COUNT[level])
    for word in common.listed("tech_words.txt"):
        table[word] = max(counts[word], TECH_COUNT, table.get(word, 0))
    for word in common.listed("en_left_out.txt"):
        table.pop(word, None)
    table = general.fold(table, general.scaled_counts(general.english_counts(), total))
    notice = (common.extract("scowl") / "usr/share/doc/scowl/copyright").read_text("latin-1")
    start = notice.index("  Copyright 2000")
    end = notice.index("warranty.", start) + len("warranty.")
    header = ["English words: word, count in English text (everyday words raised from film",
              "subtitles). The words come from SCOWL:"]
    header += [line.strip() for line in notice[start:end].splitlines()]
    common.write_table("en.tsv", table, total=total, header=header + ["See README.md."])


if __name__ == "__main__":
    main()
