"""Where the editor puts things, in the 1427 x 1013 design space of the artwork.

Every rectangle is in editor pixels at the design size: the header takes the top 81, the main
section the remaining 932. The main section places its children on fractions of its width W and
height H, the gain section on fractions of its own size, so these numbers are the editor's layout
tables written once more for the painter. The bitmaps are drawn from them, and the artwork test
checks the rendered files against them.
"""

from dataclasses import dataclass

WIDTH = 1427.0
HEIGHT = 1013.0
HEADER = 81.0
MAIN_W = WIDTH
MAIN_H = HEIGHT - HEADER

# The "Screens" layer is placed 0.004 x the editor height below the top.
SCREENS_OFFSET = 0.004 * HEIGHT

# Aspect ratios (height / width) of the gain fader cap and (width / height) of the trim cap: they
# decide the thumb radius, and so where the level bars start and end.
GAIN_CAP_ASPECT = 0.46
TRIM_CAP_ASPECT = 0.56


@dataclass(frozen=True)
class Rect:
    x: float
    y: float
    w: float
    h: float

    @property
    def right(self):
        return self.x + self.w

    @property
    def bottom(self):
        return self.y + self.h

    @property
    def cx(self):
        return self.x + self.w / 2

    @property
    def cy(self):
        return self.y + self.h / 2

    def expanded(self, dx, dy=None):
        dy = dx if dy is None else dy
        return Rect(self.x - dx, self.y - dy, self.w + 2 * dx, self.h + 2 * dy)

    def moved(self, dx, dy):
        return Rect(self.x + dx, self.y + dy, self.w, self.h)


def centred(cx, cy, w, h):
    return Rect(cx - w / 2, cy - h / 2, w, h)


def main(cx, cy, w, h):
    """A rectangle of the main section given as fractions; w and h are already in pixels."""
    return centred(cx * MAIN_W, HEADER + cy * MAIN_H, w, h)


W, H = MAIN_W, MAIN_H

# Header, fractions of the header's width w and height h.
hw, hh = WIDTH, HEADER
header = {
    "presets": centred(0.5 * hw, hh / 2, 0.35 * hw, 0.6 * hh),
    "previous": centred(0.5 * hw - (0.02 * hw + 0.175 * hw), hh / 2, 0.75 * hh, 0.75 * hh),
    "next": centred(0.5 * hw + (0.02 * hw + 0.175 * hw), hh / 2, 0.75 * hh, 0.75 * hh),
    "theme": centred(0.7988 * hw, hh / 2, 1.73 * 0.64 * hh, 0.64 * hh),
    "settings": centred(0.8784 * hw, hh / 2, 1.15 * hh, 1.15 * hh),
    "bypass": centred(0.9437 * hw, hh / 2, 1.15 * hh, 1.15 * hh),
    "logo": centred(0.12 * hw, hh / 2, 0.19 * hw, 0.8 * hh),
}

controls = {
    "phaseL": main(0.1675 - 0.0847, 0.0902, 0.117 * W, 0.155 * H),
    "phaseR": main(0.1675 + 0.0847, 0.0902, 0.117 * W, 0.155 * H),
    "phaseLink": main(0.1675, 0.094, 0.103 * H, 0.103 * H),
    "stereoMode": main(0.1675, 0.195, 0.145 * W, 0.074 * H),
    "phaseShift": main(0.1675, 0.41, 0.218 * W, 0.218 * W),
    "phaseShiftPower": main(0.103, 0.547, 0.036 * W, 0.036 * W),
    "phaseShiftButton": main(0.1675, 0.547, 0.1 * W, 0.06 * H),
    "highpass": main(0.1675, 0.735, 0.218 * W, 0.218 * W),
    "highpassPower": main(0.09, 0.872, 0.036 * W, 0.036 * W),
    "highpassButton": main(0.1675, 0.872, 0.1 * W, 0.06 * H),
    "slope": main(0.2475, 0.872, 0.035 * W, 0.03 * W),
    "timingLink": main(0.5, 0.075, 0.052 * W, 0.052 * W),
    "timingType": main(0.5, 0.123, 0.065 * W, 0.05 * H),
    "delayL": main(0.4, 0.099, 0.135 * W, 0.135 * W),
    "delayR": main(0.6, 0.099, 0.135 * W, 0.135 * W),
    "delayLabelL": main(0.4, 0.195, 0.08 * W, 0.05 * H),
    "delayLabelR": main(0.6, 0.195, 0.08 * W, 0.05 * H),
    "timingPower": main(0.463, 0.195, 0.036 * W, 0.036 * W),
    "timingButton": main(0.514, 0.195, 0.2 * W, 0.05 * H),
    "width": main(0.5, 0.407, 0.218 * W, 0.218 * W),
    "mid": main(0.42, 0.38, 0.135 * W, 0.135 * W),
    "side": main(0.58, 0.38, 0.135 * W, 0.135 * W),
    "midLabel": main(0.42, 0.475, 0.08 * W, 0.05 * H),
    "sideLabel": main(0.58, 0.475, 0.08 * W, 0.05 * H),
    "widthPower": main(0.433, 0.544, 0.036 * W, 0.036 * W),
    "widthButton": main(0.5, 0.544, 0.1 * W, 0.06 * H),
    "widthMode": main(0.565, 0.544, 0.05 * W, 0.05 * H),
    "mono": main(0.5, 0.6725, 0.145 * W, 0.14 * H),
    "bassMono": main(0.5, 0.784, 0.234 * W, 0.055 * H),
    "bassMonoPower": main(0.405, 0.872, 0.036 * W, 0.036 * W),
    "bassMonoButton": main(0.5, 0.872, 0.15 * W, 0.06 * H),
    "bassMonoListen": main(0.598, 0.872, 0.045 * W, 0.045 * W),
    "pan": main(0.833, 0.099, 0.135 * W, 0.135 * W),
    "dualPanL": main(0.733, 0.099, 0.135 * W, 0.135 * W),
    "dualPanR": main(0.933, 0.099, 0.135 * W, 0.135 * W),
    "panLabel": main(0.816, 0.195, 0.08 * W, 0.05 * H),
    "panMode": main(0.86, 0.195, 0.05 * W, 0.05 * H),
    "dualPanLLabel": main(0.733, 0.195, 0.08 * W, 0.05 * H),
    "dualPanRLabel": main(0.933, 0.195, 0.08 * W, 0.05 * H),
    "clipL": main(0.833 - 0.0487, 0.2773, 0.07 * W, 0.052 * H),
    "clipR": main(0.833 + 0.0487, 0.2773, 0.07 * W, 0.052 * H),
    "peakL": main(0.833 - 0.048, 0.3377, 0.07 * W, 0.025 * H),
    "peakR": main(0.833 + 0.048, 0.3377, 0.07 * W, 0.025 * H),
    "gainSection": main(0.833, 0.577, 0.25 * W, 0.47 * H),
    # The gain caption row sits below the faders' travel, clear of the correlation meter.
    "gainMode": main(0.884, 0.8285, 0.05 * W, 0.05 * H),
    "gainLabel": main(0.833, 0.8285, 0.2 * W, 0.05 * H),
    "correlation": main(0.833, 0.8684, 0.148 * W, 0.035 * H),
    "correlationMinus": main(0.833 - 0.104, 0.8684, 0.02 * H, 0.02 * H),
    "correlationPlus": main(0.833 + 0.104, 0.8684, 0.02 * H, 0.02 * H),
    "trim": main(0.586, 0.9615, 0.282 * W, 0.08 * H),
    "midSideBox": main(0.904, 0.9615, 0.15 * H, 0.05 * H),
    "makerLogo": main(0.138, 0.9615, 0.195 * W, 0.03 * H),
    "partnerLogo": Rect(0.243 * W, HEADER + 0.948 * H, 0.089 * W, 0.028 * H),
}

# Along the bottom each caption keeps the outer edge of its box and ends where its neighbour
# begins: the trim caption and value at the fader, the mid/side caption at its box.
def _between(left, right, h):
    return Rect(left, HEADER + 0.9615 * H - h / 2, right - left, h)


controls["trimLabel"] = _between((0.43 - 0.0675) * W, controls["trim"].x, 0.03 * H)
controls["trimValue"] = _between(controls["trim"].right, 0.747 * W + 0.054 * H, 0.05 * H)
controls["midSideLabel"] = _between(0.835 * W - 0.07 * H, controls["midSideBox"].x, 0.05 * H)

# Knobs: the background layer is the slider's box times 0.95 (large knobs) or 1.0 (small ones).
large_knobs = ("phaseShift", "highpass", "width")
small_knobs = ("delayL", "delayR", "mid", "side", "pan", "dualPanL", "dualPanR")
KNOB_IMAGE = 0.95 * 0.218 * W
TICK_RING = 0.083 * W  # radius of the dots that the section paints around the large knobs
TICK_DOT = 0.0045 * W

# The gain section: fader, thumb and the meter, which spans the thumb's travel.
gain = controls["gainSection"]
GAIN_FADER_W = 0.57 * gain.w
GAIN_CAP_W = 0.6 * GAIN_FADER_W
GAIN_CAP_H = GAIN_CAP_W * GAIN_CAP_ASPECT
THUMB_RADIUS = GAIN_CAP_H / 2
meter = Rect(gain.x + 0.225 * gain.w, gain.y + THUMB_RADIUS, 0.55 * gain.w, gain.h - 2 * THUMB_RADIUS)
_gap_total = 0.41 * meter.w
_bar_w = (meter.w - _gap_total) / 2
level_bars = (Rect(meter.x, meter.y, _bar_w, meter.h), Rect(meter.right - _bar_w, meter.y, _bar_w, meter.h))
screens_output = Rect(gain.x + 0.18 * gain.w, gain.y + 0.09 * gain.h, 0.64 * gain.w, 0.82 * gain.h)

TRIM_CAP_H = 1.0 * controls["trim"].h
TRIM_CAP_W = TRIM_CAP_H * TRIM_CAP_ASPECT
trim_track = Rect(controls["trim"].x + TRIM_CAP_W / 2, controls["trim"].cy, controls["trim"].w - TRIM_CAP_W, 0)

# Everything that OpenGL draws under the painted layer.
windows = level_bars + (controls["peakL"], controls["peakR"], controls["correlation"])

# Column grooves and the foot.
COLUMN_GROOVES = (0.3165 * W, 0.6665 * W)
FOOT_TOP = 940.0
ROW_GROOVES = (HEADER + 236.0, HEADER + 552.0)

# Screens (in editor coordinates; the Screens layer is drawn shifted up by SCREENS_OFFSET).
screens = {
    "presets": header["presets"],
    "theme": header["theme"],
    "stereoMode": Rect(controls["stereoMode"].x + 12, controls["stereoMode"].y + 8,
                       controls["stereoMode"].w - 24, controls["stereoMode"].h - 16),
    "bassMono": controls["bassMono"].expanded(8, 7),
    "meter": Rect(1058.0, HEADER + 224.0, 261.0, 508.5),
    "correlation": controls["correlation"].expanded(9, 4),
    # The dark ground under the mid/side caption and box, starting where the caption does.
    "midSide": Rect(controls["midSideLabel"].x - 2, controls["midSideBox"].y + 1.5,
                    1368.0 - (controls["midSideLabel"].x - 2), controls["midSideBox"].h - 3),
}

# Button images: one image covers the whole button rectangle; only the button itself is opaque.
ROUND_BUTTON = max(controls["phaseLink"].w, header["settings"].w)

# Sizes (design pixels) of the 18 bitmaps.
bitmap_sizes = {
    "Background": (WIDTH, HEIGHT),
    "Screens": (WIDTH, HEIGHT),
    "Screens_Output": (screens_output.w, screens_output.h),
    "Btn_Round_Off": (ROUND_BUTTON, ROUND_BUTTON),
    "Btn_Round_On": (ROUND_BUTTON, ROUND_BUTTON),
    "Btn_Phase_L_Off": (controls["phaseL"].w, controls["phaseL"].h),
    "Btn_Phase_L_On": (controls["phaseL"].w, controls["phaseL"].h),
    "Btn_Phase_R_Off": (controls["phaseR"].w, controls["phaseR"].h),
    "Btn_Phase_R_On": (controls["phaseR"].w, controls["phaseR"].h),
    "Btn_Mono_Off": (controls["mono"].w, controls["mono"].h),
    "Btn_Mono_On": (controls["mono"].w, controls["mono"].h),
    "Btn_Stereo_On": (controls["mono"].w, controls["mono"].h),
    "Knob": (KNOB_IMAGE, KNOB_IMAGE),
    "Fader_Gain": (GAIN_CAP_W, GAIN_CAP_H),
    "Fader_Trim": (TRIM_CAP_W, TRIM_CAP_H),
    "Screen_Bassmono": (screens["bassMono"].w, screens["bassMono"].h),
    "Screen_Meter": (screens["meter"].w, screens["meter"].h),
    "Clip_LED": (controls["clipL"].w, controls["clipL"].h),
}

# Each set is drawn for the tallest editor that uses it, so that it is never scaled up: below 600,
# 725 and 850 pixels of height the editor picks VSD, SD and MD; HD is drawn for the tallest editor
# a 2560 x 1440 display allows (0.88 of its usable height).
resolutions = {
    "VSD": 599 / HEIGHT,
    "SD": 724 / HEIGHT,
    "MD": 849 / HEIGHT,
    "HD": 1232 / HEIGHT,
}


def pixel_size(name, resolution):
    w, h = bitmap_sizes[name]
    s = resolutions[resolution]
    return max(1, round(w * s)), max(1, round(h * s))
