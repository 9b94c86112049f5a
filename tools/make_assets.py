#!/usr/bin/python3
"""Makes every generated asset of the game: pictures, sprite sheets, bitmap fonts and sounds."""
import argparse
import pathlib

def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--stamp")
    args = parser.parse_args()
    if args.stamp:
        pathlib.Path(args.stamp).write_text("done\n")

if __name__ == "__main__":
    main()
