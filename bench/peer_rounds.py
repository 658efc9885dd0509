"""Typing the same lines through two input methods of one framework, interleaved finely enough
that both meet the same machine: the comparison scripts of bench/fcitx5 and scripts/ use it with
the drivers of the peer harness in ../shared/peer-bench.

A round types every line with both drivers. The lines go in blocks; in each block one driver
types all its lines and then the other, and the driver that goes first changes from block to
block, so that a machine that gets busier or quieter, or a cache the previous block warmed,
favours neither. Between blocks the typing pauses briefly, so that what one input method does in
the background after its block (saving what it learned, say) falls in the pause rather than on
the other's keys; within a block that work stays on its own keys, where it belongs.
"""
import statistics
import subprocess
import time


def corpus_lines(corpus, wanted):
    """The Telex column (the second) of every stride-th line of a corpus file, `wanted` lines
    spread evenly over it."""
    with open(corpus, encoding="utf-8") as f:
        rows = [row.rstrip("\n").split("\t") for row in f]
    lines = [cells[1] for cells in rows if len(cells) > 1]
    stride = max(1, len(lines) // max(1, wanted))
    return lines[::stride][:wanted]


def keys_of(line):
    """The keys of a line as the harness types them: its characters, then a space."""
    import harness  # the peer harness, on the path its drivers were imported from
    return harness.line_to_keys(line) + [(0x20, 0)]


def type_block(driver, lines, figures):
    """Types the lines, adding each key's latency and the time spent typing to the figures;
    returns the text of each line as the field holds it at its end (the last space removed)."""
    out = []
    for line in lines:
        keys = keys_of(line)
        began = time.perf_counter()
        for keysym, state in keys:
            k0 = time.perf_counter()
            driver.key(keysym, state)
            figures["latencies"].append(time.perf_counter() - k0)
        figures["seconds"] += time.perf_counter() - began
        figures["keys"] += len(keys)
        text, _ = driver.finish_line()
        out.append(text[:-1] if text.endswith(" ") else text)
    return out


def percentile(sorted_values, share):
    return sorted_values[min(len(sorted_values) - 1, int(len(sorted_values) * share))]


def finished(figures):
    latencies = sorted(figures["latencies"])
    return {"keys_per_s": figures["keys"] / figures["seconds"],
            "latency_ms_p50": percentile(latencies, 0.5) * 1e3,
            "latency_ms_p99": percentile(latencies, 0.99) * 1e3}


def type_round(open_driver, names, lines, first, block=20, pause=0.05):
    """One round: every line typed with each of the two input methods named, in blocks whose
    first input method alternates, starting with `first`. Each block is typed by a driver of its
    own, open_driver(name), with an input context of its own, closed after the block: a framework
    may keep one input method for all its contexts. Returns the figures of each input method and
    the lines each typed."""
    names = list(names)
    if names[0] != first:
        names.reverse()
    figures = {name: {"latencies": [], "seconds": 0.0, "keys": 0} for name in names}
    typed = {name: [] for name in names}
    for b, at in enumerate(range(0, len(lines), block)):
        for name in names if b % 2 == 0 else reversed(names):
            driver = open_driver(name)
            typed[name] += type_block(driver, lines[at:at + block], figures[name])
            driver.close()
        time.sleep(pause)
    return {name: finished(f) for name, f in figures.items()}, typed


def summary(runs):
    return {k: statistics.median(r[k] for r in runs)
            for k in ("keys_per_s", "latency_ms_p50", "latency_ms_p99")}


def show(name, figures):
    print("  %-8s %7.1f keys/s   p50 %.3f ms   p99 %.3f ms" % (
        name, figures["keys_per_s"], figures["latency_ms_p50"], figures["latency_ms_p99"]),
          flush=True)


def show_ratios(label, ours, peer):
    print("  %s: %.2f x keys/s, p50 %.2f x, p99 %.2f x" % (
        label, ours["keys_per_s"] / peer["keys_per_s"],
        ours["latency_ms_p50"] / peer["latency_ms_p50"],
        ours["latency_ms_p99"] / peer["latency_ms_p99"]))


def compare_rounds(open_driver, lines, rounds, ours, peer):
    """Types the rounds (see type_round), printing each, then the medians and the ratios of ours
    to the peer's. Returns the lines ours typed in the first round."""
    runs = {ours: [], peer: []}
    first_lines = None
    for r in range(rounds):
        first = ours if r % 2 == 0 else peer
        print("round %d (%s first)" % (r + 1, first), flush=True)
        figures, typed = type_round(open_driver, (ours, peer), lines, first)
        for name in (ours, peer):
            runs[name].append(figures[name])
            show(name, figures[name])
        first_lines = first_lines or typed[ours]
    print("median of %d rounds" % rounds)
    mine, theirs = summary(runs[ours]), summary(runs[peer])
    show(ours, mine)
    show(peer, theirs)
    show_ratios("%s / %s" % (ours, peer), mine, theirs)
    return first_lines


def same_as_convert(framework, lines, typed, convert, data, keys):
    """Whether every line typed through the framework is what zelvan-convert --lines gives for the
    keys file with the word tables of the data folder; prints the first lines that differ."""
    run = subprocess.run([convert, "--lines", "--data", data, keys], capture_output=True,
                         text=True, check=True)
    expected = run.stdout.split("\n")[:-1]
    same = sum(1 for g, e in zip(typed, expected) if g == e)
    shown = 0
    for line, got, wanted in zip(lines, typed, expected):
        if got != wanted and shown < 10:
            print("differs: keys    %s\n         %-7s %s\n         convert %s" % (
                line, framework, got, wanted))
            shown += 1
    print("lines typed through %s: %d, identical to zelvan-convert --lines: %d" % (
        framework, len(lines), same))
    return same == len(lines) and len(typed) == len(lines)
