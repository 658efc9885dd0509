"""Extracts the strings of Firefox ESR and Thunderbird: the Vietnamese language
packs (Fluent and properties files inside their .xpi) and the English strings
inside the programs' omni.ja archives, one cleaned string per line."""

import re
import zipfile

import catalogs
import common

PLACEABLE = re.compile(r"\{[^{}]*\}")
ENTRY = re.compile(r"^\s*(?:[\w.-]+\s*=|\.[\w-]+\s*=|\s)(.*)$")


def strings(text):
    """The message values of a Fluent or properties file."""
    for line in text.splitlines():
        if not line.strip() or line.lstrip().startswith(("#", "[", "*[", "}")):
            continue
        found = ENTRY.match(line)
        if found:
            value = PLACEABLE.sub(" ", found.group(1)).replace("\\n", " ")
            for form in value.split(";"):  # plural forms of properties files
                yield form


def archive_strings(archive, locale):
    with zipfile.ZipFile(archive) as z:
        for name in sorted(z.namelist()):
            if f"/{locale}/" in f"/{name}" and name.endswith((".ftl", ".properties")):
                yield from strings(z.read(name).decode("utf-8", "replace"))


def collect(role, pattern, locale, out, keep):
    packages = common.package_list(role)
    common.download(packages)
    seen = set()
    for package in packages:
        for archive in sorted(common.extract(package).rglob(pattern)):
            for text in archive_strings(archive, locale):
                text = " ".join(common.clean(text).split())
                if text and keep(text):
                    seen.add(text)
    out.write_text("".join(line + "\n" for line in sorted(seen)))
    print(f"{role}: {len(seen)} strings from {len(packages)} packages")


def main():
    folder = common.WORK / "text"
    folder.mkdir(parents=True, exist_ok=True)
    collect("mozilla-vi", "*.xpi", "vi", folder / "mozilla_vi.txt", catalogs.mostly_vietnamese)
    collect("mozilla-en", "omni.ja", "en-US", folder / "mozilla_en.txt", lambda text: True)


if __name__ == "__main__":
    main()
