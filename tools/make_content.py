#!/usr/bin/env python3
"""Writes the game's content folder: build list, scenes, vehicle prefabs, clip recipes.

    tools/make_content.py            # rewrites content/ beside this tool
    tools/make_content.py OUTDIR     # writes the same files into OUTDIR

The output depends on nothing but this file, so the committed content/ can be
compared with a fresh run. The format is docs/content-format.md.
"""

import json
import math
import math
import pathlib
import sys

SCREEN_W, SCREEN_H = 1280, 720
VEHICLES_PER_ROW = 40
ROWS = (1, 2)
LINE_WIDTH = 100

# Game identifiers of the ad network, one per store.
ANDROID_GAME_ID = "5230001"
IOS_GAME_ID = "5230002"

VEHICLE_PREFABS = "prefabs/vehicles.json"

WHITE = [1, 1, 1, 1]
BLACK = [0, 0, 0, 1]
MUTED_RED = [1, 0, 0, 1]

# On a phone held sideways (844 x 390 CSS px) the frame shows at 390 / 720 of its
# size: a thumb needs 44 CSS px (82 here) and text 12 CSS px (23 here) to be read.
TOUCH_TARGET = 84
SMALLEST_TEXT = 24


# ---------------------------------------------------------------- the player's texts

# One table per language: key -> text. English is the default; every table has
# every key. The front end adds its own texts here too (its keys start with "ui.").
STRINGS = {
    "en": {
        "garage.title": "GARAGE",
        "garage.subtitle": "Pick one car from each row",
        "garage.row1": "Row 1",
        "garage.row2": "Row 2",
        "garage.level1": "LEVEL 1",
        "garage.level2": "LEVEL 2",
        "garage.level3": "LEVEL 3",
        "level1.title": "LEVEL 1 - MEADOW",
        "level2.title": "LEVEL 2 - DESERT",
        "level3.title": "LEVEL 3 - NIGHT CITY",
        "level.slow": "SLOW MOTION",
        "level.normal": "NORMAL SPEED",
        "level.restart": "RESTART",
        "level.menu": "MENU",
        "level.restart_ad": "RESTART (AD)",
        "level.menu_ad": "MENU (AD)",
        "level.music": "MUSIC",
        "level.volume": "VOLUME",
        "level.gas": "GAS",
        "level.brake": "BRAKE",
        "ui.help.title": "Controls",
        "ui.help.close": "F1 or Escape closes this",
        "ui.help.pointer.keys": "Mouse, touch",
        "ui.help.pointer": "press a button, drag a slider",
        "ui.help.tab.keys": "Tab, Shift+Tab",
        "ui.help.tab": "move the focus ring",
        "ui.help.arrows.keys": "Arrow keys, D-pad",
        "ui.help.arrows": "move the focus ring to the nearest button that way",
        "ui.help.sideways.keys": "Left, Right",
        "ui.help.sideways": "in the garage: step the focused row; on a slider: move it",
        "ui.help.press.keys": "Enter, Space, A",
        "ui.help.press": "press the focused button",
        "ui.help.pedals1.keys": "W, S, left pedals, 1st controller",
        "ui.help.pedals1": "in a race: row 1's gas and brake (triggers or A, B)",
        "ui.help.pedals2.keys": "Up, Down, right pedals, 2nd controller",
        "ui.help.pedals2": "in a race: row 2's gas and brake; the computer drives it until then",
        "ui.help.levels.keys": "1, 2, 3",
        "ui.help.levels": "start level 1, 2 or 3",
        "ui.help.back.keys": "Escape, B",
        "ui.help.back": "back: to the garage from a level; in the garage, quit",
        "ui.help.help.keys": "F1",
        "ui.help.help": "show or hide these controls",
        "ui.help.fullscreen.keys": "F11",
        "ui.help.fullscreen": "full screen on or off",
        "ui.help.screenshot.keys": "F12",
        "ui.help.screenshot": "screenshot into your pictures folder",
        "ui.help.quit.keys": "Ctrl+C, close button",
        "ui.help.quit": "quit",
        "ui.quit.question": "Quit the game?",
        "ui.quit.quit": "Quit",
        "ui.quit.stay": "Stay",
        "ui.window.title": "Garage",
        "ui.paused": "Paused",
        "ui.paused.how": "Click the window to play on",
        "ui.ad.notice": "A real build would now open the advertiser's page",
        "ui.ad.tap": "Tap the ad to visit the advertiser",
        "ui.ad.title": "Test ad",
        "ui.ad.simulated": "Simulated for this build",
        "ui.ad.left": "Ad \u00b7 {} s",
        "ui.ad.skip_in": "Skip in {}",
        "ui.ad.skip": "Skip \u2715",
        "ui.race.go": "GO!",
        "ui.race.player1": "Player 1",
        "ui.race.player2": "Player 2",
        "ui.race.computer": "Computer",
        "ui.race.wins": "{} wins!",
        "ui.race.over": "Race over",
        "ui.race.decimal": ".",
        "ui.handling.mass": "Mass",
        "ui.handling.torque": "Torque",
        "ui.handling.speed": "Top speed",
        "ui.handling.grip": "Grip",
        "ui.handling.mass.unit": "{} kg",
        "ui.handling.torque.unit": "{} N\u00b7m",
        "ui.handling.speed.unit": "{} km/h",
    },
    "tr": {
        "garage.title": "GARAJ",
        "garage.subtitle": "Her sıradan bir araba seç",
        "garage.row1": "1. arabalar",
        "garage.row2": "2. arabalar",
        "garage.level1": "BÖLÜM 1",
        "garage.level2": "BÖLÜM 2",
        "garage.level3": "BÖLÜM 3",
        "level1.title": "BÖLÜM 1 - ÇAYIR",
        "level2.title": "BÖLÜM 2 - ÇÖL",
        "level3.title": "BÖLÜM 3 - GECE ŞEHRİ",
        "level.slow": "AĞIR ÇEKİM",
        "level.normal": "NORMAL HIZ",
        "level.restart": "BAŞTAN",
        "level.menu": "MENÜ",
        "level.restart_ad": "BAŞTAN (REKLAM)",
        "level.menu_ad": "MENÜ (REKLAM)",
        "level.music": "MÜZİK",
        "level.volume": "SES",
        "level.gas": "GAZ",
        "level.brake": "FREN",
        "ui.help.title": "Kontroller",
        "ui.help.close": "F1 ya da Escape bunu kapatır",
        "ui.help.pointer.keys": "Fare, dokunma",
        "ui.help.pointer": "bir düğmeye bas, bir kaydırıcıyı sürükle",
        "ui.help.tab.keys": "Tab, Shift+Tab",
        "ui.help.tab": "odak çerçevesini taşı",
        "ui.help.arrows.keys": "Ok tuşları, D-pad",
        "ui.help.arrows": "odağı o yöndeki en yakın düğmeye taşı",
        "ui.help.sideways.keys": "Sol, Sağ",
        "ui.help.sideways": "garajda: odaktaki sırayı değiştir; kaydırıcıda: kaydır",
        "ui.help.press.keys": "Enter, Boşluk, A",
        "ui.help.press": "odaktaki düğmeye bas",
        "ui.help.pedals1.keys": "W, S, sol pedallar, 1. kumanda",
        "ui.help.pedals1": "yarışta: 1. sıranın gazı ve freni (tetikler ya da A, B)",
        "ui.help.pedals2.keys": "Yukarı, Aşağı, sağ pedallar, 2. kumanda",
        "ui.help.pedals2": "yarışta: 2. sıranın gazı ve freni; o zamana dek bilgisayar sürer",
        "ui.help.levels.keys": "1, 2, 3",
        "ui.help.levels": "bölüm 1, 2 ya da 3'ü başlat",
        "ui.help.back.keys": "Escape, B",
        "ui.help.back": "geri: bölümden garaja; garajda çıkış",
        "ui.help.help.keys": "F1",
        "ui.help.help": "bu kontrolleri göster ya da gizle",
        "ui.help.fullscreen.keys": "F11",
        "ui.help.fullscreen": "tam ekran aç ya da kapat",
        "ui.help.screenshot.keys": "F12",
        "ui.help.screenshot": "resimler klasörüne ekran görüntüsü",
        "ui.help.quit.keys": "Ctrl+C, kapat düğmesi",
        "ui.help.quit": "çıkış",
        "ui.quit.question": "Oyundan çıkılsın mı?",
        "ui.quit.quit": "Çık",
        "ui.quit.stay": "Kal",
        "ui.window.title": "Garaj",
        "ui.paused": "Duraklatıldı",
        "ui.paused.how": "Devam etmek için pencereye tıkla",
        "ui.ad.notice": "Gerçek bir sürüm şimdi reklam verenin sayfasını açardı",
        "ui.ad.tap": "Reklam verenin sayfası için reklama dokun",
        "ui.ad.title": "Test reklamı",
        "ui.ad.simulated": "Bu sürüm için benzetim",
        "ui.ad.left": "Reklam \u00b7 {} sn",
        "ui.ad.skip_in": "Atla ({})",
        "ui.ad.skip": "Atla \u2715",
        "ui.race.go": "BAŞLA!",
        "ui.race.player1": "1. oyuncu",
        "ui.race.player2": "2. oyuncu",
        "ui.race.computer": "Bilgisayar",
        "ui.race.wins": "{} kazandı!",
        "ui.race.over": "Yarış bitti",
        "ui.race.decimal": ",",
        "ui.handling.mass": "Kütle",
        "ui.handling.torque": "Tork",
        "ui.handling.speed": "Azami hız",
        "ui.handling.grip": "Tutuş",
        "ui.handling.mass.unit": "{} kg",
        "ui.handling.torque.unit": "{} N\u00b7m",
        "ui.handling.speed.unit": "{} km/sa",
    },
}
LANGUAGE_NAMES = {"en": "English", "tr": "Türkçe"}


def strings_files():
    keys = set(STRINGS["en"])
    for language, table in STRINGS.items():
        assert set(table) == keys, f"the {language} table lacks or adds {sorted(set(table) ^ keys)}"
    return {f"strings/{language}.json": {"language": LANGUAGE_NAMES[language], "strings": table}
            for language, table in STRINGS.items()}


# ---------------------------------------------------------------- output


def dump(value, indent=0, column=0):
    """JSON with one member a line, except values that fit on the rest of their line."""
    inline = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if not isinstance(value, (dict, list)) or not value or max(indent, column) + len(inline) <= LINE_WIDTH:
        return inline
    pad, end = " " * (indent + 2), " " * indent
    if isinstance(value, dict):
        members = []
        for key, member in value.items():
            lead = f"{pad}{json.dumps(key)}: "
            members.append(lead + dump(member, indent + 2, len(lead)))
        return "{\n" + ",\n".join(members) + "\n" + end + "}"
    if all(not isinstance(member, (dict, list)) for member in value):
        return "[\n" + wrapped(value, pad) + "\n" + end + "]"
    return "[\n" + ",\n".join(pad + dump(member, indent + 2) for member in value) + "\n" + end + "]"


def wrapped(scalars, pad):
    """Scalars filling lines of LINE_WIDTH, as a note list reads best."""
    lines, line = [], []
    for text in (json.dumps(v, ensure_ascii=False) for v in scalars):
        if line and len(pad) + len(", ".join(line + [text])) + 1 > LINE_WIDTH:
            lines.append(pad + ", ".join(line) + ",")
            line = []
        line.append(text)
    lines.append(pad + ", ".join(line))
    return "\n".join(lines)


def write(folder, relative, value):
    path = folder / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dump(value) + "\n", encoding="utf-8")


# ---------------------------------------------------------------- building blocks


def rgba(r, g, b, a=1):
    return [round(r, 3), round(g, 3), round(b, 3), a]


def component(cls, **fields):
    return {"class": cls, "fields": fields}


def obj(name, *components, children=None, active=True):
    assert "/" not in name and " " not in name, name
    node = {"name": name}
    if not active:
        node["active"] = False
    if components:
        node["components"] = list(components)
    if children:
        names = [c["name"] for c in children]
        assert len(names) == len(set(names)), f"sibling names repeat under {name}"
        node["children"] = children
    return node


def sprite(x, y, w, h, color, shape="rect"):
    return component("Sprite", x=x, y=y, w=w, h=h, color=color, shape=shape)


def label(text, x, y, size, color=WHITE, align="left", backdrop=None):
    """A line of text; TEXT with letters is a key of the strings tables (see STRINGS)."""
    assert not any(c.isalpha() for c in text) or text in STRINGS["en"], f"no string {text!r} in the tables"
    assert size >= SMALLEST_TEXT, f"{text!r} at {size} px is too small to read on a phone"
    fields = {"text": text, "x": x, "y": y, "size": size, "color": color}
    if align != "left":
        fields["align"] = align
    if backdrop:
        fields["backdrop"] = backdrop
    return component("Label", **fields)


def text_height(size):
    """A line of text is taller than its size: the font adds room above and below."""
    return round(size * 1.17)


def centred_label(text, cx, y, size, color=WHITE, backdrop=None):
    """Centred by the front end on the text's real width, which differs between languages."""
    return label(text, cx, y, size, color, "centre", backdrop)


def binding(target, cls, handler):
    return {"target": target, "class": cls, "handler": handler}


def button(name, x, y, w, h, text, color, bindings=(), size=30, extra=(), active=True, text_color=WHITE,
           keys=(), focus_keys=()):
    """A clickable box: its Sprite is the clickable area, its Label the caption. KEYS press it
    wherever the focus is; FOCUS_KEYS while the focus is on it or on a button beside it."""
    assert min(w, h) >= TOUCH_TARGET, f"{name} is {w} x {h}: smaller than a thumb"
    fields = {"onClick": list(bindings)}
    if keys:
        fields["keys"] = list(keys)
    if focus_keys:
        fields["focusKeys"] = list(focus_keys)
    caption = centred_label(text, x + w // 2, y + (h - text_height(size)) // 2, size, text_color)
    return obj(name, *extra, component("Button", **fields), sprite(x, y, w, h, color, "panel"), caption,
               active=active)


def audio(clip=None, volume=1.0, loop=False):
    return component("AudioSource", clip=clip, volume=volume, mute=False, loop=loop, playOnAwake=False)


def level_loader(scene):
    return component("LevelManager", gidilecekLevel=scene)


# ---------------------------------------------------------------- clips

# Pitches, beats and tempo of each piece; every piece is a single voice. The volumes
# give every piece one loudness (the RMS of the whole clip, about -17.3 dB, within
# 1 dB: tests/frontend/clip_synth_test.cpp): a square wave is louder than a triangle
# or a sine at the same volume, and one player plays a level's tune and its playlist.
MUSIC = {
    # C major, bright and short: 16 beats at 120 bpm = 8 s.
    "sunrise": ("triangle", 120, 0.5, [
        "C5:0.5", "E5:0.5", "G5:0.5", "E5:0.5", "C5:0.5", "E5:0.5", "G5:1",
        "A5:0.5", "G5:0.5", "F5:0.5", "E5:0.5", "D5:1", "G4:1",
        "C5:0.5", "E5:0.5", "G5:0.5", "C6:0.5", "B5:0.5", "G5:0.5", "A5:1",
        "G5:0.5", "F5:0.5", "E5:0.5", "D5:0.5", "C5:2",
    ]),
    # G major, a driving square lead: 24 beats at 120 bpm = 12 s.
    "cruise": ("square", 120, 0.54, [
        "G4:1", "B4:0.5", "D5:0.5", "G5:1", "F#5:0.5", "E5:0.5",
        "D5:1", "B4:1", "C5:0.5", "B4:0.5", "A4:1",
        "A4:1", "C5:0.5", "E5:0.5", "A5:1", "G5:0.5", "F#5:0.5",
        "E5:1", "D5:1", "B4:1", "-",
        "G4:0.5", "A4:0.5", "B4:0.5", "D5:0.5", "E5:1", "D5:1",
        "B4:0.5", "A4:0.5", "G4:1", "D4:1", "G4:1",
    ]),
    # E with a raised third, a hot-road feel: 32 beats at 96 bpm = 20 s.
    "desert": ("triangle", 96, 0.5, [
        "E4:1", "F4:0.5", "G#4:0.5", "A4:1", "G#4:0.5", "F4:0.5",
        "E4:2", "-", "B3:1",
        "E4:0.5", "G#4:0.5", "B4:1", "C5:1", "B4:0.5", "A4:0.5",
        "G#4:1", "A4:0.5", "G#4:0.5", "F4:1", "E4:1",
        "A4:1", "B4:0.5", "C5:0.5", "D5:1", "C5:0.5", "B4:0.5",
        "C5:1", "B4:0.5", "A4:0.5", "G#4:2",
        "F4:0.5", "G#4:0.5", "A4:0.5", "B4:0.5", "A4:1", "G#4:1",
        "F4:1", "E4:3",
    ]),
    # A minor, slow and calm: 40 beats at 80 bpm = 30 s.
    "midnight": ("sine", 80, 0.45, [
        "A4:1.5", "C5:0.5", "E5:1", "D5:1", "C5:1.5", "B4:0.5", "A4:2",
        "F4:1", "A4:1", "C5:1.5", "B4:0.5", "A4:1", "G4:1", "E4:2",
        "A4:1", "B4:0.5", "C5:0.5", "D5:1", "E5:1", "F5:1.5", "E5:0.5", "D5:1", "C5:1",
        "B4:1", "G#4:1", "E4:1", "B4:1", "A4:3", "-",
        "E5:1", "D5:0.5", "C5:0.5", "B4:1", "A4:1", "C5:1", "B4:1", "A4:2",
    ]),
}
MUSIC_SECONDS = {"sunrise": 8, "cruise": 12, "desert": 20, "midnight": 30}

# The menu's button click: a square blip of 1/16 s.
CLICK = ("square", 480, 0.5, ["E6:0.5"])


def beats(note):
    return float(note.split(":")[1]) if ":" in note else 1.0


def clip_recipe(wave, bpm, volume, notes):
    return {"wave": wave, "bpm": bpm, "volume": volume, "notes": notes}


def clip_path(name):
    return f"clips/{name}.json"


def clips():
    files = {clip_path("click"): clip_recipe(*CLICK)}
    for name, (wave, bpm, volume, notes) in MUSIC.items():
        seconds = sum(beats(n) for n in notes) * 60 / bpm
        assert seconds == MUSIC_SECONDS[name], f"{name} lasts {seconds} s"
        files[clip_path(name)] = clip_recipe(wave, bpm, volume, notes)
    return files


# ---------------------------------------------------------------- vehicles

# Body types and their width and height. The bottom edge stays on one line so
# that every car stands on the same road.
BODIES = [("saloon", 230, 90), ("hatchback", 190, 92), ("pickup", 250, 104), ("van", 235, 122),
          ("sports", 250, 78), ("jeep", 220, 118), ("estate", 235, 94), ("truck", 265, 130)]
# Ten paints, far apart, each with a trim that stands out on it; every body type
# wears each paint once.
PAINTS = [
    (rgba(0.86, 0.14, 0.14), rgba(0.96, 0.96, 0.96)),  # red, white trim
    (rgba(0.98, 0.55, 0.12), rgba(0.1, 0.15, 0.35)),  # orange, navy
    (rgba(0.98, 0.86, 0.18), rgba(0.1, 0.1, 0.12)),  # yellow, black
    (rgba(0.55, 0.86, 0.22), rgba(0.05, 0.3, 0.1)),  # lime, dark green
    (rgba(0.1, 0.52, 0.26), rgba(0.98, 0.86, 0.18)),  # green, yellow
    (rgba(0.08, 0.68, 0.72), rgba(0.96, 0.96, 0.96)),  # teal, white
    (rgba(0.16, 0.36, 0.92), rgba(0.98, 0.86, 0.18)),  # blue, yellow
    (rgba(0.52, 0.26, 0.78), rgba(0.98, 0.75, 0.9)),  # purple, light pink
    (rgba(0.96, 0.46, 0.72), rgba(0.4, 0.1, 0.45)),  # pink, plum
    (rgba(0.94, 0.94, 0.96), rgba(0.86, 0.14, 0.14)),  # white, red
]
BADGE = [0.1, 0.11, 0.15, 0.9]
MARKINGS = ["plain", "stripe", "twin", "roof", "disc", "arrows"]
GROUND_Y = 380
# The centre of each row's car, in the garage panel and on the level's road alike:
# a preview and the level's vehicle are the same prefab entry, so they stand at
# the same place.
ROW_CENTRE_X = {1: 330, 2: 950}


def vehicle_looks():
    """(body, paint, trim, marking) of every vehicle: neighbours in a row differ in body,
    and the ten vehicles of one body differ in paint."""
    looks, worn = {}, {}
    for row in ROWS:
        for number in range(1, VEHICLES_PER_ROW + 1):
            body = ((number - 1) + 3 * (row - 1)) % len(BODIES)
            k = worn.get(body, 0)
            worn[body] = k + 1
            paint, trim = PAINTS[(3 * k + body) % len(PAINTS)]
            looks[row, number] = (BODIES[body], paint, trim, MARKINGS[(k + 2 * body) % len(MARKINGS)])
    assert len({(b[0], tuple(p)) for b, p, _, _ in looks.values()}) == len(looks), "two vehicles share body and paint"
    return looks


LOOKS = vehicle_looks()

# ---------------------------------------------------------------- car art

# Each body seen from the side, facing right, as parts of its box (x across, y down,
# the ground at the bottom; sizes in parts of its height), so that one table serves
# every size. An art file per body and marking: the front end draws it in the box of
# the car's Sprite, in the Sprite's colour (the paint) and the Art's trim.
GLASS = [0.72, 0.86, 0.96, 1]
OUTLINE = [0.06, 0.06, 0.08, 1]
TYRE = [0.11, 0.11, 0.13, 1]
RIM = [0.8, 0.81, 0.84, 1]
SPOKE = [0.3, 0.3, 0.34, 1]
CHROME = [0.2, 0.2, 0.23, 1]
HEADLIGHT = [1.0, 0.92, 0.55, 1]
TAILLIGHT = [0.9, 0.1, 0.1, 1]
SHADOW = [0, 0, 0, 0.28]
OUTLINE_GROW = 0.03  # the dark outline under the paint, each side
SPOKES = 5
CAR_LAMPS = [((0.93, 0.47, 0.065, 0.09), True), ((0.008, 0.47, 0.04, 0.09), False)]

# shells: convex outlines in the paint; rounded: rounded boxes in the paint; cabin: in a
# darker paint, or the trim for a "roof" marking; dark: bumpers, sills, racks; band: where
# stripes and arrows run (x, y, w); door: where a disc sits; wheels: their centres across;
# top: a body without a cabin: what a "roof" marking paints.
CAR_BODIES = {
    "saloon": dict(
        rounded=[(0, 0.40, 1, 0.40)],
        cabin=[(0.22, 0.44), (0.33, 0.08), (0.64, 0.08), (0.79, 0.44)],
        windows=[[(0.27, 0.41), (0.35, 0.14), (0.48, 0.14), (0.48, 0.41)],
                 [(0.51, 0.41), (0.51, 0.14), (0.625, 0.14), (0.735, 0.41)]],
        dark=[(0.02, 0.68, 0.96, 0.1)], band=(0.03, 0.56, 0.94), door=(0.5, 0.58),
        wheels=[0.22, 0.78], wheel_radius=0.2, lamps=CAR_LAMPS),
    "hatchback": dict(
        rounded=[(0, 0.40, 1, 0.40)],
        cabin=[(0.05, 0.46), (0.15, 0.07), (0.56, 0.06), (0.80, 0.44)],
        windows=[[(0.13, 0.42), (0.2, 0.14), (0.35, 0.13), (0.35, 0.42)],
                 [(0.38, 0.42), (0.38, 0.13), (0.54, 0.12), (0.72, 0.42)]],
        dark=[(0.02, 0.68, 0.96, 0.1)], band=(0.03, 0.56, 0.94), door=(0.44, 0.58),
        wheels=[0.2, 0.8], wheel_radius=0.21, lamps=CAR_LAMPS),
    "estate": dict(
        rounded=[(0, 0.40, 1, 0.40)],
        cabin=[(0.03, 0.44), (0.06, 0.07), (0.62, 0.07), (0.79, 0.44)],
        windows=[[(0.08, 0.41), (0.09, 0.13), (0.3, 0.13), (0.3, 0.41)],
                 [(0.33, 0.41), (0.33, 0.13), (0.5, 0.13), (0.5, 0.41)],
                 [(0.53, 0.41), (0.53, 0.13), (0.605, 0.13), (0.735, 0.41)]],
        dark=[(0.02, 0.68, 0.96, 0.1), (0.1, 0.03, 0.46, 0.04)], band=(0.03, 0.56, 0.94), door=(0.42, 0.58),
        wheels=[0.2, 0.8], wheel_radius=0.2, lamps=CAR_LAMPS),
    "pickup": dict(
        rounded=[(0.36, 0.40, 0.64, 0.40), (0, 0.36, 0.4, 0.44)],
        cabin=[(0.40, 0.44), (0.44, 0.06), (0.66, 0.06), (0.78, 0.44)],
        windows=[[(0.47, 0.41), (0.48, 0.12), (0.645, 0.12), (0.74, 0.41)]],
        dark=[(0.01, 0.36, 0.38, 0.05), (0.02, 0.7, 0.96, 0.1)], band=(0.02, 0.56, 0.95), door=(0.57, 0.58),
        wheels=[0.18, 0.8], wheel_radius=0.21,
        lamps=[((0.93, 0.47, 0.065, 0.09), True), ((0.008, 0.44, 0.035, 0.1), False)]),
    "van": dict(
        shells=[[(0.01, 0.06), (0.70, 0.04), (0.80, 0.08), (0.97, 0.40), (0.99, 0.80), (0.01, 0.80)]],
        windows=[[(0.06, 0.14), (0.30, 0.14), (0.30, 0.36), (0.06, 0.36)],
                 [(0.34, 0.14), (0.58, 0.14), (0.58, 0.36), (0.34, 0.36)],
                 [(0.72, 0.12), (0.79, 0.12), (0.92, 0.40), (0.72, 0.40)]],
        dark=[(0.01, 0.7, 0.98, 0.1)], band=(0.03, 0.52, 0.94), door=(0.46, 0.56),
        wheels=[0.19, 0.8], wheel_radius=0.17,
        lamps=[((0.94, 0.46, 0.05, 0.08), True), ((0.012, 0.44, 0.03, 0.12), False)],
        top=(0.02, 0.05, 0.7, 0.07)),
    "sports": dict(
        shells=[[(0.0, 0.50), (0.08, 0.40), (0.60, 0.36), (1.0, 0.56), (1.0, 0.80), (0.0, 0.80)]],
        cabin=[(0.26, 0.40), (0.38, 0.12), (0.56, 0.12), (0.74, 0.40)],
        windows=[[(0.32, 0.38), (0.40, 0.17), (0.55, 0.17), (0.68, 0.38)]],
        dark=[(0.0, 0.28, 0.12, 0.06), (0.03, 0.33, 0.03, 0.09), (0.02, 0.72, 0.96, 0.08)],
        band=(0.03, 0.62, 0.94), door=(0.47, 0.6), wheels=[0.2, 0.8], wheel_radius=0.24,
        lamps=[((0.94, 0.57, 0.055, 0.07), True), ((0.005, 0.52, 0.04, 0.08), False)]),
    "jeep": dict(
        rounded=[(0.02, 0.38, 0.96, 0.38)],
        cabin=[(0.14, 0.42), (0.16, 0.05), (0.62, 0.05), (0.70, 0.42)],
        windows=[[(0.2, 0.39), (0.21, 0.11), (0.4, 0.11), (0.4, 0.39)],
                 [(0.43, 0.39), (0.43, 0.11), (0.6, 0.11), (0.655, 0.39)]],
        dark=[(0.18, 0.0, 0.42, 0.05), (0.0, 0.66, 1.0, 0.1)], band=(0.05, 0.52, 0.9), door=(0.47, 0.55),
        wheels=[0.22, 0.78], wheel_radius=0.25,
        lamps=[((0.93, 0.44, 0.05, 0.09), True), ((0.025, 0.42, 0.03, 0.1), False)], spare_wheel=True),
    "truck": dict(
        shells=[[(0.70, 0.16), (0.88, 0.16), (0.99, 0.46), (0.99, 0.80), (0.70, 0.80)]],
        rounded=[(0.0, 0.02, 0.68, 0.72)],
        windows=[[(0.74, 0.22), (0.86, 0.22), (0.94, 0.44), (0.74, 0.44)]],
        dark=[(0.0, 0.72, 0.99, 0.08)], band=(0.03, 0.38, 0.62), door=(0.34, 0.38),
        wheels=[0.15, 0.48, 0.85], wheel_radius=0.15,
        lamps=[((0.95, 0.52, 0.04, 0.08), True), ((0.0, 0.6, 0.03, 0.1), False)], top=(0.0, 0.02, 0.68, 0.14)),
}


def art_path(body, marking):
    return f"art/{body}-{marking}.json"


def fraction(value):
    """Short, and the same float the drawing code would have computed (never -0)."""
    return round(value, 5) + 0.0


def polygon(points, color, **more):
    return {"polygon": [fraction(v) for p in points for v in p], "color": color, **more}


def box(b, color, round_=0, **more):
    part = {"box": [fraction(v) for v in b], "color": color}
    if round_:
        part["round"] = round_
    return {**part, **more}


def circle(x, y, radius, color):
    return {"circle": [fraction(x), fraction(y)], "radius": fraction(radius), "color": color}


def marking_parts(body, marking):
    bx, by, bw = body["band"]
    if marking == "stripe":
        return [box((bx, by - 0.05, bw, 0.1), "trim")]
    if marking == "twin":
        return [box((bx, by - 0.08, bw, 0.045), "trim"), box((bx, by + 0.02, bw, 0.045), "trim")]
    if marking == "disc":
        dx, dy = body["door"]
        return [circle(dx, dy, 0.17, "trim"), circle(dx, dy, 0.09, "paint")]
    if marking == "arrows":
        parts = []
        for i in range(3):
            x = bx + bw * (0.12 + 0.2 * i)
            parts.append(polygon([(x, by - 0.1), (x + 0.1, by), (x, by + 0.1)], "trim"))
        return parts
    return []


def wheel_parts(wheel_radius):
    """One wheel in units of its radius: tyre with its outline, rim, spokes, hub."""
    parts = [circle(0, 0, 1 + OUTLINE_GROW / wheel_radius, OUTLINE), circle(0, 0, 1, TYRE), circle(0, 0, 0.62, RIM)]
    along, across = 0.58, 0.07
    for i in range(SPOKES):
        angle = 2 * math.pi * i / SPOKES
        ux, uy = math.cos(angle), math.sin(angle)
        parts.append(polygon([(-uy * across, ux * across), (ux * along - uy * across, uy * along + ux * across),
                              (ux * along + uy * across, uy * along - ux * across), (uy * across, -ux * across)],
                             SPOKE))
    parts.append(circle(0, 0, 0.18, CHROME))
    return parts


def car_art(name, marking):
    body = CAR_BODIES[name]
    shells, rounded, cabin = body.get("shells", []), body.get("rounded", []), body.get("cabin")
    roof = marking == "roof"
    parts = [box((0.04, 0.88, 0.92, 0.1), SHADOW, 0.05)]
    # The outline: the same parts a little larger, in near black, under the paint.
    if cabin:
        parts.append(polygon(cabin, OUTLINE, grow=OUTLINE_GROW))
    parts += [polygon(shell, OUTLINE, grow=OUTLINE_GROW) for shell in shells]
    parts += [box(b, OUTLINE, 0.16, grow=OUTLINE_GROW) for b in rounded]
    if body.get("spare_wheel"):
        parts += [circle(0, 0.5, 0.2, OUTLINE), circle(0, 0.5, 0.17, TYRE), circle(0, 0.5, 0.08, "trim")]
    if cabin:
        parts.append(polygon(cabin, "trim") if roof else polygon(cabin, "paint", darken=0.1))
    parts += [polygon(shell, "paint") for shell in shells]
    parts += [box(b, "paint", 0.16) for b in rounded]
    parts += [box(b, "paint", 0.03, darken=0.45) for b in body["dark"]]
    if roof and "top" in body:
        parts.append(box(body["top"], "trim"))
    parts += marking_parts(body, marking)
    parts += [polygon(window, GLASS) for window in body["windows"]]
    parts += [box(b, HEADLIGHT if front else TAILLIGHT, 0.03) for b, front in body["lamps"]]
    radius = body["wheel_radius"]
    wheels = [{"at": [fraction(x), fraction(0.96 - radius)], "radius": radius} for x in body["wheels"]]
    return {"parts": parts, "wheels": wheels, "wheel": wheel_parts(radius)}


def car_art_files():
    used = sorted({(body[0], marking) for body, _, _, marking in LOOKS.values()})
    return {art_path(body, marking): car_art(body, marking) for body, marking in used}


def vehicle_key(row, number, in_garage=False):
    return f"{'garage-' if in_garage else ''}row{row}-{number:02d}"


def vehicle_field(row, number):
    return f"{'araba' if row == 1 else 'caraba'}{number}"


# How each body is built and drives: each handles its own way, so that the choice in
# the garage matters. Metres, kilograms, newton metres (each wheel), metres a second.
# The rest comes from the body's art, so that the wheels turn where they are drawn:
# the art's box is the car's length wide (its aspect kept), centred on the chassis.
# The springs are a road car's, 1.2 to 3 Hz: on stiffer ones a car at full gas bounces
# off the foot of a city ramp or a dune's face, leaves it pitching, and lands on its
# nose or its tail and over. The sports car's top speed is held to what its stiff
# springs can fly at over the dunes.
HANDLING = {
    # body: length, mass, torque, top speed, grip, spring Hz, damping
    "saloon": (4.4, 1300, 1000, 34, 1.0, 3.0, 0.7),     # the all-rounder
    "hatchback": (3.7, 950, 760, 31, 1.15, 1.8, 0.7),   # light and grippy, short of top speed
    "pickup": (4.8, 1800, 1500, 31, 1.0, 1.5, 0.7),     # strong, heavy
    "van": (4.5, 2000, 1250, 27, 0.9, 1.2, 0.9),        # slow, tall, slides
    "sports": (4.8, 1150, 1150, 36, 1.2, 3.0, 0.9),     # the fastest, stiff on bumps
    "jeep": (4.2, 1700, 1600, 29, 1.35, 1.2, 0.5),      # soft springs, the best grip
    "estate": (4.5, 1450, 1050, 33, 0.95, 1.5, 0.9),    # a saloon with a load
    "truck": (5.1, 3200, 2600, 24, 1.1, 1.5, 1.1),      # heavy and slow, hard to flip
}
WHEEL_MASS_SHARE = 0.02  # of the chassis's mass, each wheel
# The chassis box's height, of the art's: the body from its sills up, about its centre.
CHASSIS_SHARE = 0.6
BODY_PIXELS = {name: (w, h) for name, w, h in BODIES}


def vehicle_physics(body, row):
    length, mass, torque, top_speed, grip, spring_hz, damping = HANDLING[body]
    w_px, h_px = BODY_PIXELS[body]
    height = length * h_px / w_px
    shape = CAR_BODIES[body]
    radius = shape["wheel_radius"] * height
    # A body with a middle wheel rolls on its first and last: the physics has two.
    rear, front = shape["wheels"][0], shape["wheels"][-1]
    centre_below = (0.96 - shape["wheel_radius"] - 0.5) * height  # as the art's wheels sit
    return component("Vehicle", row=row, chassisWidth=length, chassisHeight=round(CHASSIS_SHARE * height, 3),
                     mass=mass, wheelRadius=round(radius, 3), wheelMass=round(mass * WHEEL_MASS_SHARE, 1),
                     rearAxle=round((rear - 0.5) * length, 3), frontAxle=round((front - 0.5) * length, 3),
                     axleDrop=round(centre_below, 3), springHz=spring_hz, damping=damping, torque=torque,
                     topSpeed=top_speed, grip=grip)


def vehicle_prefab(row, number, in_garage):
    """The vehicle as a level drives it; in the garage the same vehicle at the same
    place, with the row's counter under it ("4 / 40")."""
    (body, w, h), paint, trim, marking = LOOKS[row, number]
    cx = ROW_CENTRE_X[row]
    counter = [centred_label(f"{number} / {VEHICLES_PER_ROW}", cx, GROUND_Y + 14, 28, backdrop=BADGE)] if in_garage else []
    return obj(f"Row{row}Car{number:02d}",
               sprite(cx - w // 2, GROUND_Y - h, w, h, paint),
               component("Art", drawing=art_path(body, marking), trim=trim),
               vehicle_physics(body, row),
               *counter)


def vehicle_prefabs():
    return {"prefabs": {vehicle_key(r, n, in_garage): vehicle_prefab(r, n, in_garage)
                        for in_garage in (False, True) for r in ROWS for n in range(1, VEHICLES_PER_ROW + 1)}}


def vehicle_instance(row, number, active, in_garage=False):
    """The prefab entry of that vehicle, named as the field that refers to it."""
    return {"prefab": VEHICLE_PREFABS, "entry": vehicle_key(row, number, in_garage), "name": vehicle_field(row, number),
            "active": active}


def vehicle_references():
    """The 80 fields araba1..araba40, caraba1..caraba40, each naming the object of its own name."""
    return {vehicle_field(r, n): vehicle_field(r, n) for r in ROWS for n in range(1, VEHICLES_PER_ROW + 1)}


# ---------------------------------------------------------------- the garage

ARROW = rgba(0.96, 0.58, 0.13)
INK = rgba(0.08, 0.08, 0.1)  # dark text, for light buttons
PANEL_TOP, PANEL_H, PANEL_W = 110, 440, 580
PANEL_X = {1: 40, 2: 660}


def row_panel(row):
    x = PANEL_X[row]
    cx = ROW_CENTRE_X[row]
    heading = f"garage.row{row}"
    arrow_y = GROUND_Y - 100
    previews = [vehicle_instance(row, n, active=(n == 1), in_garage=True) for n in range(1, VEHICLES_PER_ROW + 1)]
    up, down = ("rakamArttir", "RakamAzalt") if row == 1 else ("rakamArttir2", "RakamAzalt2")
    children = [
        obj(f"Row{row}Heading", centred_label(heading, cx, PANEL_TOP + 18, 40)),
        obj(f"Row{row}Floor", sprite(x + 20, GROUND_Y - 4, PANEL_W - 40, 8, rgba(0.3, 0.33, 0.4))),
        *previews,
        # Left and right step the row while the focus is in it.
        button(f"Row{row}Down", x + 30, arrow_y, 90, 90, "<", ARROW, [binding("Garage", "MenuMAnager", down)], 56,
               text_color=INK, focus_keys=["left"]),
        button(f"Row{row}Up", x + PANEL_W - 120, arrow_y, 90, 90, ">", ARROW, [binding("Garage", "MenuMAnager", up)],
               56, text_color=INK, focus_keys=["right"]),
    ]
    return obj(f"Row{row}", sprite(x, PANEL_TOP, PANEL_W, PANEL_H, rgba(0.16, 0.18, 0.24), "panel"),
               children=children)


LEVELS = {
    # name: (caption, button colour)
    "level1": ("garage.level1", rgba(0.16, 0.42, 0.2)),
    "level2": ("garage.level2", rgba(0.56, 0.29, 0.06)),
    "level3": ("garage.level3", rgba(0.34, 0.3, 0.7)),
}


def level_buttons():
    w, h, gap = 320, 90, 50
    left = (SCREEN_W - 3 * w - 2 * gap) // 2
    buttons = []
    for i, (scene, (caption, colour)) in enumerate(LEVELS.items()):
        name = f"Level{i + 1}"
        # The level's digit starts it from anywhere in the garage.
        buttons.append(button(name, left + i * (w + gap), 590, w, h, caption, colour,
                              [binding(name, "LevelManager", "LevelGit")], 40, extra=[level_loader(scene)],
                              keys=[str(i + 1)]))
    return buttons


def garage_scene():
    garage = component("MenuMAnager", clickSounds="ClickSound", **vehicle_references())
    return {"objects": [
        obj("Background", sprite(0, 0, SCREEN_W, SCREEN_H, rgba(0.08, 0.09, 0.13)), children=[
            obj("Stripe", sprite(0, 560, SCREEN_W, 160, rgba(0.11, 0.12, 0.18))),
        ]),
        obj("Title", centred_label("garage.title", SCREEN_W // 2, 12, 56, rgba(0.98, 0.8, 0.2))),
        obj("Subtitle", centred_label("garage.subtitle", SCREEN_W // 2, 76, SMALLEST_TEXT, rgba(0.75, 0.78, 0.85))),
        row_panel(1),
        row_panel(2),
        *level_buttons(),
        obj("ClickSound", audio(clip_path("click"), 0.8)),
        obj("Garage", garage),
    ]}


# ---------------------------------------------------------------- levels

UI = rgba(0.15, 0.17, 0.22, 0.9)
AD_UI = rgba(0.45, 0.2, 0.5, 0.9)
HUD = rgba(0.1, 0.11, 0.15, 0.85)

# A level is a race seen from the side: the sky and what stands far off behind it
# (still, as far things are while the camera follows the cars), then the race's
# ground, which the front end draws from the Ground's points in the colour of the
# Sprite beside it, and the cars where the physics has them. Clouds drift with game
# time whatever the cars do, as clouds do.
CLOUD_SPEED = 12


def scroller(speed, period):
    """Children move left with game time and wrap at `period`: at least the screen's
    width and the widest child, and a multiple of the pattern's spacing."""
    return component("Scroller", speed=speed, period=period)


def moving(name, speed, period, children):
    boxes = [c["components"][0]["fields"] for c in children]
    assert period >= SCREEN_W + max(b["w"] for b in boxes), f"{name}: a child would pop in on screen"
    # A child beyond the period would jump when the offset wraps.
    assert all(0 <= b["x"] and b["x"] + b["w"] <= period for b in boxes), f"{name}: a child lies outside the period"
    return obj(name, scroller(speed, period), children=children)


def clouds(colour):
    shapes = [(60, 130, 170, 44), (420, 170, 130, 36), (760, 120, 190, 48), (1120, 160, 150, 40), (1380, 140, 120, 34)]
    return moving("Clouds", CLOUD_SPEED, 1560, [
        obj(f"Cloud{i + 1}", sprite(x, y, w, h, colour, "panel")) for i, (x, y, w, h) in enumerate(shapes)])


def meadow_scenery():
    """Sky blue, a sun, clouds and blue hills far off: sky, land, what stands in the sky."""
    hills = [obj(f"Hill{i + 1}", sprite(x, y, w, 220, rgba(0.45, 0.62, 0.72), "panel"))
             for i, (x, y, w) in enumerate([(-80, 300, 520), (330, 340, 480), (720, 290, 560), (1120, 330, 360)])]
    return rgba(0.56, 0.8, 0.96), rgba(0.32, 0.6, 0.27), [
        obj("Sun", sprite(1010, 120, 96, 96, rgba(1.0, 0.93, 0.55), "panel")), *hills,
        clouds(rgba(1, 1, 1, 0.9))]


def desert_scenery():
    """A hazy sky, a low sun and mesas on the horizon over the dunes' sand."""
    mesas = [obj(f"Mesa{i + 1}", sprite(x, y, w, 220, rgba(0.76, 0.5, 0.36), "panel"))
             for i, (x, y, w) in enumerate([(40, 330, 260), (520, 300, 200), (930, 350, 300)])]
    return rgba(0.74, 0.82, 0.9), rgba(0.89, 0.72, 0.45), [
        obj("Sun", sprite(180, 150, 120, 120, rgba(1.0, 0.96, 0.8), "panel")), *mesas,
        clouds(rgba(1, 0.96, 0.9, 0.55))]


def city_scenery():
    """A night sky, the moon, and a skyline of lit windows over dark asphalt."""
    skyline = []
    for i, h in enumerate([170, 250, 140, 230, 290, 190, 240, 150, 270, 210, 175]):
        x, top = 118 * i + 4, 460 - h
        skyline.append(obj(f"Building{i + 1}", sprite(x, top, 104, h + 120, rgba(0.13, 0.14, 0.26))))
        # A few lit windows, a different set on each building.
        for j in range(3):
            column = (i + j * 2) % 4
            skyline.append(obj(f"Window{i + 1}-{j + 1}", sprite(x + 10 + 23 * column, top + 16 + 34 * j, 14, 12,
                                                               rgba(0.98, 0.85, 0.45))))
    return rgba(0.06, 0.07, 0.15), rgba(0.36, 0.36, 0.4), [
        obj("Moon", sprite(1080, 90, 70, 70, rgba(0.93, 0.93, 0.86), "panel")), *skyline,
        clouds(rgba(0.5, 0.52, 0.62, 0.35))]


# ---------------------------------------------------------------- the races

def ground_text(points):
    return ", ".join(f"{x:g} {y:g}" for x, y in points)


def meadow_ground():
    """Gentle rolling hills."""
    points = [(0, 0), (30, 0)]
    for x in range(40, 521, 10):
        points.append((x, round(2.2 * math.sin((x - 30) / 38) + 1.2 * math.sin((x - 30) / 15), 2)))
    return points


def desert_ground():
    """Dunes: long climbs and steep lee sides."""
    points = [(0, 0), (30, 0)]
    for x in range(38, 641, 8):
        t = (x - 30) / 60
        crest = 5.5 * (1 - math.cos(2 * math.pi * t)) / 2 * (0.7 + 0.3 * math.sin(t * 2.3))
        points.append((x, round(crest + 0.8 * math.sin((x - 30) / 9), 2)))
    return points


def city_ground():
    """A flat street with ramps to jump: up over 8 m, a top long enough that no car's
    belly catches on it, down a steep back, every hundred metres or so."""
    points = [(0, 0), (30, 0)]
    for start, height in ((70, 1.6), (160, 2.2), (250, 1.8), (340, 2.6), (420, 2.0)):
        points += [(start, 0), (start + 8, height), (start + 11, height), (start + 14, 0)]
    points.append((600, 0))
    return points


# name: ground, its friction, finish line (metres), the computer's share of its top speed
RACES = {
    "level1": (meadow_ground, 0.9, 400, 0.75),
    "level2": (desert_ground, 0.7, 520, 0.75),
    "level3": (city_ground, 1.0, 480, 0.75),
}


def race(scene, land):
    ground, friction, finish, pace = RACES[scene]
    return obj("RaceTrack", component("Ground", points=ground_text(ground()), friction=friction),
               component("Race", start=8, finish=finish, countdown=3, resetAfter=2, computerPace=pace),
               # The land's colour; the front end draws the ground in its place instead of a rect.
               sprite(0, 0, SCREEN_W, SCREEN_H, land))


# name: title, track, delayed music, playlist
LEVEL_DESIGN = {
    "level1": ("level1.title", meadow_scenery, "cruise", ["sunrise", "desert", "midnight"]),
    "level2": ("level2.title", desert_scenery, "desert", ["midnight", "sunrise", "cruise"]),
    "level3": ("level3.title", city_scenery, "midnight", ["cruise", "desert", "sunrise"]),
}


def slow_motion():
    x, w, h = 20, 260, TOUCH_TARGET
    y = SCREEN_H - 20 - h
    return obj("SlowMotion", component("SpeedSc", slowBtn="slowBtn", fastBtn="fastBtn"), children=[
        button("slowBtn", x, y, w, h, "level.slow", UI, [binding("SlowMotion", "SpeedSc", "SpeedDown")], 26),
        button("fastBtn", x, y, w, h, "level.normal", rgba(0.08, 0.38, 0.52, 0.9),
               [binding("SlowMotion", "SpeedSc", "SpeedUP")], 26, active=False),
    ])


def navigation(scene):
    """The restart and menu buttons: the plain pair and the pair that shows an ad first."""
    x, w, h = SCREEN_W - 290, 270, TOUCH_TARGET
    restart_y, menu_y = 20, SCREEN_H - 20 - h
    ads = "NimboAds"
    return obj("Navigation", component("NimboAds", adloader="AdUnit", restartBtn="restartBtn", menuBtn="menuBtn",
                                       restartBtnAds="restartBtnAds", menuBtnAds="menuBtnAds"), children=[
        button("restartBtn", x, restart_y, w, h, "level.restart", UI, [binding("restartBtn", "LevelManager", "LevelGit")],
               extra=[level_loader(scene)]),
        # The back button is whichever menu button is live, so that the ad rule holds for it too.
        button("menuBtn", x, menu_y, w, h, "level.menu", UI, [binding("menuBtn", "LevelManager", "LevelGit")],
               extra=[level_loader("m")], keys=["back"]),
        button("restartBtnAds", x, restart_y, w, h, "level.restart_ad", AD_UI,
               [binding("Navigation", ads, "restartWithsAdsMethods")], SMALLEST_TEXT, active=False),
        button("menuBtnAds", x, menu_y, w, h, "level.menu_ad", AD_UI, [binding("Navigation", ads, "menuWithAdsMethod")],
               SMALLEST_TEXT, active=False, keys=["back"]),
    ])


def soundtrack(tune, playlist):
    """The playlist player, on a bar of its own: it wires its widgets itself, so the
    buttons carry no bindings. Its audio player also holds the level's tune, which the
    delayed start plays, so that the MUSIC button governs all the music there is."""
    y, size = 20, TOUCH_TARGET
    mute_w, caption_x, slider_x, slider_w = 120, 338, 470, 200
    fields = {"audioClips": [clip_path(c) for c in playlist], "volumeSlider": "VolumeSlider",
              "muteButton": "MuteButton", "nextButton": "NextButton", "previousButton": "PreviousButton"}
    return obj("Soundtrack", audio(clip_path(tune), volume=0.5), component("SoundtrackManager", **fields),
               sprite(10, 10, slider_x + slider_w, size + 20, HUD, "panel"), children=[
        button("MuteButton", 20, y, mute_w, size, "level.music", WHITE, size=SMALLEST_TEXT, text_color=BLACK,
               extra=[component("Image", color=MUTED_RED)]),
        button("PreviousButton", 30 + mute_w, y, size, size, "<<", UI, active=False),
        button("NextButton", 40 + mute_w + size, y, size, size, ">>", UI, active=False),
        # The slider's whole area takes a thumb; its track runs along the middle,
        # beside its caption.
        obj("VolumeSlider", component("Slider", minValue=0, maxValue=1, value=0.5),
            sprite(slider_x, y, slider_w, size, rgba(0.85, 0.85, 0.9), "panel"),
            label("level.volume", caption_x, y + (size - text_height(SMALLEST_TEXT)) // 2, SMALLEST_TEXT),
            active=False),
    ])


# Each player's pedals on their own side of the screen, under their thumbs: row 1's
# on the left, row 2's on the right, the brake left of the gas as in a car. Large enough to hit
# without looking (on a phone held sideways, about 1.5 cm across).
PEDAL_W, PEDAL_H, PEDAL_GAP, PEDAL_Y = 170, 190, 12, 410
PEDALS = {
    # player: left edge of the pair, the pair's colour, the brake's key, the gas's key
    1: (20, rgba(0.16, 0.34, 0.66, 0.55), "S", "W"),
    2: (SCREEN_W - 20 - 2 * PEDAL_W - PEDAL_GAP, rgba(0.66, 0.2, 0.2, 0.55), "Down", "Up"),
}


def pedals():
    objects = []
    for player, (left, colour, brake_key, gas_key) in PEDALS.items():
        for i, (pedal, key) in enumerate((("brake", brake_key), ("gas", gas_key))):
            x = left + i * (PEDAL_W + PEDAL_GAP)
            objects.append(obj(f"Pedal{player}{pedal.capitalize()}", component("Pedal", player=player, pedal=pedal, key=key),
                               sprite(x, PEDAL_Y, PEDAL_W, PEDAL_H, colour, "panel"),
                               centred_label(f"level.{pedal}", x + PEDAL_W // 2, PEDAL_Y + PEDAL_H // 2 - 16, 26,
                                             backdrop=BADGE)))
    return obj("PedalArea", children=objects)


def level_scene(scene):
    title, scenery, music, playlist = LEVEL_DESIGN[scene]
    sky, land, decor = scenery()
    vehicles = [vehicle_instance(r, n, active=False) for r in ROWS for n in range(1, VEHICLES_PER_ROW + 1)]
    return {"objects": [
        obj("Track", sprite(0, 0, SCREEN_W, SCREEN_H, sky), children=decor),
        race(scene, land),
        obj("Vehicles", children=vehicles),
        obj("RaceManager", component("ManagerGameSC", **vehicle_references())),
        pedals(),
        # At the foot of the screen, between the buttons: the bars at the top are full.
        obj("LevelTitle", sprite(SCREEN_W // 2 - 320, SCREEN_H - 86, 640, 66, HUD, "panel"),
            centred_label(title, SCREEN_W // 2, SCREEN_H - 76, 34)),
        slow_motion(),
        navigation(scene),
        soundtrack(music, playlist),
        obj("AdUnit", component("InterstitialAd")),
        obj("AdsStartup", component("AdsInitializer", _androidGameId=ANDROID_GAME_ID, _iOSGameId=IOS_GAME_ID,
                                    _testMode=True, interstitialAd="AdUnit")),
        obj("Music", component("StartSesSc", muzik="Soundtrack")),
    ]}


# ---------------------------------------------------------------- the folder


def content_files():
    scenes = ["m", *LEVELS]
    files = {"build.json": {"scenes": [{"name": s, "file": f"scenes/{s}.json"} for s in scenes]},
             "scenes/m.json": garage_scene(),
             VEHICLE_PREFABS: vehicle_prefabs(),
             **car_art_files(),
             **strings_files()}
    for scene in LEVELS:
        files[f"scenes/{scene}.json"] = level_scene(scene)
    files.update(clips())
    return files


def main(argv):
    if len(argv) > 2:
        sys.exit(f"usage: {argv[0]} [OUTDIR]")
    folder = pathlib.Path(argv[1]) if len(argv) == 2 else pathlib.Path(__file__).resolve().parent.parent / "content"
    for relative, value in content_files().items():
        write(folder, relative, value)


if __name__ == "__main__":
    main(sys.argv)
