"""Writes corrections.tsv (single words that are never right), corrections_ctx.tsv
(pairs whose second word shows the error) and corrections_keep.tsv (pairs after
which a pair fix must leave the word alone), from the hand-checked lists beside
this script and the misplaced-tone forms of frequent syllables. Every entry is
checked against the syllable list and the pair counts of the Vietnamese text."""

import common
import syllable

# Misplaced-tone forms are listed for syllables at least this frequent.
MISPLACED_MIN = 300


def read_pairs(name):
    rows = {}
    for line in (common.HERE / name).read_text().splitlines():
        if line and not line.startswith("#"):
            key, _, value = line.partition("\t")
            rows[key] = value
    return rows


def norm(text):
    """Lower case, new tone style, word by word; fails on a non-syllable."""
    out = []
    for word in text.split(" "):
        if not syllable.parse(word):
            common.fail(f"not a syllable in the correction lists: {word}")
        out.append(syllable.render(word.lower(), False))
    return " ".join(out)


def misplaced_forms(word):
    """The spellings of word with its tone on a vowel that never carries it."""
    letters, tone = syllable.parse(word)
    right = {syllable.tone_pos(letters, False), syllable.tone_pos(letters, True)}
    vowels = [i for i, x in enumerate(letters) if syllable.is_vowel(x)]
    return [syllable.spell(letters, tone, i) for i in vowels if tone and i not in right]


def single_fixes(vi, syl):
    fixes = {norm(k): norm(v) for k, v in read_pairs("corrections_words.tsv").items()}
    seen = common.read_counts(common.WORK / "counts" / "misplaced.tsv")
    fixes.update({w: syllable.render(w, False) for w in seen
                  if syllable.render(w, False) in vi})
    for word, count in syl.items():
        if count >= MISPLACED_MIN:
            fixes.update({form: word for form in misplaced_forms(word)})
    for wrong, right in fixes.items():
        if wrong in vi or right not in vi:
            common.fail(f"single fix {wrong} -> {right}: the wrong form is a word")
    return fixes


def pair_fixes(vi, pairs):
    fixes = {norm(k): norm(v) for k, v in read_pairs("corrections_pairs.tsv").items()}
    for wrong, right in fixes.items():
        if wrong == right or any(w not in vi for w in right.split(" ")):
            common.fail(f"pair fix {wrong} -> {right} does not fix a word")
        # Translators misspell too, so only a wrong pair far more common than its fix stops.
        if pairs.get(wrong, 0) > 3 * max(pairs.get(right, 0), 1):
            common.fail(f"pair fix {wrong} -> {right}: the text uses the first far more")
    return fixes


def keep_pairs(fixes, pairs):
    """Keep pairs, each guarding a pair fix that changes its second word."""
    changed = {w.split(" ")[0] for w, r in fixes.items() if w.split(" ")[0] != r.split(" ")[0]}
    keep = {}
    for line in (common.HERE / "corrections_keep.txt").read_text().splitlines():
        if line and not line.startswith("#"):
            pair = norm(line)
            if pair.split(" ")[1] not in changed:
                common.fail(f"keep pair {pair} guards no pair fix")
            keep[pair] = max(pairs.get(pair, 0), 1)
    return keep


def main():
    vi = set(common.read_counts(common.OUT / "vi.tsv"))
    syl = common.read_counts(common.WORK / "counts" / "syllables.tsv")
    pairs = common.read_counts(common.WORK / "counts" / "pairs.tsv")
    ctx = pair_fixes(vi, pairs)
    common.write_table("corrections.tsv", single_fixes(vi, syl),
                       header=["Misspelled words that are never right: word, fix"])
    common.write_table("corrections_ctx.tsv", ctx,
                       header=["Misspelled pairs: previous word and word, fixed pair"])
    common.write_table("corrections_keep.tsv", keep_pairs(ctx, pairs),
                       header=["Pairs a pair fix leaves alone: word and next word, count"])


if __name__ == "__main__":
    main()
