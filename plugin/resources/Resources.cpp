/*
 * Fills the shared registry once, in its constructor. The palette comes before the themes that are
 * built from it, and each theme loads, copies and tints its own drawables before the constructor
 * adjusts single colours and logos. Afterwards the static lookups and getTheme read this fixed
 * data, while the map from processors to image managers keeps changing and is locked for each
 * change made here.
 */
#include "resources/Resources.h"

#include "BrenvoFonts.h"
#include "presets/common/CommonResources.h"

JUCE_IMPLEMENT_SINGLETON (Resources)

namespace
{
// With a skew of 0.3 a position p maps to p to the power 1/0.3, which gives low values more
// travel: for 0 to 40000 the middle, 0.5, becomes about 0.099, or roughly 3969. The last argument
// keeps the skew from being mirrored about the centre.
juce::NormalisableRange<float> makeRange (float start, float end, float interval, float skew)
{
    return { start, end, interval, skew, false };
}

namespace Icons = BV::InstalledDrawables;

juce::File installedSvg (const char* name)
{
    return BV::getInstallFolder().getChildFile ("./Images/SVG/").getChildFile (name);
}
} // namespace

// Each accent or text variant is copied while its source still has the file's colours and is
// tinted after that, so two tints do not mix. The product logos stay untinted here; the registry's
// constructor colours productLogo for each theme.
Resources::Theme::Theme (juce::Colour text, juce::Colour icon, juce::Colour accent, juce::Colour panel)
    : textColour (text), iconColour (icon), accentColour (accent), panelColour (panel)
{
    using Icons::copy;
    using Icons::tint;
    using Icons::turn;

    powerIcon = Icons::loadSvg (installedSvg ("icon_power.svg"));
    powerIconAccent = copy (powerIcon.get());
    settingsIcon = Icons::load (installedSvg ("icon_settings.svg"));
    settingsIconAccent = copy (settingsIcon.get());
    arrowIcon180 = Icons::load (installedSvg ("icon_arrow.svg"));
    linkIcon = Icons::load (installedSvg ("icon_link.svg"));
    linkIconAccent = copy (linkIcon.get());
    headphonesIcon = Icons::load (installedSvg ("icon_headphones.svg"));
    headphonesIconAccent = copy (headphonesIcon.get());
    highpassIcon = Icons::load (installedSvg ("icon_highpass.svg"));
    highpassIconText = copy (highpassIcon.get());

    // The common registry may be absent, and then null goes to copy. The light theme's logos are
    // recoloured later without a check, so copy has to return a drawable even then.
    const auto* common = BV::CommonResources::getInstance();
    makerLogo = copy (common != nullptr ? common->makerLogo.get() : nullptr);
    partnerLogo = copy (common != nullptr ? common->partnerLogo.get() : nullptr);
    productLogo = Icons::loadSvg (installedSvg ("tolvane_logo_black.svg"));
    productLogomark = Icons::loadSvg (installedSvg ("logomark_tolvane_white.svg"));

    tint (*powerIcon, icon);
    tint (*powerIconAccent, accent);
    tint (*settingsIcon, icon);
    tint (*settingsIconAccent, accent);

    // The order matters: a copy takes the source's colours and turn at the moment it is made.
    constexpr auto quarterTurn = juce::MathConstants<float>::halfPi;
    arrowIcon90Accent = copy (arrowIcon180.get());
    turn (*arrowIcon90Accent, quarterTurn);
    // Copied after the quarter turn but before the accent tint, so it inherits the turn and needs
    // just its own colour.
    arrowIcon90 = copy (arrowIcon90Accent.get());
    tint (*arrowIcon90Accent, accent);
    tint (*arrowIcon90, icon);
    arrowIconMinus90Accent = copy (arrowIcon180.get());
    tint (*arrowIconMinus90Accent, accent);
    tint (*arrowIcon180, icon);
    // Taken after the icon tint and before the half turn, so this one keeps the direction of the
    // file. Copied one line later, it would point the same way as arrowIcon180.
    arrowIcon = copy (arrowIcon180.get());
    turn (*arrowIcon180, juce::MathConstants<float>::pi);
    turn (*arrowIconMinus90Accent, -quarterTurn);

    tint (*linkIcon, icon);
    tint (*linkIconAccent, accent);
    tint (*headphonesIcon, icon);
    tint (*headphonesIconAccent, accent);
    tint (*highpassIcon, icon);
    tint (*highpassIconText, text);
}

Resources::Resources()
{
    initParameterNames();

    defaultTypeface = juce::Typeface::createSystemTypefaceFor (BV::Fonts::InterfaceBold_otf,
                                                               (size_t) BV::Fonts::InterfaceBold_otfSize);

    lightGrey = juce::Colour (0xffdcdcdc);
    nearBlack = juce::Colour (0xff0c0c0c);
    darkGrey = juce::Colour (0xff2d2d2d);
    midGrey = juce::Colour (0xff868483);
    silver = juce::Colour (0xffb4b4b4);
    orange = juce::Colour (0xffff6e1e);
    green = juce::Colour (0xff34ba59);
    red = juce::Colour (0xffff5050);

    // "Light" tints its icons with colours a little darker than the ones it finally shows.
    themes[0] = std::make_unique<Theme> (lightGrey, silver, orange, nearBlack);
    themes[1] = std::make_unique<Theme> (juce::Colour (0xff727272), juce::Colour (0xff918f8c),
                                         juce::Colour (0xffff7c3b), lightGrey);

    moonIcon = Icons::loadSvg (installedSvg ("icon_moon.svg"));
    moonIconBright = Icons::copy (moonIcon.get());
    sunIcon = Icons::loadSvg (installedSvg ("icon_sun.svg"));
    sunIconBright = Icons::copy (sunIcon.get());
    bassMonoIcon = Icons::loadSvg (installedSvg ("bassmono_outline.svg"));

    auto& dark = *themes[0];
    dark.hintsBackgroundColour = nearBlack;
    dark.alertBackgroundColour = nearBlack;
    Icons::tint (*dark.productLogo, lightGrey);

    auto& light = *themes[1];
    // Assigning these fields does not retint the icons made in the Theme constructor:
    // highpassIconText stays at 0xff727272 while textColour becomes 0xff505050. The logo lines
    // below read textColour, so they must follow this assignment.
    light.textColour = juce::Colour (0xff505050);
    light.iconColour = juce::Colour (0xff878582);
    light.accentColour = juce::Colour (0xffff7c3b);
    light.panelColour = juce::Colour (0xff232323);
    light.hintsBackgroundColour = silver;
    // replaceColour swaps exact matches of the given colour and leaves other fills and strokes as
    // they are, so these constants have to equal the colours drawn in the logos.
    light.makerLogo->replaceColour (juce::Colours::white, light.textColour);
    light.partnerLogo->replaceColour (juce::Colour (0xffeaedef), light.textColour);
    Icons::tint (*light.productLogo, light.textColour);
    light.alertBackgroundColour = lightGrey;

    Icons::tint (*moonIconBright, lightGrey);
    Icons::tint (*sunIcon, silver);
    Icons::tint (*moonIcon, silver);
    Icons::tint (*sunIconBright, lightGrey);

    timingSamplesRange = makeRange (0.0f, 40000.0f, 1.0f, 0.3f);
    timingMsRange = makeRange (0.0f, 1000.0f, 0.1f, 0.3f);
    phaseShiftRange = makeRange (10.0f, 1000.0f, 0.1f, 1.0f);
    gainRange = makeRange (-60.0f, 24.0f, 0.1f, 1.0f);
    meterRange = makeRange (-60.0f, 0.0f, 0.1f, 1.0f);

    stereoModes = { "Stereo", "Left", "Right", "Swap" };
    highpassSlopes = { "6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct" };
    balanceLaws = { "0dB", "3dB", "4.5dB", "6dB" };
    panLaws = { "-2.5 dB", "-3 dB", "-4.5 dB", "-6 dB" };
    themeNames = { "Dark", "Light" };
    midSideModes = { "None", "Encode", "Decode" };
}

// Clears the static instance pointer, so that it does not go on pointing at the deleted object.
Resources::~Resources() { clearSingletonInstance(); }

void Resources::initParameterNames()
{
    // Row i belongs to ParamIndex value i, for example row 7 to HP_FREQ, and nothing checks the
    // match: swapping two rows compiles and exchanges two parameters' identifiers. A row too many
    // fails to compile, but one too few leaves null pointers in the last row.
    static constexpr const char* table[numParameters][2]{
        { "BYPASS", "Bypass" },
        { "PHASE_INVERT_L", "Phase Invert L" },
        { "PHASE_INVERT_R", "Phase Invert R" },
        { "PHASE_INVERT_LINK", "Phase Invert Link" },
        { "STEREO_MODE", "Stereo Mode" },
        { "PHASE_SHIFT", "Phase Shift" },
        { "PHASE_SHIFT_ENABLED", "Phase Shift Enabled" },
        { "HP_FREQ", "Highpass Freq" },
        { "HP_ENABLED", "Highpass Enabled" },
        { "HP_SLOPE", "Highpass Slope" },
        { "TIMING_ENABLED", "Timing Enabled" },
        { "TIMING_SAMPLES_L", "Timing Samples L" },
        { "TIMING_SAMPLES_R", "Timing Samples R" },
        { "TIMING_MS_L", "Timing Ms L" },
        { "TIMING_MS_R", "Timing Ms R" },
        { "TIMING_LINK", "Timing Link" },
        { "TIMING_TYPE", "Timing Type" },
        { "MONO_MODE", "Mono Mode" },
        { "WIDTH", "Width" },
        { "WIDTH_MODE", "Width Mode" },
        { "MID_GAIN", "Mid Gain" },
        { "SIDE_GAIN", "Side Gain" },
        { "WIDTH_ENABLED", "Width Enabled" },
        { "BASS_MONO_FREQ", "Bass Mono Freq" },
        { "BASS_MONO_ENABLED", "Bass Mono Enabled" },
        { "GAIN", "Gain" },
        { "GAIN_L", "Gain Left" },
        { "GAIN_R", "Gain Right" },
        { "GAIN_MODE", "Gain Mode" },
        { "TRIM", "Trim" },
        { "PAN", "Pan" },
        { "DUAL_PAN_L", "Dual Pan L" },
        { "DUAL_PAN_R", "Dual Pan R" },
        { "PAN_MODE", "Pan Mode" },
        { "BALANCE_LAW", "Stereo Balance Law" },
        { "PAN_LAW", "Stereo Pan Law" },
        { "MID_SIDE_MODE", "Mid/Side mode" },
        { "PLG_W", "Plugin Width" },
        { "THEME", "Theme" },
        { "HINTS", "Hints" },
    };

    for (size_t i = 0; i < paramIDs.size(); ++i)
        paramIDs[i] = juce::StringArray{ table[i][0], table[i][1] };
}

// The reference points into the registry and is valid until the registry is deleted. numParameters
// is a count, not an entry, and must not be passed.
const juce::String& Resources::id (ParamIndex index) { return getInstance()->paramIDs[(size_t) index][0]; }

const juce::String& Resources::name (ParamIndex index) { return getInstance()->paramIDs[(size_t) index][1]; }

void Resources::registerProcessor (juce::AudioProcessor* processor)
{
    const juce::ScopedLock sl (processorImagesLock);
    // Registering a processor again overwrites its entry. The map holds plain pointers, so a
    // processor has to be unregistered before it goes away, or its address stays behind as a key.
    processorImages[processor] = getImagesManager (currentResolution);
}

void Resources::unregisterProcessor (juce::AudioProcessor* processor)
{
    const juce::ScopedLock sl (processorImagesLock);
    processorImages.erase (processor);
}

const Resources::Theme& Resources::getTheme (int index) const
{
    // With two themes, -1 and 2 both fall back to themes[0], and 1 gives "Light".
    return *themes[juce::isPositiveAndBelow (index, (int) themes.size()) ? (size_t) index : 0];
}
