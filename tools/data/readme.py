"""Writes resources/data/README.md: what each file holds, every source package
with its version and license, and how to regenerate the files."""

import json
import re

import common
import general

ROLES = {
    "syllables": "vi.tsv (the syllable list)",
    "words": "en.tsv (the word list)",
    "vi-prose": "vi.tsv, vi_freq.tsv, vi_pairs.tsv (counts), corrections checks",
    "en-prose": "en.tsv, en_pairs.tsv (counts)",
    "catalog": "vi.tsv, vi_freq.tsv, vi_pairs.tsv, en.tsv, en_pairs.tsv (counts), corrections checks",
    "mozilla-vi": "vi.tsv, vi_freq.tsv, vi_pairs.tsv (counts), corrections checks",
    "mozilla-en": "en.tsv, en_pairs.tsv (counts)",
    "vi-general": "vi_freq.tsv (counts of everyday syllables, from ranks)",
    "en-general": "en.tsv (counts of everyday words)",
}
# Licenses of the parts we use where the copyright file covers many works.
KNOWN = {"hunspell-vi": "GPL-2 (the Vietnamese list, dictionaries/vi)",
         "scowl": "permissive notice by Kevin Atkinson (reproduced below)"}


def licenses(package):
    if package in KNOWN:
        return KNOWN[package]
    path = common.extract(package) / "usr/share/doc" / package / "copyright"
    found = []
    if path.exists():
        for name in re.findall(r"^License:[ \t]*(\S[^\n]*)", path.read_text("utf-8", "replace"),
                               re.M):
            if name.strip() not in found:
                found.append(name.strip())
    return "; ".join(found[:4]) or "see the package's copyright file"


def source_rows():
    rows = []
    for line in (common.HERE / "packages.tsv").read_text().splitlines():
        if line and not line.startswith("#"):
            role, package = line.split("\t")
            rows.append(f"| {package} | {common.version(package)} | {licenses(package)} "
                        f"| {ROLES[role]} |")
    return rows


def npm_rows():
    """The general-domain lists, with the license their package.json declares."""
    rows = []
    for role, row in general.package_rows().items():
        manifest = json.loads(general.read_member(role, "package/package.json"))
        rows.append(f"| {row['name']} (npm) | {row['version']} | {manifest['license']} "
                    f"| {ROLES[role]} |")
    return rows


def scowl_notice():
    """The whole copyright file of SCOWL, whose notice must travel with en.tsv."""
    text = (common.extract("scowl") / "usr/share/doc/scowl/copyright").read_text("latin-1")
    return "\n".join("    " + line if line else "" for line in text.splitlines())


def main():
    template = (common.HERE / "README.template.md").read_text()
    text = template.replace("@SOURCES@", "\n".join(source_rows() + npm_rows()))
    text = text.replace("@SCOWL@", scowl_notice())
    (common.OUT / "README.md").write_text(text)
    print("README.md written")


if __name__ == "__main__":
    main()
