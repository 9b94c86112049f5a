"""The generated tunes and sound effects, made with sox. The game names its sounds ".mp3"; they
hold Ogg Vorbis (Debian's sox writes no MP3), which SDL_mixer recognises by content."""
import os
import subprocess

# Tunes: name -> (tempo in seconds per beat, voice, notes "NOTE:BEATS", a rest is "-").
TUNES = {
    "BG.mp3": (0.22, "pluck", "C4:2 E4:1 G4:1 A4:2 G4:2 E4:2 C4:2 D4:2 F4:1 A4:1 G4:4 "
                              "E4:2 G4:1 C5:1 B4:2 A4:2 G4:2 E4:2 D4:2 E4:1 D4:1 C4:4"),
    "fight01.mp3": (0.16, "pluck", "A3:1 C4:1 E4:1 A4:1 G4:2 E4:2 F4:1 E4:1 D4:1 C4:1 D4:2 E4:2 "
                                   "A3:1 C4:1 E4:1 A4:1 B4:2 G4:2 A4:1 G4:1 E4:1 D4:1 C4:2 A3:2"),
    "fight02.mp3": (0.13, "square", "E4:1 E4:1 - E4:1 C4:1 E4:2 G4:2 - G3:2 - C4:2 G3:2 E3:2 "
                                    "A3:1 B3:1 A3:1 G3:1 E4:1 G4:1 A4:2 F4:1 G4:1 E4:2 C4:1 D4:1 B3:2"),
}

# Effects: name -> sox synth arguments (after "synth").
EFFECTS = {
    "button.mp3": "0.07 sine 900-1300 fade q 0.003 0.07 0.03",
    "ready.mp3": "0.25 square 523 fade q 0.01 0.25 0.08 vol 0.5",
    "go.mp3": "0.4 square 784-1046 fade q 0.01 0.4 0.15 vol 0.5",
    "mate.mp3": "0.3 sine 660 sine 880 fade q 0.01 0.3 0.1",
    "dig_grass.mp3": "0.14 pinknoise fade q 0.005 0.14 0.08 lowpass 2500 vol 0.6",
    "dig_flower.mp3": "0.5 brownnoise fade q 0.005 0.5 0.3 lowpass 400",
    "click_num.mp3": "0.18 sine 1200-600 fade q 0.005 0.18 0.06",
    "mark.mp3": "0.1 triangle 1500 fade q 0.003 0.1 0.05",
    "mark_wrong.mp3": "0.35 sawtooth 300-150 fade q 0.01 0.35 0.1 vol 0.5",
    "mark_right.mp3": "0.3 sine 880-1760 fade q 0.01 0.3 0.1",
    "click_floor1.mp3": "0.12 brownnoise fade q 0.002 0.12 0.08 lowpass 900",
    "click_floor2.mp3": "0.16 brownnoise fade q 0.002 0.16 0.1 lowpass 600",
    "pick_star.mp3": "0.25 sine 1320-2640 fade q 0.005 0.25 0.1",
    "pick_heart.mp3": "0.3 sine 660-990 fade q 0.01 0.3 0.1",
    "pick_word.mp3": "0.3 triangle 990-1480 fade q 0.01 0.3 0.1",
    "pick_time.mp3": "0.25 square 1000 fade q 0.005 0.25 0.1 vol 0.4",
    "turtle_row.mp3": "0.2 triangle 220 fade q 0.01 0.2 0.1",
    "water.mp3": "0.4 whitenoise fade q 0.01 0.4 0.3 bandpass 1800 900",
    "die.mp3": "0.7 sawtooth 440-110 fade q 0.01 0.7 0.3 vol 0.5",
    "rebirth.mp3": "0.6 sine 330-1320 fade q 0.01 0.6 0.2",
    "win.mp3": "0.8 pluck C5 fade q 0.01 0.8 0.4",
    "lose.mp3": "0.8 pluck A2 fade q 0.01 0.8 0.4",
    "number_roll.mp3": "0.05 square 1800 fade q 0.002 0.05 0.02 vol 0.4",
    "icon_run.mp3": "0.08 triangle 700 fade q 0.002 0.08 0.03",
    "icon_stop.mp3": "0.2 triangle 500-300 fade q 0.005 0.2 0.08",
}


def _tune_command(path, tempo, voice, notes):
    command = ["sox", "-n", "-r", "22050", "-c", "1", "-t", "ogg", path]
    first = True
    for note in notes.split():
        if note == "-":
            name, beats = None, 1
        else:
            name, beats = note.split(":")
        if not first:
            command.append(":")
        first = False
        seconds = "%.3f" % (tempo * float(beats))
        if name is None:
            command += ["synth", seconds, "sine", "0", "vol", "0"]
        else:
            command += ["synth", seconds, voice, name, "fade", "q", "0.005", seconds, "0.04", "vol", "0.5"]
    return command


def commands(folder):
    """(output path, sox command) of every sound."""
    jobs = []
    for name, (tempo, voice, notes) in TUNES.items():
        path = str(folder / name)
        jobs.append((path, _tune_command(path, tempo, voice, notes)))
    for name, synth in EFFECTS.items():
        path = str(folder / name)
        jobs.append((path, ["sox", "-n", "-r", "22050", "-c", "1", "-t", "ogg", path, "synth"] + synth.split()))
    return jobs


def start(folder, temp_suffix):
    """Starts every sox run; finish() waits for them."""
    folder.mkdir(parents=True, exist_ok=True)
    running = []
    for path, command in commands(folder):
        temp = path + temp_suffix
        command = [temp if part == path else part for part in command]
        running.append((path, temp, subprocess.Popen(command, stderr=subprocess.PIPE)))
    return running


def finish(running):
    """Waits for the sox runs and moves their files in place; the failures, as text lines."""
    failed = []
    for path, temp, process in running:
        _, err = process.communicate()
        if process.returncode != 0:
            failed.append("%s: %s" % (path, err.decode(errors="replace").strip()))
        else:
            os.replace(temp, path)
    return failed
