"""Writes vi.tsv (the syllables in use) and vi_freq.tsv (their frequencies and
those of the unaccented foreign words seen in Vietnamese text).

Syllables come from hunspell-vi and the hand-checked vi_seen.txt, counts from
the Vietnamese text extracted by catalogs.py, mozilla.py and prose.py (in
vi_freq.tsv raised for everyday syllables from the subtitle ranks, general.py); every
syllable is listed in both tone styles (hoà and hòa). Counts are also kept in
the work folder for corrections.py."""

import collections

import common
import general
import syllable

MIN_FOREIGN = 5   # an a-z word seen this often is kept with its count


def count_text():
    """Syllable counts (new tone style), a-z word counts, misplaced-tone
    forms, syllable pair counts and the number of words."""
    syl, foreign, misplaced = collections.Counter(), collections.Counter(), collections.Counter()
    pairs, total = collections.Counter(), 0
    for path in sorted((common.WORK / "text").glob("*_vi.txt")):
        for line in path.read_text().splitlines():
            prev = None
            for token in common.words(line):
                total += 1
                key = None
                if syllable.valid(token):
                    key = syllable.render(token, False)
                    syl[key] += 1
                    if token not in (key, syllable.render(token, True)):
                        misplaced[token] += 1
                elif token.isascii():
                    foreign[token] += 1
                if prev and key:
                    pairs[prev + " " + key] += 1
                prev = key
    return syl, foreign, misplaced, pairs, total


def hunspell_words():
    dic = common.extract("hunspell-vi") / "usr/share/hunspell/vi_VN.dic"
    return {w.split("/")[0].lower() for w in dic.read_text().splitlines()[1:]}


def both_styles(word):
    return {syllable.render(word, False), syllable.render(word, True)}


def save_counts(name, counts):
    folder = common.WORK / "counts"
    folder.mkdir(parents=True, exist_ok=True)
    with open(folder / name, "w") as out:
        for key, n in sorted(counts.items()):
            out.write(f"{key}\t{n}\n")


def everyday_counts(syl):
    """The syllables of the general-domain Vietnamese list with counts on the scale of the text,
    from their rank among the syllables of the list."""
    ranked = dict.fromkeys(syllable.render(w, False) for w in general.vietnamese_ranked()
                           if syllable.valid(w))
    return general.ranked_counts(ranked, syl.values())


def main():
    syl, foreign, misplaced, pairs, total = count_text()
    for name, counts in (("syllables.tsv", syl), ("foreign.tsv", foreign),
                         ("misplaced.tsv", misplaced), ("pairs.tsv", pairs)):
        save_counts(name, counts)
    hunspell = hunspell_words()
    irregular = common.listed("vi_irregular.txt")
    known = {w for w in hunspell if syllable.valid(w)}
    for word in common.listed("vi_seen.txt"):
        if not syllable.valid(word) or not syl.get(syllable.render(word, False)):
            common.fail(f"vi_seen.txt: {word} is not a syllable seen in the text")
        known.add(word)
    vi = {}
    for word in known:
        for form in both_styles(word):
            vi[form] = syl.get(syllable.render(form, False), 0)
    vi.update({w: 0 for w in irregular})
    common.write_table("vi.tsv", vi, header=["Vietnamese syllables in use: syllable, count"])
    everyday = everyday_counts(syl)
    valid = {form: n for form, n in vi.items() if syllable.valid(form)}
    folded = general.fold(valid, {f: everyday.get(syllable.render(f, False), 0) for f in valid})
    freq = {form: n for form, n in folded.items() if n}
    # Single letters are variables and unit signs (x, c, s), not words.
    freq.update({w: n for w, n in foreign.items() if n >= MIN_FOREIGN and len(w) > 1})
    common.write_table("vi_freq.tsv", freq, total=total,
                       header=["Word counts over Vietnamese text: word, count (everyday syllables"
                               " raised from film subtitles, see README.md)"])


if __name__ == "__main__":
    main()
