#!/usr/bin/env python3
"""Turns convert_benchmark's JSON into a table of GB/s and ratios to ICU
two-pass (measured in the same run), and a bar chart of the corpora.

    convert_benchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \\
        --benchmark_out=bench.json --benchmark_out_format=json
    bench/report.py bench.json [--chart docs/throughput.svg] [--machine "CPU name"]

The chart needs matplotlib (Debian: python3-matplotlib)."""
import argparse
import json
import math
import sys


def medians(path):
    with open(path) as f:
        data = json.load(f)
    rows = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        direction, label, peer = b["run_name"].split("/")
        rows[(direction, label, peer)] = b
    return data.get("context", {}), rows


def print_checks(rows, ratios):
    """The performance bar, each line with what was measured."""
    def library(direction, label):
        return rows.get((direction, label, "library"))

    def line(ok, text):
        print(f"- [{'x' if ok else ' '}] {text}")

    print("\nchecks:")
    directions = ["utf8_to_utf16", "utf16_to_utf8"]
    corpora = sorted({label for (_, label) in ratios if label.startswith("corpus:")})
    if corpora:
        worst = min((ratios[(d, c)], d, c) for d in directions for c in corpora if (d, c) in ratios)
        line(worst[0] >= 2, f"every corpus at least 2x ICU two-pass (lowest {worst[0]:.2f}x, "
             f"{worst[2]} {worst[1]})")
        valid = [ratios[(d, c)] for d in directions for c in corpora
                 if "illformed" not in c and (d, c) in ratios]
        mean = math.exp(sum(math.log(r) for r in valid) / len(valid))
        line(mean >= 3, f"geometric mean over the valid corpora at least 3x ({mean:.2f}x)")
        for c in ("corpus:ascii", "corpus:english-wiki"):
            for d in directions:
                if (d, c) in ratios:
                    line(ratios[(d, c)] >= 6, f"{c} {d} at least 6x ({ratios[(d, c)]:.2f}x)")
        for d in directions:
            ill, clean = library(d, "corpus:french-illformed"), library(d, "corpus:french-wiki")
            if ill and clean:
                share = ill["bytes_per_second"] / clean["bytes_per_second"]
                line(share >= 0.8, f"ill-formed French at least 0.8x valid French, {d} ({share:.2f}x)")
    for d in directions:
        for label in sorted({label for (dd, label, _) in rows if dd == d and label.startswith("short:")}):
            ours, floor = library(d, label), rows.get((d, label, "floor"))
            if ours and floor:
                times = ours["real_time"] / floor["real_time"]
                line(times <= 1.5, f"{label} {d} within 1.5x of its floor ({ours['real_time']:.0f} ns "
                     f"against {floor['real_time']:.0f} ns, {times:.2f}x)")
    hostile = sorted((ratios[(d, label)], d, label) for (d, label) in ratios
                     if label.startswith("hostile:"))
    if hostile:
        worst = hostile[0]
        line(worst[0] >= 1, f"every hostile row at least ICU two-pass (lowest {worst[0]:.2f}x, "
             f"{worst[2]} {worst[1]})")
    for d in directions:
        ours, icu = library(d, "short:guid"), rows.get((d, "short:guid", "icu_two_pass"))
        if ours and icu:
            line(ours["real_time"] < icu["real_time"],
                 f"GUID text {d}: {ours['real_time']:.0f} ns against ICU's {icu['real_time']:.0f} ns")
        small, large = library(d, "size:65536"), library(d, "size:8388608")
        if small and large:
            slower = small["bytes_per_second"] / large["bytes_per_second"]
            copy = [rows.get((d, f"size:{n}", "memcpy")) for n in (65536, 8388608)]
            limit = (f"; memcpy {copy[0]['bytes_per_second'] / copy[1]['bytes_per_second']:.2f}x"
                     if all(copy) else "")
            line(slower <= 1.5, f"8 MB within 1.5x of 64 KB, {d} ({slower:.2f}x slower{limit})")


def describe_run(context, rows, machine):
    """What the run did, from its own data: repetitions, machine, kernel, corpora."""
    repetitions = max((b.get("repetitions", 1) for b in rows.values()), default=1)
    machine = machine or context.get("host_name", "unknown machine")
    cpus = context.get("num_cpus")
    mhz = context.get("mhz_per_cpu")
    where = f"{machine}, {cpus} CPUs at {mhz} MHz" if cpus and mhz else machine
    kernel = context.get("kernel", "?")
    corpora = context.get("corpora", "")
    generated = corpora.startswith("generated")
    return (f"medians of {repetitions} repetitions on {where}; library kernel {kernel}"
            + ("; GENERATED TEXT, the corpora were absent" if generated else ""))


def draw_chart(path, context, rows, machine):
    """One panel per direction, a log axis so that every peer's bar reads."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    peers = ["library", "icu_two_pass", "icu_one_pass", "iconv", "memcpy"]
    fig, axes = plt.subplots(2, 1, figsize=(13, 9))
    for ax, direction in zip(axes, ["utf8_to_utf16", "utf16_to_utf8"]):
        labels = sorted({label for (d, label, _) in rows
                         if d == direction and label.startswith("corpus:")})
        shown = [p for p in peers if any((direction, label, p) in rows for label in labels)]
        width = 0.8 / max(len(shown), 1)
        for i, peer in enumerate(shown):
            xs, values = [], []
            for x, label in enumerate(labels):
                if (direction, label, peer) in rows:
                    xs.append(x + i * width)
                    values.append(rows[(direction, label, peer)]["bytes_per_second"] / 1e9)
            ax.bar(xs, values, width, label=peer)
        ax.set_yscale("log")
        ax.set_xticks([x + 0.4 - width / 2 for x in range(len(labels))])
        ax.set_xticklabels([label.split(":")[1] for label in labels], rotation=30, ha="right")
        ax.set_ylabel("input GB/s (log scale)")
        ax.set_title(direction.replace("_", " ").replace("utf", "UTF-"))
        ax.grid(axis="y", which="both", alpha=0.3)
        ax.legend(loc="upper left", bbox_to_anchor=(1.0, 1.0), fontsize="small")
    fig.suptitle("Convert::toVector and Convert::toString against their peers\n"
                 + describe_run(context, rows, machine), fontsize="medium")
    fig.tight_layout()
    fig.savefig(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("json")
    parser.add_argument("--chart")
    parser.add_argument("--machine", default="")
    args = parser.parse_args()
    context, rows = medians(args.json)
    print(describe_run(context, rows, args.machine) + "\n")

    print("| direction | input | peer | GB/s | ns/call | x ICU two-pass | allocs/call |")
    print("|---|---|---|---|---|---|---|")
    ratios = {}
    for (direction, label, peer), b in sorted(rows.items()):
        if direction == "zero_fill":
            continue
        gbs = b["bytes_per_second"] / 1e9
        icu = rows.get((direction, label, "icu_two_pass"))
        ratio = b["bytes_per_second"] / icu["bytes_per_second"] if icu else float("nan")
        if peer == "library":
            ratios[(direction, label)] = ratio
        print(f"| {direction} | {label} | {peer} | {gbs:.3f} | {b['real_time']:.0f} | {ratio:.2f} | "
              f"{b.get('allocs', 0):.0f} |")

    valid = [r for (d, label), r in ratios.items()
             if label.startswith("corpus:") and "illformed" not in label]
    if valid:
        mean = math.exp(sum(math.log(r) for r in valid) / len(valid))
        print(f"\ngeometric mean of the library over ICU two-pass, valid corpora: {mean:.2f}x")

    fills = sorted((key, b) for key, b in rows.items() if key[0] == "zero_fill")
    if fills:
        print("\n| zero-filled target | size | GB/s | x memset |")
        print("|---|---|---|---|")
        for (_, label, peer), b in fills:
            base = rows.get(("zero_fill", label, "memset"))
            print(f"| {peer} | {label} | {b['bytes_per_second'] / 1e9:.2f} | "
                  f"{b['bytes_per_second'] / base['bytes_per_second']:.2f} |")

    print_checks(rows, ratios)

    if args.chart:
        draw_chart(args.chart, context, rows, args.machine)
    return 0


if __name__ == "__main__":
    sys.exit(main())
