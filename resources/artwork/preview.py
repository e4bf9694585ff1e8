#!/usr/bin/env python3
"""Composes the rendered bitmaps into pictures of the whole editor, to judge the artwork by.

    preview.py --images DIR --out DIR [--rsvg rsvg-convert]

DIR is the output folder of artwork.py. For both themes, at editor widths 571, 750 and 1427, with
one and two gain faders, it lays the bitmaps where the editor puts them, over a stand-in for the
OpenGL meters, and adds what the widgets draw themselves (arcs, pointers, dots, captions, icons)
roughly as they draw it. The pictures go to --out; nothing here is installed.
"""

import argparse
import math
import pathlib
import re
import shutil
import subprocess
import sys

import layout as L
from artwork import HERE, THEMES, load_palette, num, segment_outline

ROOT = HERE.parent.parent
FONT = "Jura"

# Colours the code gives each theme (text, icon, accent, panel), and the fixed ones.
THEME_COLOURS = {
    "Dark": ("#dcdcdc", "#b4b4b4", "#ff6e1e", "#0c0c0c"),
    "Light": ("#505050", "#878582", "#ff7c3b", "#232323"),
}
ICON_TINTS = {"Dark": ("#b4b4b4", "#ff6e1e", "#dcdcdc"), "Light": ("#918f8c", "#ff7c3b", "#727272")}
LIGHT_GREY = "#dcdcdc"
MID_GREY = "#868483"
START, END = 2 * math.pi - 2.3, 2 * math.pi + 2.3


def resolution_for(height):
    for threshold, name in ((600, "VSD"), (725, "SD"), (850, "MD")):
        if height < threshold:
            return name
    return "HD"


class Scene:
    def __init__(self, theme, work):
        self.theme = theme
        self.work = work
        self.layers = []
        self.text_c, self.icon_c, self.accent, self.panel = THEME_COLOURS[theme]

    def add(self, s):
        self.layers.append(s)

    def image(self, path, r, rel=True):
        href = path.relative_to(self.work) if rel else path
        self.add(f'<image x="{num(r.x)}" y="{num(r.y)}" width="{num(r.w)}" height="{num(r.h)}" '
                 f'preserveAspectRatio="none" href="{href}"/>')

    def icon(self, name, colour, r, fit="xMidYMid meet", rotate=0.0):
        source = HERE / "icons" / f"{name}.svg"
        text = source.read_text(encoding="utf-8").replace("#000000", colour)
        target = self.work / "icons" / f"{name}_{colour.strip('#')}.svg"
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text, encoding="utf-8")
        tr = f' transform="rotate({num(rotate)} {num(r.cx)} {num(r.cy)})"' if rotate else ""
        self.add(f'<image x="{num(r.x)}" y="{num(r.y)}" width="{num(r.w)}" height="{num(r.h)}" '
                 f'preserveAspectRatio="{fit}" href="{target.relative_to(self.work)}"{tr}/>')

    def svg_text(self, name, text, r):
        target = self.work / "icons" / f"{name}_{self.theme}.svg"
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text, encoding="utf-8")
        self.add(f'<image x="{num(r.x)}" y="{num(r.y)}" width="{num(r.w)}" height="{num(r.h)}" '
                 f'href="{target.relative_to(self.work)}"/>')

    def text(self, s, cx, cy, size, colour, anchor="middle"):
        # A font's height in the widgets is its ascent plus descent, about 1.2 of the em size.
        size = size / 1.2
        self.add(f'<text x="{num(cx)}" y="{num(cy + size * 0.36)}" font-family="{FONT}" font-weight="bold" '
                 f'font-size="{num(size)}" fill="{colour}" text-anchor="{anchor}">{s}</text>')

    def rect(self, r, fill, extra=""):
        self.add(f'<rect x="{num(r.x)}" y="{num(r.y)}" width="{num(r.w)}" height="{num(r.h)}" fill="{fill}" {extra}/>')


def fonts():
    return [k * L.MAIN_H for k in (0.019, 0.026, 0.032, 0.043, 0.048)]


def arc_path(cx, cy, radius, a0, a1):
    p0 = (cx + radius * math.sin(a0), cy - radius * math.cos(a0))
    p1 = (cx + radius * math.sin(a1), cy - radius * math.cos(a1))
    large = 1 if abs(a1 - a0) > math.pi else 0
    sweep = 1 if a1 > a0 else 0
    return f"M{num(p0[0])} {num(p0[1])} A{num(radius)} {num(radius)} 0 {large} {sweep} {num(p1[0])} {num(p1[1])}"


def draw_knob(sc, imgs, r, value, large, active=True, centre_start=False, caption=None, caption_font=None):
    box = r.w * (0.95 if large else 1.0)
    sc.image(imgs / "Knob.png", L.centred(r.cx, r.cy, box, box))
    arc_box = r.w * (0.625 if large else 0.68)
    thick = arc_box * (0.027 if large else 0.04)
    radius = arc_box / 2 - thick / 2
    sc.add(f'<path d="{arc_path(r.cx, r.cy, radius, START, END)}" stroke="{MID_GREY}" stroke-width="{num(thick)}" fill="none"/>')
    angle = START + value * (END - START)
    a0 = START + (END - START) / 2 if centre_start else START
    if abs(angle - a0) > 1e-3:
        fill = sc.accent if active else sc.icon_c
        sc.add(f'<path d="{arc_path(r.cx, r.cy, radius, min(a0, angle), max(a0, angle))}" stroke="{fill}" '
               f'stroke-width="{num(thick)}" fill="none"/>')
    ps = r.w * (0.031 if large else 0.035)
    d = r.w * (0.238 if large else 0.252)
    px, py = r.cx + d * math.sin(angle), r.cy - d * math.cos(angle)
    sc.rect(L.centred(px, py, ps, ps), sc.accent if active else "#808080")
    if caption:
        sc.text(caption[0], r.cx, r.cy - caption_font[1] * 0.3, caption_font[0], sc.text_c if active else sc.icon_c)
        if len(caption) > 1:
            sc.text(caption[1], r.cx, r.cy + caption_font[0] * 0.55, caption_font[1], sc.text_c if active else sc.icon_c)


def tick_dots(sc, r):
    d = L.TICK_DOT
    for j in range(11):
        a = START + (END - START) / 10 * j
        sc.add(f'<circle cx="{num(r.cx + L.TICK_RING * math.sin(a))}" cy="{num(r.cy - L.TICK_RING * math.cos(a))}" '
               f'r="{num(d / 2)}" fill="{sc.icon_c}"/>')


def compose(theme, width, dual, images, work):
    height_editor = round(width * L.HEIGHT / L.WIDTH)
    res = resolution_for(height_editor)
    imgs = images / res / theme
    sc = Scene(theme, work)
    C = L.controls
    f = fonts()
    text_c, icon_c, accent = sc.text_c, sc.icon_c, sc.accent

    # Stand-in for the OpenGL layer: clear colour, level bars, peak read-outs, correlation.
    sc.rect(L.Rect(0, 0, L.WIDTH, L.HEIGHT), sc.panel)
    for bar, level, hold in zip(L.level_bars, (0.78, 0.7), (0.86, 0.8)):
        fill_h = bar.h * level
        grad = "url(#bargrad)"
        sc.rect(L.Rect(bar.x, bar.bottom - fill_h, bar.w, fill_h), grad)
        sc.rect(L.Rect(bar.x, bar.bottom - bar.h * hold - 4, bar.w, 8.0), accent)
    for box, value in ((C["peakL"], "-4.3"), (C["peakR"], "-5.1")):
        sc.rect(box, "#0c0c0c")
        sc.text(value, box.cx, box.cy, 0.85 * f[2], "#ffb68e")
    corr = C["correlation"]
    bar_w = 0.06 * corr.w
    v = -0.55
    x = corr.w / 2 - (corr.w / 2 - bar_w) * v - bar_w / 2
    sc.rect(L.Rect(corr.x + x, corr.y, bar_w, corr.h), "#ff6e1e")

    # Painted layers.
    sc.image(imgs / "Background.png", L.Rect(0, 0, L.WIDTH, L.HEIGHT))
    sc.image(imgs / "Screens.png", L.Rect(0, L.SCREENS_OFFSET, L.WIDTH, L.HEIGHT))

    # Header.
    hd = L.header
    sc.text("Default preset", hd["presets"].cx, hd["presets"].cy, f[3], LIGHT_GREY)
    sc.icon("icon_arrow", ICON_TINTS[theme][0], hd["previous"].expanded(-0.35 * hd["previous"].w), rotate=180)
    sc.icon("icon_arrow", ICON_TINTS[theme][0], hd["next"].expanded(-0.35 * hd["next"].w))
    t = hd["theme"]
    light = theme == "Light"
    knob_x = t.x + (0.05 if light else 0.48) * t.w
    sc.add(f'<ellipse cx="{num(knob_x + 0.4 * t.h)}" cy="{num(t.cy)}" rx="{num(0.4 * t.h)}" ry="{num(0.4 * t.h)}" fill="#ff6e1e"/>')
    big, small = 0.53 * t.h, 0.4 * t.h
    big_r = L.Rect(t.x + (t.w - big) * 0.18, t.y + (t.h - big) / 2, big, big)
    small_r = L.Rect(t.x + (t.w - small) - (t.w - small) * 0.22, t.y + (t.h - small) / 2, small, small)
    sc.icon("icon_sun", "#dcdcdc" if light else "#b4b4b4", big_r)
    sc.icon("icon_moon", "#b4b4b4" if light else "#dcdcdc", small_r)
    for key, lit, icon in (("settings", False, "icon_settings"), ("bypass", True, "icon_power")):
        r = hd[key]
        sc.image(imgs / ("Btn_Round_On.png" if lit else "Btn_Round_Off.png"), r)
        sc.icon(icon, ICON_TINTS[theme][1] if lit else ICON_TINTS[theme][0], r.expanded(-0.35 * r.w))
    logo = hd["logo"].expanded(-3)
    sc.icon("tolvane_logo_black", "#dcdcdc" if theme == "Dark" else "#505050", logo)

    # Phase column.
    sc.image(imgs / "Btn_Phase_L_On.png", C["phaseL"])
    sc.image(imgs / "Btn_Phase_R_Off.png", C["phaseR"])
    for key, on, dx in (("phaseL", True, 0.04), ("phaseR", False, -0.04)):
        r = C[key]
        sc.text("ø" + key[-1], r.cx + dx * r.w, r.cy - 0.02 * r.h, f[3], accent if on else icon_c)
    r = C["phaseLink"]
    sc.image(imgs / "Btn_Round_Off.png", r)
    sc.icon("icon_link", icon_c, r.expanded(-0.33 * r.w))
    r = C["stereoMode"]
    sc.text("Stereo", r.x + 0.15 * r.w + (0.7 * r.w - 0.25 * r.h) / 2 - 6, r.cy, f[3], LIGHT_GREY)
    arrow = L.Rect(r.right - 0.15 * r.w - 0.25 * r.h, r.y + 0.375 * r.h, 0.25 * r.h, 0.25 * r.h)
    sc.icon("icon_arrow", accent, arrow, rotate=90)
    for key, value, on in (("phaseShift", 0.3, True), ("highpass", 0.22, False)):
        tick_dots(sc, C[key])
        caption = ("80", "Hz") if key == "highpass" else None
        draw_knob(sc, imgs, C[key], value, True, on, caption=caption, caption_font=(f[4], f[2]))
    for power, button, caption, on in (("phaseShiftPower", "phaseShiftButton", "Phase", True),
                                       ("highpassPower", "highpassButton", "Highpass", False)):
        sc.icon("icon_power", accent if on else icon_c, C[power])
        sc.text(caption, C[button].cx, C[button].cy, f[3], text_c if on else icon_c)
    s = C["slope"]
    sc.icon("icon_highpass", icon_c, L.Rect(s.x, s.y, 0.9 * s.w, s.h), fit="xMinYMid meet")
    sc.text("12", s.right, s.bottom - f[2] * 0.35, f[2], icon_c, anchor="end")

    # Middle column.
    r = C["timingLink"]
    sc.image(imgs / "Btn_Round_On.png", r)
    sc.icon("icon_link", accent, r.expanded(-0.33 * r.w))
    sc.text("Samples", C["timingType"].cx, C["timingType"].cy, f[2], text_c)
    sc.add(f'<line x1="{num(0.4675 * L.W)}" y1="{num(L.HEADER + 0.1 * L.H)}" x2="{num(0.5325 * L.W)}" '
           f'y2="{num(L.HEADER + 0.1 * L.H)}" stroke="{icon_c}" stroke-width="{num(0.002 * L.W)}"/>')
    for key, side in (("delayL", "L"), ("delayR", "R")):
        draw_knob(sc, imgs, C[key], 0.18, False, True)
        sc.text(side, C[key].cx, C[key].cy, f[4], text_c)
    sc.text("480", C["delayLabelL"].cx, C["delayLabelL"].cy, f[2], text_c)
    sc.icon("icon_power", accent, C["timingPower"])
    sc.text("Delay", C["timingButton"].cx, C["timingButton"].cy, f[3], text_c)
    if dual:
        for key, value in (("mid", 0.5), ("side", 0.62)):
            draw_knob(sc, imgs, C[key], value, False, True)
        sc.text("M", C["midLabel"].cx, C["midLabel"].cy, f[3], text_c)
        sc.text("S", C["sideLabel"].cx, C["sideLabel"].cy, f[3], text_c)
    else:
        tick_dots(sc, C["width"])
        draw_knob(sc, imgs, C["width"], 0.5, True, True)
    sc.icon("icon_power", accent, C["widthPower"])
    sc.text("Width", C["widthButton"].cx, C["widthButton"].cy, f[3], text_c)
    sc.text("x2", C["widthMode"].cx, C["widthMode"].cy, f[3], accent if dual else icon_c)
    mono_on = False
    sc.image(imgs / ("Btn_Mono_On.png" if mono_on else "Btn_Mono_Off.png"), C["mono"])
    sc.text("Mono", C["mono"].cx, C["mono"].cy, f[3], accent if mono_on else icon_c)
    b = C["bassMono"]
    clip_id = f"bassclip"
    segments, radius = segment_outline(b)
    rects = "".join(f'<rect x="{num(p.x)}" y="{num(p.y)}" width="{num(p.w)}" height="{num(p.h)}" rx="{num(radius)}"/>'
                    for p in segments)
    sc.add(f'<clipPath id="{clip_id}">{rects}</clipPath>')
    sc.add(f'<rect x="{num(b.x)}" y="{num(b.y)}" width="{num(b.w * 0.42)}" height="{num(b.h)}" fill="{accent}" '
           f'clip-path="url(#{clip_id})"/>')
    sc.text("120 Hz", b.cx, b.cy, f[2], LIGHT_GREY)
    sc.icon("icon_power", accent, C["bassMonoPower"])
    sc.text("Bassmono", C["bassMonoButton"].cx, C["bassMonoButton"].cy, f[3], text_c)
    sc.icon("icon_headphones", icon_c, C["bassMonoListen"])

    # Right column.
    if dual:
        for key, value, label in (("dualPanL", 0.3, "dualPanLLabel"), ("dualPanR", 0.72, "dualPanRLabel")):
            draw_knob(sc, imgs, C[key], value, False, True, centre_start=True, caption=("L40" if value < 0.5 else "R44", "%"),
                      caption_font=(f[2], f[0]))
        sc.text("L", C["dualPanLLabel"].cx, C["dualPanLLabel"].cy, f[3], text_c)
        sc.text("R", C["dualPanRLabel"].cx, C["dualPanRLabel"].cy, f[3], text_c)
    else:
        draw_knob(sc, imgs, C["pan"], 0.5, False, True, centre_start=True, caption=("C", ""), caption_font=(f[2], f[0]))
    sc.text("Pan", C["panLabel"].cx, C["panLabel"].cy, f[3], text_c)
    sc.text("x2", C["panMode"].cx, C["panMode"].cy, f[3], accent if dual else icon_c)
    sc.image(imgs / "Clip_LED.png", C["clipR"])

    g = L.gain
    so = L.screens_output
    sc.image(imgs / "Screens_Output.png", so)
    r_thumb = L.THUMB_RADIUS
    for v in (-60, -48, -36, -24, -12, 0):
        y = g.bottom - r_thumb - (v + 60) / 60 * (g.h - 2 * r_thumb)
        sc.text(str(v), g.x + 0.1 * g.w, y, f[1], icon_c, anchor="end")
        sc.text(str(v), g.right - 0.1 * g.w, y, f[1], icon_c, anchor="start")
    gain_pos = 0.72
    if dual:
        for cx_frac, pos in ((0.38, 0.7), (0.62, 0.64)):
            m = 0.5 * 0.57 * g.w
            u = m * L.GAIN_CAP_ASPECT
            top, height = g.y + 0.015 * g.h, 0.97 * g.h
            rr = u / 2
            y = top + rr + (1 - pos) * (height - 2 * rr)
            sc.image(imgs / "Fader_Gain.png", L.centred(g.x + cx_frac * g.w, y, m, u))
    else:
        y = g.y + r_thumb + (1 - gain_pos) * (g.h - 2 * r_thumb)
        bar_w = 0.03 * L.GAIN_FADER_W
        sc.rect(L.Rect(g.cx - bar_w / 2, y, bar_w, g.bottom - r_thumb - y), accent)
        sc.image(imgs / "Fader_Gain.png", L.centred(g.cx, y, L.GAIN_CAP_W, L.GAIN_CAP_H))
    sc.text("Gain", C["gainLabel"].cx, C["gainLabel"].cy, f[3], text_c)
    sc.text("x2", C["gainMode"].cx, C["gainMode"].cy, f[3], accent if dual else icon_c)
    sc.text("-1", C["correlationMinus"].cx, C["correlationMinus"].cy, f[1], icon_c)
    sc.text("+1", C["correlationPlus"].cx, C["correlationPlus"].cy, f[1], icon_c)

    # Foot.
    common = (ROOT / "BrenvoModules/presets/common/CommonIcons.cpp").read_text(encoding="utf-8")
    for key, var, colour in (("makerLogo", "makerLogo", "#ffffff"), ("partnerLogo", "partnerLogo", "#eaedef")):
        m = re.search(var + r' =\s*R"svg\((.*?)\)svg"', common, re.S)
        if m:
            text = m.group(1)
            if theme == "Light":
                text = text.replace(colour, "#505050")
            sc.svg_text(key, text, C[key])
    sc.text("Trim", C["trimLabel"].cx, C["trimLabel"].cy, f[3], text_c)
    t = L.trim_track
    pos = 0.8
    x = t.x + pos * t.w
    sc.rect(L.Rect(t.x, t.y - 0.03 * C["trim"].h, x - t.x, 0.06 * C["trim"].h), accent)
    sc.image(imgs / "Fader_Trim.png", L.centred(x, t.y, L.TRIM_CAP_W, L.TRIM_CAP_H))
    sc.text("80 %", C["trimValue"].cx, C["trimValue"].cy, f[2], text_c)
    sc.text("MS mode :", C["midSideLabel"].cx, C["midSideLabel"].cy, f[1], LIGHT_GREY)
    sc.text("None", C["midSideBox"].x + 0.15 * C["midSideBox"].w, C["midSideBox"].cy, f[1], LIGHT_GREY, anchor="start")

    defs = ('<defs><linearGradient id="bargrad" x1="0" y1="1" x2="0" y2="0">'
            f'<stop offset="0" stop-color="{accent}"/><stop offset="1" stop-color="{accent}"/></linearGradient></defs>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height_editor}" '
            f'viewBox="0 0 {num(L.WIDTH)} {num(L.HEIGHT)}" preserveAspectRatio="none">{defs}{"".join(sc.layers)}</svg>')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--images", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--rsvg", default="rsvg-convert")
    args = parser.parse_args()

    # rsvg-convert reads images only from below the folder of the document, so the pictures are
    # composed inside a copy of the rendered set.
    work = args.out / "work"
    if work.exists():
        shutil.rmtree(work)
    shutil.copytree(args.images, work / "images", ignore=shutil.ignore_patterns("svg"))
    status = 0
    for theme in THEMES:
        for width in (571, 750, 1427):
            for dual in (False, True):
                name = f"{theme}_{width}_{'dual' if dual else 'single'}"
                document = work / f"{name}.svg"
                document.write_text(compose(theme, width, dual, work / "images", work), encoding="utf-8")
                result = subprocess.run([args.rsvg, "-o", str(args.out / f"{name}.png"), str(document)],
                                        capture_output=True, text=True)
                if result.returncode != 0:
                    print(f"preview: {name}: {result.stderr.strip()}", file=sys.stderr)
                    status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
