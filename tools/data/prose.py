"""Extracts running text (man pages, guides) of the prose packages into the
work folder: Vietnamese lines that are mostly Vietnamese, and English lines."""

import gzip
import html
import re

import catalogs
import common

ROFF_ESCAPES = re.compile(r"\\f(?:\[[^]]*\]|\(..|.)|\\\(..|\\\*(?:\(..|\[[^]]*\]|.)|\\[-&e|^~0 ]")
TAGS = re.compile(r"<(script|style)\b.*?</\1>|<[^>]*>", re.S)


def read_text(path):
    data = gzip.decompress(path.read_bytes()) if path.suffix == ".gz" else path.read_bytes()
    return data.decode("utf-8", "replace")


def roff_lines(text):
    """The text of a man page with requests and font escapes removed."""
    for line in text.splitlines():
        if line.startswith((".\\\"", "'\\\"", '.\\"')):
            continue
        if line.startswith((".", "'")):
            line = line.partition(" ")[2].replace('"', " ")
        yield ROFF_ESCAPES.sub(" ", line)


def document_lines(path):
    name = path.name.removesuffix(".gz")
    text = read_text(path)
    if "/man/" in str(path) and re.search(r"\.\d\w*$", name):
        return roff_lines(text)
    if name.endswith((".html", ".htm")):
        return html.unescape(TAGS.sub(" ", text)).splitlines()
    if name.endswith(".txt"):
        return text.splitlines()
    return []


def collect(role, out, keep):
    packages = common.package_list(role)
    common.download(packages)
    lines = 0
    with open(out, "w") as sink:
        for package in packages:
            for path in sorted(common.extract(package).rglob("*")):
                if not path.is_file() or "/doc/" in str(path) and path.stem.startswith(
                        ("copyright", "changelog")):
                    continue
                for line in document_lines(path):
                    line = " ".join(common.clean(line).split())
                    if line and keep(line):
                        sink.write(line + "\n")
                        lines += 1
    print(f"{role}: {lines} lines from {len(packages)} packages")


def main():
    folder = common.WORK / "text"
    folder.mkdir(parents=True, exist_ok=True)
    collect("vi-prose", folder / "prose_vi.txt", catalogs.mostly_vietnamese)
    collect("en-prose", folder / "prose_en.txt", lambda line: True)


if __name__ == "__main__":
    main()
