"""Shared helpers of the data generators: the work folder, Debian packages,
text cleaning and word counting, and writing the tables."""

import os
import re
import subprocess
import sys
import unicodedata
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "resources" / "data"
HERE = Path(__file__).resolve().parent
WORK = Path(os.environ.get("ZELVAN_DATA_WORK") or "/tmp/zelvan-data")


def fail(message):
    sys.exit(f"zelvan data: {message}")


def package_list(role):
    """Package names of one role in packages.tsv (role, package)."""
    rows = [line.split("\t") for line in (HERE / "packages.tsv").read_text().splitlines()
            if line and not line.startswith("#")]
    return [name for r, name in rows if r == role]


def deb_path(package):
    found = sorted((WORK / "debs").glob(f"{package}_*.deb"))
    return found[-1] if found else None


def download(packages):
    """Fetches every package that is not in the work folder yet."""
    folder = WORK / "debs"
    folder.mkdir(parents=True, exist_ok=True)
    missing = [p for p in packages if deb_path(p) is None]
    if missing:
        run = subprocess.run(["apt-get", "download", *missing], cwd=folder)
        still = [p for p in missing if deb_path(p) is None]
        if run.returncode or still:
            fail("cannot download " + " ".join(still or missing) +
                 " (run apt-get update, check the package names)")


def extract(package):
    """Unpacks the package once and returns its folder."""
    target = WORK / "x" / package
    if not (target / ".done").exists():
        download([package])
        target.mkdir(parents=True, exist_ok=True)
        subprocess.run(["dpkg-deb", "-x", str(deb_path(package)), str(target)], check=True)
        (target / ".done").touch()
    return target


def version(package):
    out = subprocess.run(["dpkg-deb", "-f", str(deb_path(package)), "Version"],
                         check=True, capture_output=True, text=True)
    return out.stdout.strip()


MARKUP = re.compile(r"<[^>]*>|&[a-zA-Z#0-9]+;")
FORMATS = re.compile(r"%\d*\$?[-+ #0']*\d*(?:\.\d+)?[hlLqjzt]*[a-zA-Z%@]|%\([^)]*\)[a-z]"
                     r"|\{[^{}\s]*\}|\$\{?\w+\}?|%\w+%")
URLS = re.compile(r"\b[\w+.-]+://\S+|\bwww\.\S+|\S+@\S+\.\w+")
ACCEL = re.compile(r"[_&~](?=\w)")
WORD = re.compile(r"[^\W\d_]+")


def clean(text):
    """Strips markup, format specifiers, URLs and accelerators; returns NFC text."""
    text = unicodedata.normalize("NFC", text)
    for pattern in (MARKUP, URLS, FORMATS):
        text = pattern.sub(" ", text)
    return ACCEL.sub("", text)


def words(text):
    """The lower-case letter runs of a text."""
    return WORD.findall(text.lower())


def listed(name):
    """The words of a hand-checked list beside the scripts: lines starting with # are comments,
    a line may hold several words."""
    lines = (HERE / name).read_text().splitlines()
    return {word for line in lines if not line.startswith("#") for word in line.split()}


def read_counts(path):
    counts = {}
    for line in Path(path).read_text().splitlines():
        key, _, count = line.partition("\t")
        if key and not key.startswith("#"):
            counts[key] = int(count or 0)
    return counts


def write_table(name, rows, total=None, header=()):
    """Writes key<TAB>value lines sorted by key, after comments and a #total line."""
    OUT.mkdir(parents=True, exist_ok=True)
    lines = [f"# {h}".rstrip() for h in header]
    if total is not None:
        lines.append(f"#total\t{total}")
    lines += [f"{k}\t{v}" for k, v in sorted(rows.items())]
    (OUT / name).write_text("\n".join(lines) + "\n")
    print(f"{name}: {len(rows)} entries")
