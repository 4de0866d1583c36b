#!/usr/bin/env python3
"""Turns a benchmark run's JSON into a table of GB/s and ratios to the run's
reference peer (measured in the same run), a check of each performance
goal, and a bar chart of the corpora. It reads both benchmarks: the Linux
one (convert_benchmark: the library against ICU two-pass) and the Windows
DLL's (dll_benchmark: the DLL with our own converter against the DLL with
the platform's).

    convert_benchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \\
        --benchmark_out=bench.json --benchmark_out_format=json
    bench/report.py bench.json [--chart docs/throughput.svg] [--machine "CPU name"]

The chart needs matplotlib (Debian: python3-matplotlib, for /usr/bin/python3);
without it the tables are written and the chart is not."""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys

DIRECTIONS = ["utf8_to_utf16", "utf16_to_utf8"]


def medians(path):
    with open(path) as f:
        data = json.load(f)
    rows = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        # Rows timed by the wall clock end in "/real_time".
        direction, label, peer = b["run_name"].split("/")[:3]
        rows[(direction, label, peer)] = b
    return data.get("context", {}), rows


def roles(context):
    """The run's subject and reference peer: the library against ICU two-pass,
    or the DLL with our converter against the DLL with the platform's."""
    reference = context.get("reference", "icu_two_pass")
    subject = "dll_own" if reference == "dll_platform" else "library"
    return subject, reference


def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else float("nan")


def line(ok, text):
    print(f"- [{'x' if ok else ' '}] {text}")


def corpus_labels(ratios):
    return sorted({label for (_, label) in ratios if label.startswith("corpus:")})


def check_short_texts(rows, subject, bound):
    for d in DIRECTIONS:
        for label in sorted({label for (dd, label, _) in rows
                             if dd == d and label.startswith("short:")}):
            ours, floor = rows.get((d, label, subject)), rows.get((d, label, "floor"))
            if ours and floor:
                times = ours["real_time"] / floor["real_time"]
                line(times <= bound, f"{label} {d} within {bound}x of its floor "
                     f"({ours['real_time']:.0f} ns against {floor['real_time']:.0f} ns, {times:.2f}x)")


def print_library_checks(rows, ratios):
    """The Linux run's goals, each against a peer measured in the same run."""
    subject = "library"
    corpora = corpus_labels(ratios)
    if corpora:
        worst = min((ratios[(d, c)], d, c) for d in DIRECTIONS for c in corpora if (d, c) in ratios)
        line(worst[0] >= 2, f"every corpus at least 2x ICU two-pass (lowest {worst[0]:.2f}x, "
             f"{worst[2]} {worst[1]})")
        mean = geomean([ratios[(d, c)] for d in DIRECTIONS for c in corpora
                        if "illformed" not in c and (d, c) in ratios])
        line(mean >= 3, f"geometric mean over the valid corpora at least 3x ({mean:.2f}x)")
        for c in ("corpus:ascii", "corpus:english-wiki"):
            for d in DIRECTIONS:
                if (d, c) in ratios:
                    line(ratios[(d, c)] >= 6, f"{c} {d} at least 6x ({ratios[(d, c)]:.2f}x)")
        # The ill-formed French is the valid French with faults inserted:
        # against ICU, which meets the same faults, the library keeps most
        # of its lead. Ill-formed UTF-8 is measured before it is converted,
        # as its result is sized exactly, where well-formed UTF-8 is only
        # counted: its lead is held against valid French taking the same
        # passes (the `measured` row).
        for d in DIRECTIONS:
            ill = ratios.get((d, "corpus:french-illformed"))
            clean, passes = ratios.get((d, "corpus:french-wiki")), ""
            measured, icu = (rows.get((d, "corpus:french-wiki", p)) for p in ("measured", "icu_two_pass"))
            if measured and icu:
                clean = measured["bytes_per_second"] / icu["bytes_per_second"]
                passes = " measured first"
            if ill and clean:
                line(ill >= clean * 0.8, f"ill-formed French keeps at least 0.8 of the lead over ICU "
                     f"on valid French{passes}, {d} ({ill:.2f}x against {clean:.2f}x, "
                     f"{ill / clean:.2f})")
    check_short_texts(rows, subject, 1.2)
    hostile = sorted((ratios[(d, label)], d, label) for (d, label) in ratios
                     if label.startswith("hostile:"))
    if hostile:
        worst = hostile[0]
        line(worst[0] >= 1, f"every hostile row at least ICU two-pass (lowest {worst[0]:.2f}x, "
             f"{worst[2]} {worst[1]})")
    for d in DIRECTIONS:
        ours, icu = rows.get((d, "short:guid", subject)), rows.get((d, "short:guid", "icu_two_pass"))
        if ours and icu:
            line(ours["real_time"] < icu["real_time"],
                 f"GUID text {d}: {ours['real_time']:.0f} ns against ICU's {icu['real_time']:.0f} ns")
        # Beyond the caches every pass waits on memory, memcpy's too; the
        # library reads its input twice (measuring, converting) where memcpy
        # reads it once, so it may slow up to 1.5 times as much.
        sizes = [(rows.get((d, f"size:{n}", subject)), rows.get((d, f"size:{n}", "memcpy")))
                 for n in (65536, 8388608)]
        if all(a and b for a, b in sizes):
            slower = sizes[0][0]["bytes_per_second"] / sizes[1][0]["bytes_per_second"]
            copy = sizes[0][1]["bytes_per_second"] / sizes[1][1]["bytes_per_second"]
            line(slower <= 1.5 * copy, f"8 MB against 64 KB slows within 1.5x of memcpy's own "
                 f"slowdown, {d} ({slower:.2f}x slower; memcpy {copy:.2f}x)")


def print_dll_checks(rows, ratios):
    """The Windows DLL's goals: our converter against the platform's, both
    through the DLL's exports in the same process."""
    corpora = corpus_labels(ratios)
    if corpora:
        worst = min((ratios[(d, c)], d, c) for d in DIRECTIONS for c in corpora if (d, c) in ratios)
        line(worst[0] >= 1.5, f"every corpus at least 1.5x the platform's DLL (lowest "
             f"{worst[0]:.2f}x, {worst[2]} {worst[1]})")
        mean = geomean([ratios[(d, c)] for d in DIRECTIONS for c in corpora if (d, c) in ratios])
        line(mean >= 2, f"geometric mean over the corpora at least 2x ({mean:.2f}x)")
    for d in DIRECTIONS:
        if (d, "short:guid") in ratios:
            r = ratios[(d, "short:guid")]
            line(r >= 1.3, f"GUID text {d} at least 1.3x the platform's DLL ({r:.2f}x)")


# Our kernels and the simdutf kernels of the same width.
SIMDUTF_PAIRS = [("kernel_avx2", "simdutf_haswell"), ("kernel_avx512", "simdutf_icelake")]


def simdutf_ratios(context, rows):
    """Per corpus and direction: the library against simdutf's kernel of the
    library's width, and each of our kernels against its simdutf peer."""
    widest = simdutf_peer(context)
    pairs = ([("library", widest)] if widest else []) + SIMDUTF_PAIRS
    table = {}
    for (d, label, peer), b in rows.items():
        if label.startswith("sweep:"):
            continue  # the size sweep's own tables hold these
        for ours, theirs in pairs:
            if peer == ours and (d, label, theirs) in rows:
                table[(d, label, ours, theirs)] = (
                    b["bytes_per_second"] / rows[(d, label, theirs)]["bytes_per_second"])
    return table


def print_simdutf(context, rows):
    table = simdutf_ratios(context, rows)
    if not table:
        return
    print(f"\nagainst simdutf ({context.get('simdutf', '?')}):\n")
    pairs = sorted({(ours, theirs) for (_, _, ours, theirs) in table})
    print("| direction | input | " + " | ".join(f"{o} / {t}" for o, t in pairs) + " |")
    print("|---|---|" + "---|" * len(pairs))
    for d, label in sorted({(d, label) for (d, label, _, _) in table}):
        cells = [f"{table[(d, label, o, t)]:.2f}" if (d, label, o, t) in table else "" for o, t in pairs]
        print(f"| {d} | {label} | " + " | ".join(cells) + " |")
    print("\nchecks against simdutf:")
    for ours, theirs in pairs:
        cells = [(r, d, label) for (d, label, o, t), r in table.items()
                 if o == ours and t == theirs and label.startswith("corpus:")]
        if cells:
            worst = min(cells)
            line(worst[0] >= 1, f"every corpus {ours} at least 1.0x {theirs} (lowest {worst[0]:.2f}x, "
                 f"{worst[2]} {worst[1]}; geometric mean {geomean([c[0] for c in cells]):.2f}x)")


def sweep_cells(rows):
    """The size sweep's cells: {(direction, size, corpus): {peer: row}}."""
    cells = {}
    for (d, label, peer), b in rows.items():
        if label.startswith("sweep:"):
            _, size, corpus = label.split(":", 2)
            cells.setdefault((d, int(size), corpus), {})[peer] = b
    return cells


def simdutf_peer(context):
    """simdutf's kernel of the width the library ran, where the run has it."""
    return {"avx2": "simdutf_haswell", "avx512": "simdutf_icelake"}.get(context.get("kernel"))


def print_sweep_table(title, cells, sizes, corpora, d, ours, peers):
    """One size x script table of `ours` in direction d, each cell its
    ratios to `peers` in turn (speed against a converter, time against the
    floor), joined by " / "; returns the cells' figures."""
    figures = []
    print(f"\n{title}\n")
    print("| bytes | " + " | ".join(corpora) + " |")
    print("|---|" + "---|" * len(corpora))
    for s in sizes:
        row = []
        for c in corpora:
            cell = cells.get((d, s, c), {})
            if ours not in cell:
                row.append("")
                continue
            t = cell[ours]["real_time"]
            ratios = {}
            for peer in peers:
                if peer in cell:
                    other = cell[peer]["real_time"]
                    ratios[peer] = t / other if peer == "floor" else other / t
            row.append(" / ".join(f"{ratios[p]:.2f}" if p in ratios else "-" for p in peers))
            figures.append((d, s, c, ratios))
        print(f"| {s} | " + " | ".join(row) + " |")
    return figures


def print_sweep(context, rows):
    """Per direction a size x script table of the run's subject: its speed
    against ICU two-pass, its time against the floor, and, where simdutf was
    built in, its speed against simdutf's kernel of the same width; then each
    of our other kernels against its simdutf peer; then the checks."""
    cells = sweep_cells(rows)
    if not cells:
        return
    sizes = sorted({s for (_, s, _) in cells})
    corpora = sorted({c for (_, _, c) in cells})
    subject, reference = roles(context)
    widest = simdutf_peer(context) if reference != "dll_platform" else None
    have_widest = widest and any(widest in cell for cell in cells.values())
    peers = [reference, "floor"] + ([widest] if have_widest else [])
    names = {"icu_two_pass": "x ICU two-pass (speed)", "dll_platform": "x the platform's DLL (speed)",
             "floor": "x the floor (time)"}
    legend = " / ".join(names.get(p, f"x {p} (speed)") for p in peers)
    figures = {}
    for d in DIRECTIONS:
        figures[d] = print_sweep_table(f"size sweep, {d}, {subject}: {legend}",
                                       cells, sizes, corpora, d, subject, peers)
    # Our kernels against simdutf's of the same width, where the library's
    # own table does not hold them already.
    kernel_figures = []
    for ours, theirs in SIMDUTF_PAIRS:
        if theirs == widest:
            continue
        for d in DIRECTIONS:
            if any(ours in cell and theirs in cell for k, cell in cells.items() if k[0] == d):
                kernel_figures += [(ours, theirs, f) for f in print_sweep_table(
                    f"size sweep, {d}, {ours}: x {theirs} (speed)", cells, sizes, corpora, d, ours,
                    [theirs])]
    print("\nchecks of the size sweep:")
    mine = [f for d in DIRECTIONS for f in figures[d]]
    for peer, bound in ((widest if have_widest else None, 1.0),
                        (reference, 1.5 if reference == "icu_two_pass" else 1.0)):
        if peer is None:
            continue
        got = [(f[3][peer], f) for f in mine if peer in f[3]]
        if not got:
            continue
        worst = min(got, key=lambda g: g[0])
        below = sum(1 for g in got if g[0] < bound)
        line(below == 0, f"{subject} at least {bound:.1f}x {peer} in every cell ({below} of {len(got)} "
             f"below; lowest {worst[0]:.2f}x, {worst[1][0]} {worst[1][1]} B {worst[1][2]})")
        if peer == widest:
            for d in DIRECTIONS:
                for s in sizes:
                    at = [f[3][peer] for f in figures[d] if f[1] == s and peer in f[3]]
                    if at:
                        mean = geomean(at)
                        line(mean >= 1.5, f"{subject} {d} at {s} B: geometric mean {mean:.2f}x {peer}")
    for ours, theirs in SIMDUTF_PAIRS:
        got = [(f[3][theirs], f) for o, t, f in kernel_figures if o == ours and theirs in f[3]]
        if got:
            worst = min(got, key=lambda g: g[0])
            below = sum(1 for g in got if g[0] < 1)
            line(below == 0, f"{ours} at least 1.0x {theirs} in every cell ({below} of {len(got)} "
                 f"below; lowest {worst[0]:.2f}x, {worst[1][0]} {worst[1][1]} B {worst[1][2]})")
    # A result that fits in its container's own buffer allocates nothing,
    # and its floor is no allocation at all: the cells against the peers
    # judge those.
    allocated = {(d, s, c) for (d, s, c), cell in cells.items()
                 if cell.get("floor", {}).get("allocs", 1) >= 0.5}
    near = [(f[3]["floor"], f) for f in mine
            if f[1] <= 64 and "floor" in f[3] and f[:3] in allocated]
    if near:
        worst = max(near, key=lambda g: g[0])
        line(worst[0] <= 3, f"texts of at most 64 bytes whose result is allocated within 3x the floor "
             f"(highest {worst[0]:.2f}x, {worst[1][0]} {worst[1][1]} B {worst[1][2]}; "
             f"{len(near)} cells)")


def input_bytes(row):
    return row["bytes_per_second"] * row["real_time"] / 1e9


def print_fault_costs(context, rows):
    """What a fault adds, per peer and direction: the time of french-wiki with
    one fault every so many bytes, less the time the same bytes take as valid
    text (the corpus row, scaled by size), over the faults the text has (from
    the run's context)."""
    spacings = sorted({int(label.split(":")[1]) for (_, label, _) in rows
                       if label.startswith("faults:")})
    if not spacings:
        return
    peers = sorted({peer for (_, label, peer) in rows if label.startswith("faults:")} - {"icu_two_pass"})
    print("\nthe cost of a fault in french-wiki, ns a fault (and the speed against valid text)\n")
    print("| direction | peer | " + " | ".join(f"1 in {s} B" for s in spacings) + " |")
    print("|---|---|" + "---|" * len(spacings))
    for d in DIRECTIONS:
        for peer in peers:
            valid = rows.get((d, "corpus:french-wiki", peer))
            if valid is None:
                continue
            cells = []
            for s in spacings:
                faulty = rows.get((d, f"faults:{s}:french-wiki", peer))
                counts = context.get(f"faults:{s}", "").split()
                if faulty is None or len(counts) != 2:
                    cells.append("")
                    continue
                faults = int(counts[DIRECTIONS.index(d)])
                as_valid = valid["real_time"] * input_bytes(faulty) / input_bytes(valid)
                cost = (faulty["real_time"] - as_valid) / faults
                speed = valid["bytes_per_second"] and faulty["bytes_per_second"] / valid["bytes_per_second"]
                cells.append(f"{cost:.1f} ({speed:.2f}x)")
            print(f"| {d} | {peer} | " + " | ".join(cells) + " |")


# One colour for each peer, the same in every chart.
COLOURS = {
    "library": "#1f77b4", "dll_own": "#1f77b4",
    "simdutf_icelake": "#2ca02c", "simdutf_haswell": "#98df8a",
    "icu_two_pass": "#ff7f0e", "icu_one_pass": "#ffbb78",
    "iconv": "#9467bd", "memcpy": "#7f7f7f",
    "dll_platform": "#d62728", "platform": "#ff9896", "floor": "#8c564b",
}

# Why a peer has no bar for an input, where it is left out on purpose.
MISSING = {"iconv": "iconv stops at the first ill-formed sequence, so it has no bar for ill-formed text"}


def draw_sweep(path, context, rows, machine):
    """Time per call against size, log-log, one panel per direction: the
    library, simdutf, ICU two-pass and the floor, each the median over the
    scripts at that size."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    cells = sweep_cells(rows)
    peers = ["library", "simdutf_icelake", "simdutf_haswell", "icu_two_pass", "floor"]
    fig, axes = plt.subplots(1, 2, figsize=(13, 5.5))
    for ax, d in zip(axes, DIRECTIONS):
        for peer in peers:
            points = []
            for s in sorted({s for (dd, s, _) in cells if dd == d}):
                times = sorted(cells[k][peer]["real_time"] for k in cells
                               if k[0] == d and k[1] == s and peer in cells[k])
                if times:
                    points.append((s, times[len(times) // 2]))
            if points:
                ax.plot([p[0] for p in points], [p[1] for p in points], marker="o", label=peer,
                        color=COLOURS.get(peer))
        ax.set_xscale("log", base=2)
        sizes = sorted({s for (dd, s, _) in cells if dd == d})
        if sizes:
            ticks = [2 ** k for k in range(int(math.log2(sizes[0])), int(math.log2(sizes[-1])) + 1)]
            ax.set_xticks(ticks)
            ax.set_xticklabels([str(t) for t in ticks])
            ax.minorticks_off()
        ax.set_yscale("log")
        ax.set_xlabel("UTF-8 bytes of the text")
        ax.set_ylabel("ns per call (median over the scripts)")
        ax.set_title(d.replace("_", " ").replace("utf", "UTF-"))
        ax.grid(which="both", alpha=0.3)
        ax.legend(fontsize="small")
    fig.suptitle("Time per call by text size\n" + describe_run(context, rows, machine),
                 fontsize="medium")
    fig.tight_layout()
    fig.savefig(path)


def describe_run(context, rows, machine):
    """What the run did, from its own data: repetitions, machine, CPU model,
    kernels, compiler, load, corpora."""
    repetitions = max((b.get("repetitions", 1) for b in rows.values()), default=1)
    machine = machine or context.get("cpu_model") or context.get("host_name", "unknown machine")
    cpus = context.get("num_cpus")
    mhz = context.get("mhz_per_cpu")
    where = f"{machine}, {cpus} CPUs at {mhz} MHz" if cpus and mhz else machine
    kernel = context.get("kernel", "?")
    kernels = sorted({peer[len("kernel_"):] for (_, _, peer) in rows if peer.startswith("kernel_")})
    ran = f" (kernels timed: {', '.join(kernels)})" if kernels else ""
    compiler = context.get("compiler", "")
    load = context.get("load_avg")
    loaded = f"; load average {', '.join(f'{x:.1f}' for x in load)}" if load else ""
    corpora = context.get("corpora", "")
    generated = corpora.startswith("generated")
    return (f"medians of {repetitions} repetitions on {where}; widest kernel {kernel}{ran}"
            + (f"; {compiler}" if compiler else "") + loaded
            + ("; GENERATED TEXT, the corpora were absent" if generated else ""))


def chart_python():
    """An interpreter that has matplotlib: this one, else Debian's."""
    try:
        import matplotlib  # noqa: F401
        return sys.executable
    except ImportError:
        pass
    for candidate in ("/usr/bin/python3", shutil.which("python3")):
        if candidate and os.path.realpath(candidate) != os.path.realpath(sys.executable):
            probe = subprocess.run([candidate, "-c", "import matplotlib"], capture_output=True)
            if probe.returncode == 0:
                return candidate
    return None


def draw_chart(path, context, rows, machine):
    """One panel per direction, a log axis so that every peer's bar reads."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    subject, reference = roles(context)
    if reference == "dll_platform":
        peers = ["dll_own", "dll_platform", "platform", "floor"]
        what = "The 32-bit DLL's Convert::toVector and Convert::toString, our converter and the platform's"
    else:
        peers = ["library", "simdutf_icelake", "simdutf_haswell", "icu_two_pass", "icu_one_pass",
                 "iconv", "memcpy"]
        what = "Convert::toVector and Convert::toString against their peers"
    fig, axes = plt.subplots(2, 1, figsize=(13, 9))
    for ax, direction in zip(axes, DIRECTIONS):
        labels = sorted({label for (d, label, _) in rows
                         if d == direction and label.startswith("corpus:")})
        shown = [p for p in peers if any((direction, label, p) in rows for label in labels)]
        width = 0.8 / max(len(shown), 1)
        missing = []
        for i, peer in enumerate(shown):
            xs, values = [], []
            for x, label in enumerate(labels):
                if (direction, label, peer) in rows:
                    xs.append(x + i * width)
                    values.append(rows[(direction, label, peer)]["bytes_per_second"] / 1e9)
                else:
                    missing.append((x + i * width, peer))
            ax.bar(xs, values, width, label=peer, color=COLOURS.get(peer))
        ax.set_yscale("log")
        bottom = ax.get_ylim()[0]
        for x, peer in missing:
            ax.text(x, bottom, "*", ha="center", va="bottom", color=COLOURS.get(peer))
        why = sorted({MISSING.get(peer, f"{peer}: not in this run") for _, peer in missing})
        if why:
            ax.text(0, -0.32, "* no bar: " + "; ".join(why), transform=ax.transAxes,
                    fontsize="small", va="top")
        ax.set_xticks([x + 0.4 - width / 2 for x in range(len(labels))])
        ax.set_xticklabels([label.split(":")[1] for label in labels], rotation=30, ha="right")
        ax.set_ylabel("input GB/s (log scale)")
        ax.set_title(direction.replace("_", " ").replace("utf", "UTF-"))
        ax.grid(axis="y", which="both", alpha=0.3)
        ax.legend(loc="upper left", bbox_to_anchor=(1.0, 1.0), fontsize="small")
    fig.suptitle(what + "\n" + describe_run(context, rows, machine), fontsize="medium")
    fig.tight_layout()
    fig.savefig(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("json")
    parser.add_argument("--chart")
    parser.add_argument("--sweep-chart", help="the size sweep's chart (time per call by size)")
    parser.add_argument("--machine", default="")
    parser.add_argument("--chart-only", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    context, rows = medians(args.json)
    if args.chart_only:
        if args.chart:
            draw_chart(args.chart, context, rows, args.machine)
        if args.sweep_chart:
            draw_sweep(args.sweep_chart, context, rows, args.machine)
        return 0
    subject, reference = roles(context)
    print(describe_run(context, rows, args.machine) + "\n")
    if context.get("corpora", "").startswith("generated"):
        print(f"no corpora: the run found none, and timed generated text ({context['corpora']})\n")

    listed = sorted((key, b) for key, b in rows.items()
                    if key[0] != "zero_fill" and not key[1].startswith(("sweep:", "faults:")))
    if listed:
        print(f"| direction | input | peer | GB/s | ns/call | x {reference} | x floor | allocs/call |")
        print("|---|---|---|---|---|---|---|---|")
    ratios = {}
    for (direction, label, peer), b in listed:
        gbs = b["bytes_per_second"] / 1e9
        ref = rows.get((direction, label, reference))
        ratio = b["bytes_per_second"] / ref["bytes_per_second"] if ref else float("nan")
        floor = rows.get((direction, label, "floor"))
        times_floor = f"{b['real_time'] / floor['real_time']:.2f}" if floor else ""
        if peer == subject:
            ratios[(direction, label)] = ratio
        allocs = f"{b['allocs']:.1f}" if "allocs" in b else ""
        print(f"| {direction} | {label} | {peer} | {gbs:.3f} | {b['real_time']:.0f} | {ratio:.2f} | "
              f"{times_floor} | {allocs} |")

    valid = [r for (d, label), r in ratios.items()
             if label.startswith("corpus:") and "illformed" not in label]
    if valid:
        print(f"\ngeometric mean of {subject} over {reference}, valid corpora: {geomean(valid):.2f}x")

    fills = sorted((key, b) for key, b in rows.items() if key[0] == "zero_fill")
    if fills:
        print("\n| zero-filled target | size | GB/s | x memset |")
        print("|---|---|---|---|")
        for (_, label, peer), b in fills:
            base = rows.get(("zero_fill", label, "memset"))
            print(f"| {peer} | {label} | {b['bytes_per_second'] / 1e9:.2f} | "
                  f"{b['bytes_per_second'] / base['bytes_per_second']:.2f} |")

    if listed:
        print("\nchecks:")
    if reference == "dll_platform":
        print_dll_checks(rows, ratios)
    else:
        print_library_checks(rows, ratios)
    print_simdutf(context, rows)
    print_sweep(context, rows)
    print_fault_costs(context, rows)

    if args.chart or args.sweep_chart:
        python = chart_python()
        if python is None:
            print("\nchart not written: it needs matplotlib; install python3-matplotlib (Debian) "
                  "and run this with /usr/bin/python3")
        elif python == sys.executable:
            if args.chart:
                draw_chart(args.chart, context, rows, args.machine)
            if args.sweep_chart:
                draw_sweep(args.sweep_chart, context, rows, args.machine)
        else:
            charts = (["--chart", args.chart] if args.chart else []) + (
                ["--sweep-chart", args.sweep_chart] if args.sweep_chart else [])
            subprocess.run([python, os.path.abspath(__file__), args.json, *charts,
                            "--machine", args.machine, "--chart-only"], check=True)
            print(f"\nchart drawn by {python}, which has matplotlib")
    return 0


if __name__ == "__main__":
    sys.exit(main())
