"""Writes vi_pairs.tsv: how often two syllables follow each other in the Vietnamese text, and
en_pairs.tsv: how often two words follow each other in the English text, for the pairs the
language decision can use.

The engine asks for a pair only when the keys of a word also spell a word of en.tsv or a foreign
word of vi_freq.tsv (this ~ thí, rest ~ rét), or are a single capital with its tone (Á, Ý): a
Vietnamese word before it, or after it, that often goes with its reading tells the two apart. So only the pairs that hold such a
syllable are kept, and only those seen at least MIN_PAIR times, which keeps the table small.
Counts come from the syllable pairs counted by vi_tables.py."""

import collections
import re

import common
import syllable

MIN_PAIR = 3  # a pair seen fewer times is chance more than usage

TONE_KEYS = "sfrxj"
MARK_KEYS = {1: lambda b: b + b, 2: lambda b: b + "w", 3: lambda b: b + "w", 4: lambda b: "dd"}


def telex_forms(word):
    """The Telex key sequences that type a syllable: marks right after their letter (ươ also as
    uow), the tone key at the end or anywhere after the first vowel."""
    letters, tone = syllable.parse(word)
    parts = [MARK_KEYS[m](b) if m else b for b, m in letters]
    first_vowel = next((i for i, l in enumerate(letters) if syllable.is_vowel(l)), len(letters))
    stems = {"".join(parts)}
    stems |= {s.replace("uwow", "uow") for s in stems}
    if not tone:
        return stems
    key = TONE_KEYS[tone - 1]
    forms = set()
    start = len("".join(parts[:first_vowel])) + 1
    for stem in stems:
        forms |= {stem[:i] + key + stem[i:] for i in range(start, len(stem) + 1)}
    return forms


def retoned_forms(word):
    """Key sequences that type a toned syllable with one tone key typed before the last one,
    which replaces it (sorts → sót, charts → chát)."""
    tone = syllable.parse(word)[1]
    if not tone:
        return set()
    key = TONE_KEYS[tone - 1]
    forms = set()
    for form in telex_forms(word):
        start = next(i for i, c in enumerate(form) if c in "aeiouy") + 1
        last = form.rindex(key)
        for other in TONE_KEYS.replace(key, ""):
            forms |= {form[:i] + other + form[i:] for i in range(start, last + 1)}
    return forms


def at_risk(words, foreign):
    """The syllables that some Telex keys of a foreign word also type, and the one-letter
    syllables, whose keys typed in capitals look like a code (A1, Y1 in VNI)."""
    return {w for w in words if syllable.valid(w) and (len(w) == 1 or telex_forms(w) & foreign)}


# A word of a pair: letters only, at most twelve of them. Longer words are rare beside the short
# keys the pairs are for, and leaving their pairs out keeps the table smaller.
PAIR_WORD = re.compile(r"[a-z]{1,12}")
# Punctuation that may open a word (before it) or close one (after it) without a space between.
OPENING, CLOSING = "([{\"'“‘", ")]}\"'”’.,:;!?"


def english_pairs(risky):
    """Counts of two words of the English text typed one after the other with a space between,
    for the pairs that hold a word whose Telex keys also type a Vietnamese syllable (max ~ mã,
    tar ~ tả): the English word before or after it tells that the keys were meant as typed.
    The first word may open with punctuation, the second close with it, as the engine sees
    them (a word, a space, a word)."""
    counts = collections.Counter()
    for path in sorted((common.WORK / "text").glob("*_en.txt")):
        for line in path.read_text().splitlines():
            tokens = line.lower().split(" ")
            for first, second in zip(tokens, tokens[1:]):
                a, b = first.lstrip(OPENING), second.rstrip(CLOSING)
                if (a in risky or b in risky) and PAIR_WORD.fullmatch(a) and PAIR_WORD.fullmatch(b):
                    counts[a + " " + b] += 1
    return {pair: n for pair, n in counts.items() if n >= MIN_PAIR}


def main():
    syllables = common.read_counts(common.OUT / "vi.tsv")
    english_table = common.read_counts(common.OUT / "en.tsv")
    valid = [w for w in syllables if syllable.valid(w)]
    typed = set().union(*(telex_forms(w) | retoned_forms(w) for w in valid))
    risky = {w for w in english_table if w in typed and w not in syllables}
    kept = english_pairs(risky)
    common.write_table("en_pairs.tsv", kept, total=sum(kept.values()),
                       header=["Word pairs of English text that hold a word whose Telex keys"
                               " also type a Vietnamese syllable: pair, count"])
    pairs = common.read_counts(common.WORK / "counts" / "pairs.tsv")
    english = set(common.read_counts(common.OUT / "en.tsv"))
    freq = common.read_counts(common.OUT / "vi_freq.tsv")
    foreign = english | {w for w in freq if not syllable.valid(w)}
    words = {w for pair in pairs for w in pair.split(" ")}
    risky = at_risk(words, foreign)
    kept = {pair: n for pair, n in pairs.items()
            if n >= MIN_PAIR and any(w in risky for w in pair.split(" "))}
    common.write_table("vi_pairs.tsv", kept, total=sum(kept.values()),
                       header=["Syllable pairs of Vietnamese text that hold a syllable whose"
                               " Telex keys spell a foreign word: pair, count"])


if __name__ == "__main__":
    main()
