"""Writes shorthand.tsv from shorthand_list.tsv: each abbreviation with its
expansion, and flag B when the abbreviation is also a common English word, so
that it is not expanded right after a foreign word ("vs", "ms")."""

import common
import corrections

# An abbreviation counted at least this often in English text is a common English word.
ENGLISH_MIN = 50


def main():
    english = common.read_counts(common.OUT / "en.tsv")
    vietnamese = common.read_counts(common.OUT / "vi.tsv")
    table = {}
    for key, expansion in corrections.read_pairs("shorthand_list.tsv").items():
        expansion, _, flags = expansion.partition("\t")
        if key != key.lower() or not expansion:
            common.fail(f"shorthand {key}: the key must be lower case with an expansion")
        if key in vietnamese:
            common.fail(f"shorthand {key} is a Vietnamese word and would replace it")
        if english.get(key, 0) >= ENGLISH_MIN and "B" not in flags:
            flags += "B"
        table[key] = expansion + ("\t" + flags if flags else "")
    common.write_table("shorthand.tsv", table,
                       header=["Abbreviations: abbreviation, expansion [tab flags]"])


if __name__ == "__main__":
    main()
