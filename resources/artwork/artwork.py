#!/usr/bin/env python3
"""Draws the editor's bitmaps as SVG, one palette per theme, and renders them with rsvg-convert.

    artwork.py --out DIR --work DIR [--rsvg rsvg-convert] [--jobs N]
    artwork.py --list

writes OUT/<resolution>/<theme>/<name>.png for the four resolutions and both themes, and the SVG
it drew each from under WORK; --list prints the relative paths of the PNG files. The geometry
comes from layout.py, the colours from palettes/<theme>.json. Only the standard library is used.
"""

import argparse
import concurrent.futures
import json
import math
import os
import pathlib
import subprocess
import sys

import layout as L

HERE = pathlib.Path(__file__).resolve().parent
THEMES = ("Dark", "Light")


def num(v):
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


class Svg:
    """One SVG document: a view box, shared definitions and a body."""

    def __init__(self, pal, view):
        self.pal = pal
        self.view = view
        self.defs = []
        self.body = []
        self.count = 0

    def uid(self, prefix):
        self.count += 1
        return f"{prefix}{self.count}"

    def c(self, key):
        return self.pal[key]

    def o(self, key):
        return self.pal[key + "Opacity"]

    def add(self, text):
        self.body.append(text)

    # Paints -----------------------------------------------------------------------------------
    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=None):
        gid = self.uid("g")
        units = ""
        if user is not None:
            units = ' gradientUnits="userSpaceOnUse"'
            x1, y1, x2, y2 = user
        s = "".join(f'<stop offset="{num(o)}" stop-color="{c}" stop-opacity="{num(a)}"/>' for o, c, a in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" '
                         f'y2="{num(y2)}"{units}>{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("r")
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        s = "".join(f'<stop offset="{num(o)}" stop-color="{c}" stop-opacity="{num(a)}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" '
                         f'fx="{num(fx)}" fy="{num(fy)}">{s}</radialGradient>')
        return f"url(#{gid})"

    def vertical(self, top, bottom, top_alpha=1.0, bottom_alpha=1.0):
        return self.linear([(0, top, top_alpha), (1, bottom, bottom_alpha)])

    # Filters ----------------------------------------------------------------------------------
    def blur(self, std):
        fid = self.uid("f")
        self.defs.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                         f'<feGaussianBlur stdDeviation="{num(std)}"/></filter>')
        return f"url(#{fid})"

    def inner_shadow(self, dy, std, colour, opacity):
        """Shade cast inside a shape by its upper edge: what a recess looks like in light from above."""
        fid = self.uid("f")
        self.defs.append(
            f'<filter id="{fid}" x="-20%" y="-20%" width="140%" height="140%">'
            f'<feFlood flood-color="{colour}" flood-opacity="{num(opacity)}" result="c"/>'
            f'<feComposite in="c" in2="SourceAlpha" operator="out" result="inv"/>'
            f'<feGaussianBlur in="inv" stdDeviation="{num(std)}" result="b"/>'
            f'<feOffset in="b" dy="{num(dy)}" result="o"/>'
            f'<feComposite in="o" in2="SourceAlpha" operator="in" result="s"/>'
            f'<feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="s"/></feMerge></filter>')
        return f"url(#{fid})"

    def mask_windows(self, windows):
        mid = self.uid("m")
        vx, vy, vw, vh = self.view
        holes = "".join(f'<rect x="{num(r.x)}" y="{num(r.y)}" width="{num(r.w)}" height="{num(r.h)}" fill="#000"/>'
                        for r in windows)
        self.defs.append(f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="{num(vx - 10)}" y="{num(vy - 10)}" '
                         f'width="{num(vw + 20)}" height="{num(vh + 20)}">'
                         f'<rect x="{num(vx - 10)}" y="{num(vy - 10)}" width="{num(vw + 20)}" height="{num(vh + 20)}" '
                         f'fill="#fff"/>{holes}</mask>')
        return f"url(#{mid})"

    def text(self, px_w, px_h):
        vx, vy, vw, vh = self.view
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{px_w}" height="{px_h}" '
                f'viewBox="{num(vx)} {num(vy)} {num(vw)} {num(vh)}" preserveAspectRatio="none">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>\n')


# Shapes -------------------------------------------------------------------------------------------
def rect(r, fill, rx=0.0, extra=""):
    return (f'<rect x="{num(r.x)}" y="{num(r.y)}" width="{num(r.w)}" height="{num(r.h)}" rx="{num(rx)}" '
            f'fill="{fill}" {extra}/>')


def circle(cx, cy, radius, fill, extra=""):
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(radius)}" fill="{fill}" {extra}/>'


def ring(cx, cy, r_out, r_in, fill, extra=""):
    def arcs(radius):
        return (f"M{num(cx - radius)} {num(cy)} A{num(radius)} {num(radius)} 0 1 1 {num(cx + radius)} {num(cy)} "
                f"A{num(radius)} {num(radius)} 0 1 1 {num(cx - radius)} {num(cy)} Z ")
    return f'<path fill-rule="evenodd" d="{arcs(r_out)}{arcs(r_in)}" fill="{fill}" {extra}/>'


def line(x1, y1, x2, y2, colour, width, opacity=1.0, cap="butt"):
    return (f'<line x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}" stroke="{colour}" '
            f'stroke-width="{num(width)}" stroke-opacity="{num(opacity)}" stroke-linecap="{cap}"/>')


# Elements shared by several bitmaps ---------------------------------------------------------------
def recessed_screen(svg, r, radius, fill=None):
    """A dark screen set into the panel: a lit lower lip, a shaded upper edge and a flat glass."""
    fill = fill or svg.c("screen")
    lip = r.expanded(1.5)
    svg.add(rect(lip.moved(0, 0.8), svg.c("screenRim"), radius + 1.5, f'fill-opacity="{num(svg.o("screenRim"))}"'))
    svg.add(rect(lip.moved(0, -0.6), svg.c("edgeShadow"), radius + 1.5,
                 f'fill-opacity="{num(min(1.0, svg.o("edgeShadow") * 1.2))}"'))
    svg.add(rect(r, fill, radius, f'filter="{svg.inner_shadow(2.2, 2.4, svg.c("screenShade"), svg.o("screenShade"))}"'))


def soft_shadow(svg, shape, std, dy, opacity=None):
    opacity = svg.o("shadow") if opacity is None else opacity
    svg.add(f'<g transform="translate(0 {num(dy)})" filter="{svg.blur(std)}" opacity="{num(opacity)}">'
            f'{shape(svg.c("shadow"))}</g>')


def groove(svg, x1, y1, x2, y2):
    """A fine cut in the panel: a shadowed edge and, beside it, a lit one."""
    vertical = abs(x1 - x2) < abs(y1 - y2)
    dx, dy = (1.2, 0) if vertical else (0, 1.2)
    svg.add(line(x1, y1, x2, y2, svg.c("edgeShadow"), 1.2, svg.o("edgeShadow"), "round"))
    svg.add(line(x1 + dx, y1 + dy, x2 + dx, y2 + dy, svg.c("edgeLight"), 1.0, svg.o("edgeLight"), "round"))


# Background ---------------------------------------------------------------------------------------
def background(pal):
    svg = Svg(pal, (0, 0, L.WIDTH, L.HEIGHT))
    content = []
    add = content.append
    whole = L.Rect(0, 0, L.WIDTH, L.HEIGHT)
    add(rect(whole, svg.vertical(pal["panelTop"], pal["panelBottom"])))

    # Header and foot: their own bars, the header lit from above, the foot in the panel's shade.
    header = L.Rect(0, 0, L.WIDTH, L.HEADER)
    foot = L.Rect(0, L.FOOT_TOP, L.WIDTH, L.HEIGHT - L.FOOT_TOP)
    add(rect(header, svg.vertical(pal["barTop"], pal["barBottom"])))
    add(rect(foot, svg.vertical(pal["barBottom"], pal["barTop"])))
    add(rect(L.Rect(0, L.HEADER, L.WIDTH, 14),
             svg.vertical("#000000", "#000000", pal["headerShadowOpacity"], 0.0)))
    add(line(0, L.HEADER + 0.6, L.WIDTH, L.HEADER + 0.6, pal["edgeShadow"], 1.4, pal["edgeShadowOpacity"]))
    add(line(0, L.HEADER + 1.9, L.WIDTH, L.HEADER + 1.9, pal["edgeLight"], 1.0, pal["edgeLightOpacity"]))
    add(line(0, L.FOOT_TOP - 0.6, L.WIDTH, L.FOOT_TOP - 0.6, pal["edgeShadow"], 1.4, pal["edgeShadowOpacity"]))
    add(line(0, L.FOOT_TOP + 0.7, L.WIDTH, L.FOOT_TOP + 0.7, pal["edgeLight"], 1.0, pal["edgeLightOpacity"]))

    svg.body = content
    # Fine grooves between the three columns, and across the two left columns between sections.
    top, bottom = L.HEADER + 16, L.FOOT_TOP - 16
    for x in L.COLUMN_GROOVES:
        groove(svg, x, top, x, bottom)
    spans = ((18, L.COLUMN_GROOVES[0] - 18), (L.COLUMN_GROOVES[0] + 18, L.COLUMN_GROOVES[1] - 18))
    for y in L.ROW_GROOVES:
        for x1, x2 in spans:
            groove(svg, x1, y, x2, y)

    # The trim fader's track, with quarter marks above it.
    t = L.trim_track
    track = L.Rect(t.x - 4, t.y - 4.5, t.w + 8, 9)
    recessed_screen(svg, track, 4.5)
    for i in range(5):
        x = t.x + t.w * i / 4
        svg.add(line(x, t.y - 15, x, t.y - 9, pal["screenMark"] if pal["name"] == "Dark" else pal["edgeShadow"],
                     1.4, 1.0 if pal["name"] == "Dark" else 0.6))

    # A faint fall-off towards the edges keeps the eye on the controls.
    svg.add(rect(whole, svg.radial([(0, "#000000", 0), (0.75, "#000000", 0), (1, "#000000", pal["vignetteOpacity"])],
                                    r=0.75)))

    svg.body = [f'<g mask="{svg.mask_windows(L.windows)}">{"".join(svg.body)}</g>']
    return svg


# Screens ------------------------------------------------------------------------------------------
def segment_outline(r, count=30, gap_ratio=0.32):
    """The bass-mono bar: a capsule of upright segments; also the clip shape of the bar itself."""
    pitch = r.w / (count - gap_ratio)
    seg = pitch * (1 - gap_ratio)
    radius = r.h / 2
    segments = []
    for i in range(count):
        x0 = r.x + i * pitch
        mid = x0 + seg / 2 - r.x
        # Height of the capsule at this segment's middle.
        d = min(mid, r.w - mid)
        h = r.h if d >= radius else 2 * math.sqrt(max(0.0, radius * radius - (radius - d) ** 2))
        h = max(h, r.h * 0.34)
        segments.append(L.Rect(x0, r.cy - h / 2, seg, h))
    return segments, min(seg / 2, 1.6)


def meter_screen(svg):
    """The metering column: clip lamps, peak read-outs, the two level bars and the gain slot."""
    pal = svg.pal
    s = L.screens["meter"]
    recessed_screen(svg, s, 10)

    # The gain fader's slot, in the gap between the bars, over the thumb's travel.
    bars = L.level_bars
    slot_x = L.gain.cx
    slot = L.Rect(slot_x - 5, L.meter.y - 2, 10, L.meter.h + 4)
    svg.add(rect(slot.moved(0, 0.8), pal["screenRim"], 5, f'fill-opacity="{num(pal["screenRimOpacity"] * 0.6)}"'))
    svg.add(rect(slot, "#000000", 5))

    # Bezels round the windows the meter shows through.
    for w in bars + (L.controls["peakL"], L.controls["peakR"]):
        svg.add(rect(w.expanded(2.5), "none", 3,
                     f'stroke="{pal["screenMark"]}" stroke-width="1.2" stroke-opacity="0.9"'))
    for w in (L.controls["peakL"], L.controls["peakR"]):
        svg.add(rect(w, pal["peakBox"]))

    # Scale marks beside the bars, every 6 dB, longer every 12 dB, where the labels are.
    for i in range(11):
        v = -60 + 6 * i
        y = L.meter.bottom - (v + 60) / 60 * L.meter.h
        major = i % 2 == 0
        length = 7 if major else 4
        for x0, direction in ((bars[0].x - 4, -1), (bars[1].right + 4, 1), (bars[0].right + 4, 1), (bars[1].x - 4, -1)):
            svg.add(line(x0, y, x0 + direction * length, y, pal["screenMark"], 1.3 if major else 1.0, 1.0))

    # Unlit clip lamps; the lit ones are the Clip_LED bitmap, drawn over them while a channel clips.
    for name in ("clipL", "clipR"):
        c = L.controls[name]
        lamp = L.centred(c.cx, c.cy, 62, 14)
        svg.add(rect(lamp.expanded(1.5), pal["screenMark"], 8.5, 'fill-opacity="0.6"'))
        svg.add(rect(lamp, svg.vertical(pal["clipOff"], "#000000", 1, 1), 7))


def bass_mono_screen(svg):
    pal = svg.pal
    s = L.screens["bassMono"]
    recessed_screen(svg, s, s.h / 2)
    segments, radius = segment_outline(L.controls["bassMono"])
    for p in segments:
        svg.add(rect(p, pal["segmentOff"], radius))


def correlation_screen(svg):
    pal = svg.pal
    s = L.screens["correlation"]
    recessed_screen(svg, s, 7)
    c = L.controls["correlation"]
    for i in range(5):
        x = c.x + c.w * i / 4
        length = 2.6 if i in (0, 2, 4) else 1.6
        svg.add(line(x, c.y - 1.2, x, c.y - 1.2 - length, pal["screenMark"], 1.3))
        svg.add(line(x, c.bottom + 1.2, x, c.bottom + 1.2 + length, pal["screenMark"], 1.3))


def screens(pal):
    svg = Svg(pal, (0, 0, L.WIDTH, L.HEIGHT))
    for key in ("presets", "stereoMode", "midSide"):
        r = L.screens[key]
        recessed_screen(svg, r, 8 if key == "presets" else 7)
    t = L.screens["theme"]
    recessed_screen(svg, t, t.h / 2)
    bass_mono_screen(svg)
    meter_screen(svg)
    correlation_screen(svg)
    # The layer is drawn 0.004 x the height below the top; draw it that much higher.
    svg.body = [f'<g transform="translate(0 {num(-L.SCREENS_OFFSET)})" mask="{svg.mask_windows(L.windows)}">'
                f'{"".join(svg.body)}</g>']
    return svg


def crop_of(pal, area, draw):
    """One screen drawn alone, in a view box that is exactly the given area of the editor."""
    svg = Svg(pal, (area.x, area.y, area.w, area.h))
    draw(svg)
    svg.body = [f'<g mask="{svg.mask_windows(L.windows)}">{"".join(svg.body)}</g>']
    return svg


# Knob ---------------------------------------------------------------------------------------------
def knob(pal):
    d = L.KNOB_IMAGE
    svg = Svg(pal, (0, 0, d, d))
    c, R = d / 2, d / 2
    # Proportions of the image's half size. The rotary drawing puts the value arc at 0.64 to 0.65
    # and the pointer dot at 0.50 of it, for the large and the small knobs alike; the section's
    # ring of dots lies at 0.80 of a large knob, so the knob stays inside 0.76.
    skirt, channel_out, channel_in = 0.755 * R, 0.700 * R, 0.598 * R

    soft_shadow(svg, lambda col: circle(c, c, skirt * 0.98, col), 0.028 * R, 0.04 * R)
    soft_shadow(svg, lambda col: circle(c, c, skirt * 1.005, col), 0.008 * R, 0.006 * R, min(1.0, pal["shadowOpacity"] * 1.4))
    svg.add(circle(c, c, skirt, svg.vertical(pal["knobSkirtTop"], pal["knobSkirtBottom"])))
    # Fine knurling round the skirt, lit from above.
    ridges = []
    for i in range(90):
        a = 2 * math.pi * i / 90
        x1, y1 = c + channel_out * 1.03 * math.sin(a), c - channel_out * 1.03 * math.cos(a)
        x2, y2 = c + skirt * 0.985 * math.sin(a), c - skirt * 0.985 * math.cos(a)
        ridges.append(f"M{num(x1)} {num(y1)} L{num(x2)} {num(y2)}")
    svg.add(f'<path d="{" ".join(ridges)}" stroke="{pal["knobKnurl"]}" stroke-width="{num(0.012 * R)}" '
            f'stroke-opacity="{num(pal["knobKnurlOpacity"])}" fill="none"/>')
    # A bright edge on top of the skirt fading out towards the bottom.
    svg.add(ring(c, c, skirt, skirt - 0.018 * R,
                 svg.vertical(pal["knobRim"], pal["knobRim"], pal["knobRimOpacity"], 0.0)))
    # The channel the value arc lights up, and the face inside it.
    svg.add(ring(c, c, channel_out, channel_in, pal["knobChannel"],
                 f'filter="{svg.inner_shadow(0.012 * R, 0.012 * R, "#000000", 0.8)}"'))
    svg.add(ring(c, c, channel_out + 0.012 * R, channel_out,
                 svg.vertical(pal["knobSkirtBottom"], pal["knobRim"], 0.9, pal["knobRimOpacity"])))
    svg.add(circle(c, c, channel_in, svg.vertical(pal["knobFaceTop"], pal["knobFaceBottom"])))
    svg.add(ring(c, c, channel_in, channel_in - 0.014 * R,
                 svg.vertical(pal["knobRim"], pal["knobRim"], pal["knobRimOpacity"] * 0.8, 0.0)))
    svg.add(circle(c, c, channel_in * 0.97,
                   svg.radial([(0, pal["knobFaceSheen"], pal["knobFaceSheenOpacity"]),
                               (1, pal["knobFaceSheen"], 0)], cx=0.5, cy=0.25, r=0.75)))
    return svg


# Buttons ------------------------------------------------------------------------------------------
def button_body(svg, body, radius, lit, led):
    """A raised key: soft shadow, bevelled top, a lamp strip that lights in the accent colour."""
    pal = svg.pal
    soft_shadow(svg, lambda col: rect(body, col, radius), 2.2, 2.2)
    svg.add(rect(body.expanded(0.8), pal["buttonEdge"], radius + 0.8))
    svg.add(rect(body, svg.vertical(pal["buttonTop"], pal["buttonBottom"]), radius))
    svg.add(rect(body.expanded(-1.2), "none", radius - 1.2,
                 f'stroke="{svg.vertical(pal["buttonRim"], pal["buttonRim"], pal["buttonRimOpacity"], 0.0)}" '
                 'stroke-width="1.4"'))
    svg.add(rect(led.expanded(1.2), pal["ledOffRing"], led.h / 2 + 1.2))
    if lit:
        svg.add(f'<g filter="{svg.blur(3.2)}" opacity="{num(pal["glowOpacity"])}">'
                f'{rect(led.expanded(2.5), pal["accent"], led.h / 2 + 2.5)}</g>')
        svg.add(rect(led, svg.vertical(pal["accentHot"], pal["accent"]), led.h / 2))
    else:
        svg.add(rect(led, pal["ledOff"], led.h / 2))


def key_button(pal, size, body_cx, body_w, body_h, lit):
    w, h = size
    svg = Svg(pal, (0, 0, w, h))
    body = L.centred(body_cx, h / 2, body_w, body_h)
    led = L.centred(body_cx, body.bottom - 11.5, min(52, body_w * 0.42), 6)
    button_body(svg, body, 12, lit, led)
    return svg


def phase_button(pal, side, lit):
    w, h = L.bitmap_sizes["Btn_Phase_L_Off"]
    # The caption is drawn 0.04 of the width towards the link button between the two.
    cx = w / 2 + (0.04 * w if side == "L" else -0.04 * w)
    return key_button(pal, (w, h), cx, 118, 100, lit)


def mono_button(pal, lit):
    w, h = L.bitmap_sizes["Btn_Mono_Off"]
    return key_button(pal, (w, h), w / 2, 170, 98, lit)


def round_button(pal, lit):
    d = L.ROUND_BUTTON
    svg = Svg(pal, (0, 0, d, d))
    c = d / 2
    body = 0.32 * d
    soft_shadow(svg, lambda col: circle(c, c, body, col), 1.8, 1.8)
    svg.add(circle(c, c, body + 0.7, pal["buttonEdge"]))
    svg.add(circle(c, c, body, svg.vertical(pal["buttonTop"], pal["buttonBottom"])))
    svg.add(ring(c, c, body, body - 1.3, svg.vertical(pal["buttonRim"], pal["buttonRim"], pal["buttonRimOpacity"], 0)))
    lamp_out, lamp_in = 0.84 * body, 0.74 * body
    svg.add(ring(c, c, lamp_out + 1, lamp_in - 1, pal["ledOffRing"]))
    if lit:
        svg.add(f'<g filter="{svg.blur(2.4)}" opacity="{num(pal["glowOpacity"])}">'
                f'{ring(c, c, lamp_out + 2.5, lamp_in - 2.5, pal["accent"])}</g>')
        svg.add(ring(c, c, lamp_out, lamp_in, svg.vertical(pal["accentHot"], pal["accent"])))
    else:
        svg.add(ring(c, c, lamp_out, lamp_in, pal["ledOff"]))
    face = lamp_in - 1
    svg.add(circle(c, c, face, svg.vertical(pal["buttonTop"], pal["buttonBottom"])))
    svg.add(ring(c, c, face, face - 1.0, svg.vertical(pal["buttonRim"], pal["buttonRim"], pal["buttonRimOpacity"], 0)))
    return svg


def clip_led(pal):
    w, h = L.bitmap_sizes["Clip_LED"]
    svg = Svg(pal, (0, 0, w, h))
    lamp = L.centred(w / 2, h / 2, 62, 14)
    svg.add(f'<g filter="{svg.blur(3.5)}" opacity="0.7">{rect(lamp.expanded(3), pal["clip"], 10)}</g>')
    svg.add(rect(lamp, svg.vertical(pal["clipHot"], pal["clip"]), 7))
    svg.add(rect(L.Rect(lamp.x + 6, lamp.y + 2, lamp.w - 12, 3.5), "#ffffff", 1.75, 'fill-opacity="0.45"'))
    return svg


# Fader caps ---------------------------------------------------------------------------------------
def gain_cap(pal):
    w, h = L.bitmap_sizes["Fader_Gain"]
    svg = Svg(pal, (0, 0, w, h))
    body = L.centred(w / 2, h / 2, 0.6 * w, h - 8)
    # Thin wings out over the bars mark the gain against the meter's scale; the middle of the cap
    # stays plain, since the fader writes its value there.
    for x1, x2 in ((1, body.x - 1), (body.right + 1, w - 1)):
        svg.add(line(x1, h / 2, x2, h / 2, pal["capLine"], 1.6, 0.6))
    soft_shadow(svg, lambda col: rect(body, col, 5), 2.0, 2.5)
    svg.add(rect(body.expanded(0.7), pal["buttonEdge"], 5.7))
    svg.add(rect(body, svg.vertical(pal["capTop"], pal["capBottom"]), 5))
    for y in (body.y + 4.5, body.bottom - 6):
        svg.add(line(body.x + 8, y, body.right - 8, y, pal["capGrip"], 1.4, pal["capGripOpacity"]))
        svg.add(line(body.x + 8, y + 1.3, body.right - 8, y + 1.3, pal["buttonRim"], 1.0, pal["buttonRimOpacity"] * 0.5))
    for x in (body.x + 2.2, body.right - 2.2):
        svg.add(line(x, h / 2 - 6, x, h / 2 + 6, pal["capLine"], 2.0, 0.9, "round"))
    svg.add(rect(body.expanded(-1), "none", 4,
                 f'stroke="{svg.vertical(pal["buttonRim"], pal["buttonRim"], pal["buttonRimOpacity"], 0)}" stroke-width="1.2"'))
    return svg


def trim_cap(pal):
    w, h = L.bitmap_sizes["Fader_Trim"]
    svg = Svg(pal, (0, 0, w, h))
    body = L.centred(w / 2, h / 2, 0.72 * w, 0.7 * h)
    soft_shadow(svg, lambda col: rect(body, col, 5), 1.8, 2.2)
    svg.add(rect(body.expanded(0.7), pal["buttonEdge"], 5.7))
    svg.add(rect(body, svg.vertical(pal["capTop"], pal["capBottom"]), 5))
    svg.add(line(w / 2, body.y + 4, w / 2, body.bottom - 4, pal["capLine"], 2.2))
    svg.add(rect(body.expanded(-1), "none", 4,
                 f'stroke="{svg.vertical(pal["buttonRim"], pal["buttonRim"], pal["buttonRimOpacity"], 0)}" stroke-width="1.2"'))
    return svg


# The set ------------------------------------------------------------------------------------------
def drawings(pal):
    meter_area = L.screens["meter"]
    bass_area = L.screens["bassMono"]
    return {
        "Background": background(pal),
        "Screens": screens(pal),
        "Screens_Output": crop_of(pal, L.screens_output, meter_screen),
        "Btn_Round_Off": round_button(pal, False),
        "Btn_Round_On": round_button(pal, True),
        "Btn_Phase_L_Off": phase_button(pal, "L", False),
        "Btn_Phase_L_On": phase_button(pal, "L", True),
        "Btn_Phase_R_Off": phase_button(pal, "R", False),
        "Btn_Phase_R_On": phase_button(pal, "R", True),
        "Btn_Mono_Off": mono_button(pal, False),
        "Btn_Mono_On": mono_button(pal, True),
        "Btn_Stereo_On": mono_button(pal, True),
        "Knob": knob(pal),
        "Fader_Gain": gain_cap(pal),
        "Fader_Trim": trim_cap(pal),
        "Screen_Bassmono": crop_of(pal, bass_area, bass_mono_screen),
        "Screen_Meter": crop_of(pal, meter_area, meter_screen),
        "Clip_LED": clip_led(pal),
    }


def load_palette(theme):
    with open(HERE / "palettes" / f"{theme}.json", encoding="utf-8") as f:
        return json.load(f)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path)
    parser.add_argument("--work", type=pathlib.Path)
    parser.add_argument("--rsvg", default="rsvg-convert")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()

    if args.list:
        for res in L.resolutions:
            for theme in THEMES:
                for name in L.bitmap_sizes:
                    print(f"{res}/{theme}/{name}.png")
        return 0
    if args.out is None or args.work is None:
        parser.error("--out and --work are needed")

    jobs = []
    for theme in THEMES:
        pal = load_palette(theme)
        for name, svg in drawings(pal).items():
            for res in L.resolutions:
                w, h = L.pixel_size(name, res)
                source = args.work / res / theme / f"{name}.svg"
                target = args.out / res / theme / f"{name}.png"
                source.parent.mkdir(parents=True, exist_ok=True)
                target.parent.mkdir(parents=True, exist_ok=True)
                source.write_text(svg.text(w, h), encoding="utf-8")
                jobs.append((source, target, w, h))

    def render(job):
        source, target, w, h = job
        result = subprocess.run([args.rsvg, "-w", str(w), "-h", str(h), "-f", "png", "-o", str(target), str(source)],
                                capture_output=True, text=True)
        return job, result

    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for (source, target, _, _), result in pool.map(render, jobs):
            if result.returncode != 0 or not target.exists():
                failed = True
                print(f"artwork: {source} did not render: {result.stderr.strip()}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
