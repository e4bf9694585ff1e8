#pragma once

/** Every resource id of the widget set and its look-and-feel, by meaning.

    A resource id names a font, an image, an SVG drawable or a value (a juce::var) that a widget
    looks up, first among its own overrides and then in a look-and-feel's tables. One number can
    carry one of each kind at the same time, and some numbers are also colour ids; each meaning has
    its own name here, so that two names may share a number.

    Colours go through JUCE's own colour mechanism (setColour, findColour) under the same ids. */
namespace BV::Ids
{
/** Text and image buttons, the state style and the state-image cross-fade. */
namespace Button
{
inline constexpr int font = 0x4200000;
inline constexpr int textJustification = 0x4200001; // int, JUCE justification flags

// Text colours that replace the framework's text-button colours in one state, used when set on
// the button itself.
inline constexpr int textOffDisabledColour = 0x4200003;
inline constexpr int textOffDownColour = 0x4200004;
inline constexpr int textOffOverColour = 0x4200005;
inline constexpr int textOnDisabledColour = 0x4200006;
inline constexpr int textOnDownColour = 0x4200007;
inline constexpr int textOnOverColour = 0x4200008;

// State colours (the tint of the state image) per state, used when set on the button itself.
inline constexpr int stateOffDisabledColour = 0x4200009;
inline constexpr int stateOffDownColour = 0x420000A;
inline constexpr int stateOffOverColour = 0x420000B;
inline constexpr int stateOnDisabledColour = 0x420000C;
inline constexpr int stateOnDownColour = 0x420000D;
inline constexpr int stateOnOverColour = 0x420000E;
inline constexpr int stateOffColour = 0x4200032;
inline constexpr int stateOnColour = 0x4200033;

// State images; the off image also decides the alpha hit test.
inline constexpr int offImage = 0x420000F;
inline constexpr int offDisabledImage = 0x4200010;
inline constexpr int offDownImage = 0x4200011;
inline constexpr int offOverImage = 0x4200012;
inline constexpr int onImage = 0x4200013;
inline constexpr int onDisabledImage = 0x4200014;
inline constexpr int onDownImage = 0x4200015;
inline constexpr int onOverImage = 0x4200016;

inline constexpr int textOffsetX = 0x4200017;     // fraction of the width
inline constexpr int textOffsetY = 0x4200018;     // fraction of the height
inline constexpr int imageMarginX = 0x4200019;    // fraction of the width
inline constexpr int imageMarginY = 0x420001A;    // fraction of the height
inline constexpr int fitImage = 0x420001B;        // bool
inline constexpr int keepImageAspect = 0x420001C; // bool

// State opacities.
inline constexpr int opacityOffDisabled = 0x420001D;
inline constexpr int opacityOffDown = 0x420001E;
inline constexpr int opacityOffOver = 0x420001F;
inline constexpr int opacityOnDisabled = 0x4200020;
inline constexpr int opacityOnDown = 0x4200021;
inline constexpr int opacityOnOver = 0x4200022;
inline constexpr int opacityOffNormal = 0x4200162;
inline constexpr int opacityOnNormal = 0x4200163;

inline constexpr int alphaHitTest = 0x42000A0;   // bool
inline constexpr int alphaThreshold = 0x4200023; // 0-255 scale
inline constexpr int cursor = 0x42000A5;         // int, a juce::MouseCursor::StandardCursorType

inline constexpr int crossFadeEnabled = 0x4200024; // bool
inline constexpr int crossFadeMs = 0x4200025;      // int
inline constexpr int crossFadeSteps = 0x4200026;   // int
// Written by the button while it fades, read by the look-and-feel.
inline constexpr int crossFadeRunning = 0x4200027;    // bool
inline constexpr int crossFadeOffOpacity = 0x4200028; // double
inline constexpr int crossFadeOnOpacity = 0x4200029;  // double

inline constexpr int outlineColour = 0x4200034; // colour, used when set on the button itself
inline constexpr int cornerSize = 0x4200035;
inline constexpr int outlineThickness = 0x420003A;

// Background colours chosen by the button's painting, used when set on the button itself.
inline constexpr int backgroundOffOverColour = 0x4200153;
inline constexpr int backgroundOffDownColour = 0x4200154;
inline constexpr int backgroundOnOverColour = 0x4200156;
inline constexpr int backgroundOnDownColour = 0x4200157;
} // namespace Button

/** Buttons that draw an SVG drawable per state. */
namespace SvgButton
{
inline constexpr int offDrawable = 0x4200140;
inline constexpr int offDisabledDrawable = 0x4200141;
inline constexpr int offDownDrawable = 0x4200142;
inline constexpr int offOverDrawable = 0x4200143;
inline constexpr int onDrawable = 0x4200144;
inline constexpr int onDisabledDrawable = 0x4200145;
inline constexpr int onDownDrawable = 0x4200146;
inline constexpr int onOverDrawable = 0x4200147;

inline constexpr int insetX = 0x4200150;    // fraction of the width
inline constexpr int insetY = 0x4200151;    // fraction of the height
inline constexpr int placement = 0x4200152; // int, juce::RectanglePlacement flags
inline constexpr int textShown = 0x4200155; // int or bool
inline constexpr int textJustification = 0x420016B;
} // namespace SvgButton

/** Toggle buttons and their tick box. */
namespace ToggleButton
{
inline constexpr int font = 0x4200034;
inline constexpr int offBoxImage = 0x420002B;
inline constexpr int onBoxImage = 0x420002C;
inline constexpr int downTextOpacity = 0x420002D;
inline constexpr int boxPosition = 0x420002E; // 0 left of the text, 1 right of it
inline constexpr int gap = 0x420002F;         // fraction of the width
inline constexpr int boxSize = 0x4200030;     // fraction of the height
inline constexpr int textJustification = 0x4200031;
} // namespace ToggleButton

namespace TickBox
{
inline constexpr int fillColour = 0x420015A;
inline constexpr int tickedFillColour = 0x420015B;
inline constexpr int tickedOutlineColour = 0x420015C;
inline constexpr int outlineThickness = 0x420015D;
inline constexpr int cornerSize = 0x420015E;
inline constexpr int disabledFillAlpha = 0x420015F;
} // namespace TickBox

namespace Label
{
inline constexpr int font = 0x420002A;
inline constexpr int justification = 0x420004B; // int value
inline constexpr int borderLeft = 0x420004C;
inline constexpr int borderTop = 0x420004D;
inline constexpr int borderRight = 0x420004E;
inline constexpr int borderBottom = 0x420004F;
} // namespace Label

/** A one-line label whose text scrolls when it does not fit. */
namespace RollingLabel
{
inline constexpr int font = 0x4200052;
inline constexpr int textColour = 0x4200054;
inline constexpr int justification = 0x4200055;
inline constexpr int pauseMs = 0x4200056;
inline constexpr int speed = 0x4200057; // component widths per second
inline constexpr int ticksPerSecond = 0x4200058;
} // namespace RollingLabel

namespace ComboBox
{
inline constexpr int font = 0x420004B;
inline constexpr int justification = 0x4200051; // int value
inline constexpr int arrowShown = 0x4200050;
inline constexpr int arrowSize = 0x4200048;   // fraction of the height
inline constexpr int arrowTop = 0x4200047;    // fraction of the height
inline constexpr int arrowGap = 0x420009F;    // fraction of the width
inline constexpr int leftMargin = 0x4200046;  // fraction of the width
inline constexpr int rightMargin = 0x4200045; // fraction of the width
inline constexpr int cornerSize = 0x4200040;
inline constexpr int arrowRounding = 0x4200049;
inline constexpr int disabledArrowOpacity = 0x420004A;
inline constexpr int backgroundImage = 0x4200052;
inline constexpr int backgroundImageOpen = 0x4200053; // while the popup is shown
inline constexpr int arrowImage = 0x4200041;
inline constexpr int arrowImageOpen = 0x4200042;
inline constexpr int arrowDrawable = 0x4200043;
inline constexpr int arrowDrawableOpen = 0x4200044;
inline constexpr int overColour = 0x4200167; // colour, used when set on the box itself
inline constexpr int downColour = 0x4200168; // colour, used when set on the box itself
} // namespace ComboBox

/** What every slider reads, whatever its style. */
namespace Slider
{
inline constexpr int wheelFactor = 0x4200066;
inline constexpr int fineWheelFactor = 0x4200067;
inline constexpr int wheelAlwaysFine = 0x4200101;
inline constexpr int fineWheelIntervalMs = 0x4200102;
inline constexpr int hitWidth = 0x4200064;     // fraction of the width
inline constexpr int hitHeight = 0x4200065;    // fraction of the height
inline constexpr int splitPattern = 0x420008E; // text: regular expression, groups number and unit
inline constexpr int disabledAlphaFactor = 0x4200180;
inline constexpr int popupPlacement = 0x4200081; // juce::BubbleComponent placement flags
inline constexpr int popupFont = 0x4200082;
inline constexpr int image = 0x420006A; // the image override of a slider: its thumb image
} // namespace Slider

/** Typing a value into a slider's number label. */
namespace ValueEntry
{
inline constexpr int rounded = 0x4200100; // bool: the editor starts from the rounded number
inline constexpr int roundingDigits = 0x4200103;
inline constexpr int editShiftX = 0x420003E; // fraction of the widened label's width
} // namespace ValueEntry

namespace Rotary
{
inline constexpr int valueShown = 0x4200062;
inline constexpr int unitShown = 0x4200063;
inline constexpr int unitBelow = 0x4200068;
inline constexpr int unitGap = 0x420005F;
inline constexpr int valueFont = 0x4200053;
inline constexpr int unitFont = 0x4200059;
inline constexpr int valueColour = 0x420005A;
inline constexpr int unitColour = 0x420005D;
inline constexpr int textBoxOffsetX = 0x420003E; // fraction of the width
inline constexpr int textBoxOffsetY = 0x420003F; // fraction of the height

inline constexpr int backgroundShown = 0x420006B;
inline constexpr int backgroundSize = 0x420007E;
inline constexpr int backgroundImage = 0x4200099;
inline constexpr int knobSize = 0x4200076;
inline constexpr int filmstrip = 0x420006D;
inline constexpr int filmstripFrames = 0x4200071;
inline constexpr int filmstripRevolutions = 0x4200072;
inline constexpr int filmstripReversed = 0x4200074;
inline constexpr int filmstripFrameOffset = 0x4200075;
inline constexpr int arcShown = 0x420007C;
inline constexpr int arcSize = 0x4200077;
inline constexpr int arcImage = 0x420006E;
inline constexpr int arcUnderImage = 0x420006F;
inline constexpr int arcStart = 0x420006C;     // 0 start angle, 1 end angle, 2 mid-way
inline constexpr int arcThickness = 0x4200170; // fraction of the arc box width
inline constexpr int pointerShown = 0x420009A;
inline constexpr int pointerSize = 0x420008F;     // fraction of the width
inline constexpr int pointerDistance = 0x4200079; // fraction of the width
inline constexpr int pointerImage = 0x420007B;
inline constexpr int capSize = 0x420007A;
inline constexpr int capImage = 0x4200070;
inline constexpr int capUnderImage = 0x420007F;
} // namespace Rotary

namespace Linear
{
inline constexpr int valueShown = 0x4200091;
inline constexpr int unitShown = 0x4200092;
inline constexpr int unitBelow = 0x42000C1;
inline constexpr int unitGap = 0x4200090;
inline constexpr int valueFont = 0x4200095;
inline constexpr int unitFont = 0x4200096;
inline constexpr int valueColour = 0x4200098;
inline constexpr int widenForRange = 0x4200061;

inline constexpr int trackShown = 0x4200093;
inline constexpr int trackImage = 0x4200069;
inline constexpr int trackColour = 0x4200097;
inline constexpr int valueBarShown = 0x42000A6;
inline constexpr int valueBarThickness = 0x42000A7;
inline constexpr int valueBarColour = 0x42000A8;
inline constexpr int thumbShown = 0x420007D;
inline constexpr int thumbImage = 0x420006A;
inline constexpr int thumbSize = 0x4200078; // fraction of the cross size
inline constexpr int thumbRadiusFactor = 0x4200060;
inline constexpr int thumbColour = 0x4200105;
} // namespace Linear

/** The flat value bar of a bar slider. */
namespace BarSlider
{
inline constexpr int valueBarColour = 0x4202001;
} // namespace BarSlider

/** The floating box that a slider's popup display can host. */
namespace FloatingBox
{
inline constexpr int enabled = 0x4200080;
inline constexpr int captionShown = 0x4200104;
inline constexpr int caption = 0x4200087;
inline constexpr int width = 0x4200083;
inline constexpr int height = 0x4200084;
inline constexpr int offsetX = 0x4200085;
inline constexpr int offsetY = 0x4200086;
} // namespace FloatingBox

namespace LabelForSlider
{
inline constexpr int holdMs = 0x420008B;
inline constexpr int fadeMs = 0x420008C;
inline constexpr int valueStays = 0x420009E;
inline constexpr int showOnHover = 0x420009D;
inline constexpr int suffixFollowsValue = 0x42000A3;
inline constexpr int justification = 0x4200088;
inline constexpr int nameFont = 0x420008A;
inline constexpr int valueFont = 0x42000A4;
inline constexpr int nameColour = 0x4200089;
inline constexpr int valueColour = 0x420008D;
inline constexpr int nameBackground = 0x42000A1;
inline constexpr int valueBackground = 0x42000A2;
} // namespace LabelForSlider

/** Rows of components laid out in columns. */
namespace Columns
{
inline constexpr int margin = 0x4700101;
inline constexpr int labelledMargin = 0x4700001;
inline constexpr int itemShare = 0x4700000; // share of the height above the captions
} // namespace Columns

namespace ChangeLog
{
inline constexpr int backgroundColour = 0x4200159;
inline constexpr int textColour = 0x4200015A; // eight digits: not the tick-box fill colour
} // namespace ChangeLog

namespace About
{
inline constexpr int logoHeight = 0x4400001;
inline constexpr int gapAfterLogo = 0x4400002;
inline constexpr int logoTop = 0x4400003;
inline constexpr int gapBeforeCredit = 0x4400004;
inline constexpr int namesColour = 0x4400010;
inline constexpr int valuesColour = 0x4400011;
} // namespace About
} // namespace BV::Ids
