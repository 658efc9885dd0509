"""Vietnamese syllable rules used to sort words into the word tables.

Mirrors the engine's parser and validity check, so that the generated files
put every key where the engine's loader will look for it.
"""

ROWS = [
    ("a", 0, "aáàảãạ"), ("a", 2, "ăắằẳẵặ"), ("a", 1, "âấầẩẫậ"),
    ("e", 0, "eéèẻẽẹ"), ("e", 1, "êếềểễệ"), ("i", 0, "iíìỉĩị"),
    ("o", 0, "oóòỏõọ"), ("o", 1, "ôốồổỗộ"), ("o", 3, "ơớờởỡợ"),
    ("u", 0, "uúùủũụ"), ("u", 3, "ưứừửữự"), ("y", 0, "yýỳỷỹỵ"),
]
FORMS = {}
for _base, _mark, _chars in ROWS:
    for _tone, _ch in enumerate(_chars):
        FORMS.setdefault(_ch, (_base, _mark, _tone))
PLAIN = {(b, m): c[0] for b, m, c in ROWS}
ROW_OF = {(b, m): c for b, m, c in ROWS}

ONSETS = set(
    "|b|c|ch|d|đ|g|gh|gi|h|k|kh|l|m|n|ng|ngh|nh|p|ph|qu|r|s|t|th|tr|v|x".split("|"))
CODAS = {"", "c", "ch", "m", "n", "ng", "nh", "p", "t"}
NUCLEI = {}
for _kind, _list in (("B", "a e ê i o ô ơ u ư y oa oe uê uy"),
                     ("C", "ă â iê oă oo uâ uô ươ yê uyê ôô"),
                     ("N", "âu ây eo êu ia iu oi ôi ơi ua ui uơ ưa ưi ưu ai ao au ay "
                           "iêu yêu oai oay oeo uây uôi ươi ươu uya uyu")):
    for _n in _list.split():
        NUCLEI[_n] = _kind


def parse(word):
    """Returns (letters, tone) with letters as (base, mark) pairs, or None."""
    letters, tone = [], 0
    for ch in word:
        if len(letters) == 32:
            return None
        low = ch.lower()
        if "a" <= low <= "z":
            letters.append((low, 0))
        elif low == "đ":
            letters.append(("d", 4))
        elif low in FORMS:
            base, mark, t = FORMS[low]
            if t and tone:
                return None
            tone = t or tone
            letters.append((base, mark))
        else:
            return None
    return letters, tone


def is_vowel(letter):
    return letter[0] in "aeiouy" and letter[1] != 4


def plain(letters):
    return "".join("đ" if m == 4 else PLAIN.get((b, m), b) for b, m in letters)


def segment(letters):
    """Returns (start, end, ok) of the nucleus."""
    n = len(letters)
    start = next((i for i in range(n) if is_vowel(letters[i])), n)
    if start == n:
        return n, n, False
    end = start
    while end < n and is_vowel(letters[end]):
        end += 1
    ok = not any(is_vowel(x) for x in letters[end:])
    if start == 1 and end - start >= 2 and plain(letters[:2]) in ("qu", "gi") \
            and letters[0][1] == 0 and letters[1][1] == 0:
        start = 2
    return start, end, ok


def _onset_fits(onset, nucleus):
    first = nucleus[0]
    front = first in "ieêy"
    rules = {
        "k": front, "c": not front, "gh": first in "ieê", "ngh": first in "ieê",
        "g": not front or first in "iy", "ng": first not in "ieê",
        "qu": first not in "uư",
    }
    return rules.get(onset, True)


def valid(word):
    """1 when the word is a complete, correctly spelled Vietnamese syllable."""
    parsed = parse(word)
    if not parsed or not parsed[0]:
        return False
    letters, tone = parsed
    start, end, ok = segment(letters)
    if not ok or any(b in "fjwz" for b, _ in letters):
        return False
    if any(m == 4 and b != "d" for b, m in letters):
        return False
    onset, nucleus, coda = (plain(letters[:start]), plain(letters[start:end]),
                            plain(letters[end:]))
    kind = NUCLEI.get(nucleus)
    if onset not in ONSETS or coda not in CODAS or kind is None:
        return False
    if (kind == "N" and coda) or (kind == "C" and not coda):
        return False
    if coda in ("c", "ch", "p", "t") and tone not in (0, 1, 5):
        return False
    # After the onset gi a nucleus ê stands for iê, its i written once (giếng), with iê's codas.
    before_coda = "iê" if onset == "gi" and nucleus == "ê" else nucleus
    if coda in ("ch", "nh") and before_coda not in ("a", "ê", "i", "y", "oa", "uê", "uy"):
        return False
    if coda in ("c", "ng") and before_coda in ("i", "y", "ê"):
        return False
    return _onset_fits(onset, nucleus)


def tone_pos(letters, old_style):
    start, end, _ = segment(letters)
    n = end - start
    if n <= 0:
        return next((i for i in range(len(letters) - 1, -1, -1) if is_vowel(letters[i])), -1)
    if n == 1:
        return start
    for i in range(start, end - 1):
        if letters[i] == ("u", 3) and letters[i + 1] == ("o", 3):
            return i + 1
    marked = [i for i in range(start, end) if letters[i][1]]
    if marked:
        return marked[-1]
    if n > 2 or end < len(letters):
        return start + 1
    if not old_style and plain(letters[start:end]) in ("oa", "oe", "uy"):
        return start + 1
    return start


def spell(letters, tone, pos):
    """The lower-case letters with the tone on the letter at pos."""
    out = []
    for i, (b, m) in enumerate(letters):
        if m == 4:
            out.append("đ")
        elif is_vowel((b, m)):
            out.append(ROW_OF.get((b, m), ROW_OF[(b, 0)])[tone if i == pos else 0])
        else:
            out.append(b)
    return "".join(out)


def render(word, old_style):
    """The lower-case word with its tone placed in the given style."""
    letters, tone = parse(word)
    return spell(letters, tone, tone_pos(letters, old_style) if tone else -1)
