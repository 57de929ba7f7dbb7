#!/usr/bin/env python3
"""Runs of equal samples at the peak of a 16-bit mono WAV (lumen-sim --wav FILE).

A limiter that squares loud waves off leaves runs of samples at its ceiling; one that turns
them down leaves the peak as single samples. Usage: peak_runs.py FILE.wav [...]
"""
import array
import sys
import wave


def runs_at_peak(samples, peak):
    """Lengths of the runs of consecutive equal samples whose magnitude is `peak`."""
    raw = samples.tobytes()
    hits = []
    for value in {peak, -peak}:
        pattern = array.array("h", [value]).tobytes()
        at = raw.find(pattern)
        while at >= 0:
            if at % 2 == 0:
                hits.append(at // 2)
            at = raw.find(pattern, at + 1)
    hits.sort()
    runs = []
    for i, at in enumerate(hits):
        if i > 0 and at == hits[i - 1] + 1 and samples[at] == samples[at - 1]:
            runs[-1] += 1
        else:
            runs.append(1)
    return runs


def measure(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise SystemExit(f"{path}: not 16-bit mono")
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    if not samples:
        return {"file": path, "samples": 0}
    peak = max(max(samples), -min(samples))
    runs = runs_at_peak(samples, min(peak, 32767)) if peak > 0 else []
    return {
        "file": path,
        "seconds": round(len(samples) / 44100, 1),
        "peak": peak,
        "samples at peak": sum(runs),
        "occasions": len(runs),
        "runs of 2": sum(1 for r in runs if r == 2),
        "runs of 3+": sum(1 for r in runs if r >= 3),
        "longest": max(runs, default=0),
    }


def main(paths):
    if not paths:
        raise SystemExit(__doc__.strip())
    for path in paths:
        print(", ".join(f"{k} {v}" for k, v in measure(path).items()))


if __name__ == "__main__":
    main(sys.argv[1:])
