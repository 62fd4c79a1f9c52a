#!/usr/bin/env python3
"""Turns tp_store_bench's JSON output into the Markdown table of docs/PERFORMANCE.md.

Pairs BM_<op>/<case>/<size>/store with .../raw and prints one row per case with, for each data set
size, the store and raw times and their ratio. Times are CPU time of the benchmark process, which
other load on the machine disturbs least; --wall prints wall-clock time instead (what a commit's
disk sync costs shows only there). Medians are used when the run had repetitions.

    python3 bench/perf_table.py [--wall] results.json
"""
import json
import re
import sys

NAME = re.compile(r"^(BM_.*)/([^/]+)/(store|raw)(/manual_time)?(_median)?$")


def main(path, wall):
    with open(path, encoding="utf-8") as f:
        runs = json.load(f)["benchmarks"]
    has_median = any(r.get("aggregate_name") == "median" for r in runs)
    times = {}  # (case, size, side) -> nanoseconds
    cases, sizes = [], []
    for r in runs:
        if has_median and r.get("aggregate_name") != "median":
            continue
        m = NAME.match(r["name"])
        if not m or r.get("error_occurred"):
            continue
        case, size, side = m.group(1), m.group(2), m.group(3)
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[r.get("time_unit", "ns")]
        value = r["real_time" if wall else "cpu_time"] * scale
        times[(case, size, side)] = value
        if case not in cases:
            cases.append(case)
        if size not in sizes:
            sizes.append(size)

    def show(ns):
        if ns is None:
            return "—"
        if ns >= 1e6:
            return f"{ns / 1e6:.1f} ms"
        return f"{ns / 1e3:.1f} µs"

    header = "| case |"
    rule = "|---|"
    for size in sizes:
        header += f" {size} store | {size} raw | {size} ratio |"
        rule += "---:|---:|---:|"
    print(header)
    print(rule)
    for case in cases:
        row = f"| {case[len('BM_'):]} |"
        for size in sizes:
            s, r = times.get((case, size, "store")), times.get((case, size, "raw"))
            ratio = f"{s / r:.2f}" if s and r else "—"
            row += f" {show(s)} | {show(r)} | {ratio} |"
        print(row)


if __name__ == "__main__":
    args = sys.argv[1:]
    wall = "--wall" in args
    files = [a for a in args if a != "--wall"]
    if len(files) != 1:
        sys.exit(__doc__)
    main(files[0], wall)
