"""Extracts the English and Vietnamese sides of the Vietnamese gettext catalogs
shipped in Debian packages into the work folder, one cleaned string per line."""

import struct

import common
import syllable


def read_mo(path):
    """Yields (msgid, msgstr) of a compiled catalog, first forms only."""
    data = path.read_bytes()
    if len(data) < 28:
        return
    order = "<" if data[:4] == b"\xde\x12\x04\x95" else ">"
    count, ids, strs = struct.unpack(order + "3I", data[8:20])
    for i in range(count):
        id_len, id_at = struct.unpack(order + "2I", data[ids + 8 * i: ids + 8 * i + 8])
        str_len, str_at = struct.unpack(order + "2I", data[strs + 8 * i: strs + 8 * i + 8])
        msgid = data[id_at: id_at + id_len].split(b"\0")[0].split(b"\x04")[-1]
        msgstr = data[str_at: str_at + str_len].split(b"\0")[0]
        if msgid and msgstr:
            yield msgid.decode("utf-8", "replace"), msgstr.decode("utf-8", "replace")


def vi_catalogs(folder):
    for path in sorted(folder.rglob("*.mo")):
        if "vi" in path.parts or path.name in ("vi.mo", "vi_VN.mo"):
            yield path


def mostly_vietnamese(text):
    """True when at least half of the words are Vietnamese syllables."""
    tokens = common.words(text)
    good = sum(1 for t in tokens if syllable.valid(t))
    return tokens and 2 * good >= len(tokens)


def main():
    packages = common.package_list("catalog")
    common.download(packages)
    out = common.WORK / "text"
    out.mkdir(parents=True, exist_ok=True)
    seen = set()
    with open(out / "catalog_vi.txt", "w") as vi, open(out / "catalog_en.txt", "w") as en:
        for package in packages:
            for path in vi_catalogs(common.extract(package)):
                for msgid, msgstr in read_mo(path):
                    english, viet = common.clean(msgid), common.clean(msgstr)
                    if (english, viet) in seen or english == viet:
                        continue
                    seen.add((english, viet))
                    en.write(" ".join(english.split()) + "\n")
                    if mostly_vietnamese(viet):
                        vi.write(" ".join(viet.split()) + "\n")
    print(f"catalogs: {len(seen)} string pairs from {len(packages)} packages")


if __name__ == "__main__":
    main()
