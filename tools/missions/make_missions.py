#!/usr/bin/env python3
"""Writes the binary mission maps (Resources/MissionData/*.dat) from their text sources here.

  make_missions.py --out Resources/MissionData [--stamp FILE]
Each missionNN.txt becomes missionNN.dat (written to a temporary file, then renamed).
"""
import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import maplib  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--stamp")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    here = os.path.dirname(os.path.abspath(__file__))
    for source in sorted(glob.glob(os.path.join(here, "mission*.txt"))):
        name = os.path.splitext(os.path.basename(source))[0]
        with open(source, encoding="utf-8") as f:
            data = maplib.parse(f.read(), source).to_bytes()
        target = os.path.join(args.out, name + ".dat")
        with open(target + ".tmp", "wb") as f:
            f.write(data)
        os.replace(target + ".tmp", target)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("ok\n")


if __name__ == "__main__":
    main()
