#!/usr/bin/python3
"""Makes every generated asset of the game under Resources/: pictures, sprite sheets (property
lists with frames, as the engine reads them), bitmap fonts and sounds. Run by the build; each
file is written through a temporary name and renamed, so concurrent builds never see half a
file."""
import argparse
import os
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import art  # noqa: E402
import fonts  # noqa: E402
import generic  # noqa: E402
import sounds  # noqa: E402

SUFFIX = ".tmp%d" % os.getpid()


def save_picture(image, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    temp = str(path) + SUFFIX
    image.save(temp, format="PNG", compress_level=1)
    os.replace(temp, path)


def save_text(text, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    temp = str(path) + SUFFIX
    with open(temp, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(temp, path)


def pack(pictures, width=1024):
    """Shelf packing: (name, x, y) of each picture in a sheet `width` wide, and the height."""
    x = y = shelf = 0
    places = []
    for name, image in sorted(pictures, key=lambda item: -item[1].height):
        w, h = image.size
        if x + w > width:
            x, y, shelf = 0, y + shelf + 2, 0
        places.append((name, image, x, y))
        x += w + 2
        shelf = max(shelf, h)
    return places, y + shelf


def sheet_plist(texture, places, size):
    rows = ['<?xml version="1.0" encoding="UTF-8"?>',
            '<plist version="1.0"><dict>', "<key>frames</key>", "<dict>"]
    for name, image, x, y in places:
        w, h = image.size
        rows += ["<key>%s</key>" % name, "<dict>",
                 "<key>frame</key><string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
                 "<key>offset</key><string>{0,0}</string>",
                 "<key>rotated</key><false/>",
                 "<key>sourceSize</key><string>{%d,%d}</string>" % (w, h), "</dict>"]
    rows += ["</dict>", "<key>metadata</key>", "<dict>",
             "<key>format</key><integer>2</integer>",
             "<key>textureFileName</key><string>%s</string>" % texture,
             "<key>realTextureFileName</key><string>%s</string>" % texture,
             "<key>size</key><string>{%d,%d}</string>" % size, "</dict>", "</dict></plist>"]
    return "\n".join(rows) + "\n"


def make_sheet(name, frame_list, folder):
    from PIL import Image
    pictures = [(frame, painter()) for frame, painter in frame_list]
    places, height = pack(pictures)
    sheet = Image.new("RGBA", (1024, max(4, height)), (0, 0, 0, 0))
    for frame, image, x, y in places:
        sheet.paste(image, (x, y))
    save_picture(sheet, folder / (name + ".png"))
    save_text(sheet_plist(name + ".png", places, sheet.size), folder / (name + ".plist"))
    return len(places)


def _paint_generic(job):
    """Worker: draws and saves one generic picture; the small ones come back for the sheet."""
    name, folder = job
    image = generic.painter(name)()
    save_picture(image, pathlib.Path(folder) / name)
    if image.width <= 320 and image.height <= 320:
        return name, image.size, image.tobytes()
    return name, None, None


def make_generic(folder, taken):
    """The generic screen pictures: files, plus one shared sheet picture for the small ones that
    every screen sheet of generic.SHEETS lists as its frames."""
    from concurrent.futures import ProcessPoolExecutor
    from PIL import Image
    jobs = []
    # Screen names that art.py draws itself stay frames of the shared sheet too, in its drawing.
    drawn_by_art = []
    for name in generic.names(pathlib.Path(__file__).resolve().parent):
        if name not in taken:
            taken.add(name)
            jobs.append((name, str(folder)))
        elif name in art.PICTURES:
            drawn_by_art.append(name)
    with ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        results = list(pool.map(_paint_generic, jobs, chunksize=16))
    pictures = [(name, Image.frombytes("RGBA", size, data)) for name, size, data in results if size]
    for name in drawn_by_art:
        image = art.PICTURES[name]()
        if image.width <= 320 and image.height <= 320:
            pictures.append((name, image))
    places, height = pack(pictures, width=2048)
    sheet = Image.new("RGBA", (2048, max(4, height)), (0, 0, 0, 0))
    for frame, image, x, y in places:
        sheet.paste(image, (x, y))
    save_picture(sheet, folder / generic.SHARED_PICTURE)
    text = sheet_plist(generic.SHARED_PICTURE, places, sheet.size)
    for name in generic.SHEETS:
        if name not in art.SHEETS:  # a sheet drawn in art.py keeps its own frames
            save_text(text, folder / (name + ".plist"))
    return len(jobs)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--resources", required=True, help="the Resources folder")
    parser.add_argument("--stamp", help="file touched once everything is made")
    parser.add_argument("--list", action="store_true", help="print every generated name and stop")
    args = parser.parse_args()
    resources = pathlib.Path(args.resources)
    pictures = resources / "Pictures"

    if args.list:
        names = list(art.PICTURES) + list(art.LANGUAGE_PICTURES)
        for sheet, frame_list in art.SHEETS.items():
            names += [sheet + ".plist", sheet + ".png"] + [frame for frame, _ in frame_list()]
        names += generic.names(pathlib.Path(__file__).resolve().parent)
        names += [font[0] + ".fnt" for font in fonts.fonts(resources)]
        names += list(sounds.TUNES) + list(sounds.EFFECTS)
        print("\n".join(names))
        return 0

    started = time.time()
    running = sounds.start(resources / "music", SUFFIX)  # sox runs while the pictures are drawn
    for name, painter in art.PICTURES.items():
        save_picture(painter(), pictures / name)
    for name in art.LANGUAGE_PICTURES:
        # A copy left in the shared folder by an older generator would shadow the language's.
        (pictures / name).unlink(missing_ok=True)
    for language in art.LANGUAGES:
        for name, painter in art.LANGUAGE_PICTURES.items():
            save_picture(painter(language), resources / "PicturesLang" / language / name)
    frames = sum(make_sheet(name, frame_list(), pictures) for name, frame_list in art.SHEETS.items())
    taken = set(art.PICTURES) | set(art.LANGUAGE_PICTURES)
    for frame_list in art.SHEETS.values():
        taken.update(frame for frame, _ in frame_list())
    generic_count = make_generic(pictures, taken)
    font_folders = [resources / "Fonts" / language for language in art.LANGUAGES]
    for font in fonts.fonts(resources):
        texts, pages = fonts.make_font(*font, font_folders)
        for path, text in texts:
            save_text(text, path)
        for path, page in pages:
            save_picture(page, path)
    failed = sounds.finish(running)
    if failed:
        print("make_assets: sounds failed:\n  " + "\n  ".join(failed), file=sys.stderr)
        return 1
    print("make_assets: %d pictures, %d sheet frames, %d generic screen pictures, %d fonts, "
          "%d sounds in %.1f s"
          % (len(art.PICTURES) + len(art.LANGUAGE_PICTURES) * len(art.LANGUAGES), frames,
             generic_count,
             len(fonts.fonts(resources)), len(sounds.TUNES) + len(sounds.EFFECTS),
             time.time() - started))
    if args.stamp:
        pathlib.Path(args.stamp).write_text("made\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
