#pragma once

#include "resources/ImagesManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <unordered_map>

/** The process-wide registry of what the plug-in instances share: the parameter identifiers and
    display names, the default typeface, the palette, the two colour themes with their icons, the
    choice lists and the value ranges of the parameters, and (in the base) the image managers.

    Installed icons that are missing or damaged give empty drawables, never null ones: every
    drawable here may be copied and drawn without a check.

    Created on first use from any thread and deleted at JUCE's shutdown. Apart from
    processorImages, everything is fixed once the constructor has run. */
struct Resources : public BV::ResourcesBase<Resources, ImagesManager>
{
    /** Index of a parameter's entry in paramIDs. No other code spells a parameter identifier. */
    enum ParamIndex
    {
        BYPASS,
        PHASE_INVERT_L,
        PHASE_INVERT_R,
        PHASE_INVERT_LINK,
        STEREO_MODE,
        PHASE_SHIFT,
        PHASE_SHIFT_ENABLED,
        HP_FREQ,
        HP_ENABLED,
        HP_SLOPE,
        TIMING_ENABLED,
        TIMING_SAMPLES_L,
        TIMING_SAMPLES_R,
        TIMING_MS_L,
        TIMING_MS_R,
        TIMING_LINK,
        TIMING_TYPE,
        MONO_MODE,
        WIDTH,
        WIDTH_MODE,
        MID_GAIN,
        SIDE_GAIN,
        WIDTH_ENABLED,
        BASS_MONO_FREQ,
        BASS_MONO_ENABLED,
        GAIN,
        GAIN_L,
        GAIN_R,
        GAIN_MODE,
        TRIM,
        PAN,
        DUAL_PAN_L,
        DUAL_PAN_R,
        PAN_MODE,
        BALANCE_LAW,
        PAN_LAW,
        MID_SIDE_MODE,
        PLG_W,
        THEME,
        HINTS,
        numParameters
    };

    /** One colour theme: six colours, then the icons tinted with the colours it was built with. */
    struct Theme
    {
        Theme (juce::Colour text, juce::Colour icon, juce::Colour accent, juce::Colour panel);

        juce::Colour textColour, iconColour, accentColour, panelColour, hintsBackgroundColour, alertBackgroundColour;

        std::unique_ptr<juce::Drawable> powerIcon, powerIconAccent, settingsIcon, settingsIconAccent;
        std::unique_ptr<juce::Drawable> arrowIcon180, arrowIcon, arrowIcon90Accent, arrowIcon90, arrowIconMinus90Accent;
        std::unique_ptr<juce::Drawable> linkIcon, linkIconAccent, headphonesIcon, headphonesIconAccent;
        std::unique_ptr<juce::Drawable> highpassIcon, highpassIconText;
        std::unique_ptr<juce::Drawable> makerLogo, partnerLogo, productLogo, productLogomark;
    };

    Resources();
    ~Resources() override;

    JUCE_DECLARE_SINGLETON (Resources, false)

    /** Identifier of an entry (element 0 of paramIDs). */
    static const juce::String& id (ParamIndex index);
    /** Display name of an entry (element 1 of paramIDs). */
    static const juce::String& name (ParamIndex index);

    /** Records which image set a plug-in instance uses; the editor may replace it. */
    void registerProcessor (juce::AudioProcessor* processor);
    void unregisterProcessor (juce::AudioProcessor* processor);

    /** Each entry: { identifier, display name }. */
    std::array<juce::StringArray, numParameters> paramIDs;

    /** The typeface of the editor's text, compiled in. */
    juce::Typeface::Ptr defaultTypeface;

    juce::Colour lightGrey, nearBlack, darkGrey, midGrey, silver, orange, green, red;

    /** The outline of the bass-mono bar; not tinted. */
    std::unique_ptr<juce::Drawable> bassMonoIcon;

    /** Index 0 "Dark", 1 "Light": the value of the THEME setting indexes them. */
    std::array<std::unique_ptr<Theme>, 2> themes;

    std::unique_ptr<juce::Drawable> moonIcon, moonIconBright, sunIcon, sunIconBright;

    juce::StringArray stereoModes, highpassSlopes, balanceLaws, panLaws, themeNames, midSideModes;

    juce::NormalisableRange<float> timingSamplesRange, timingMsRange, phaseShiftRange, gainRange, meterRange;

    /** Not owned. Written by processor construction and destruction and by the editor, all on the
        message thread. */
    std::unordered_map<juce::AudioProcessor*, ImagesManager*> processorImages;
    /** Guards processorImages: hosts may create and destroy instances on any thread. The editor
        takes it too when it reads or replaces its entry. */
    juce::CriticalSection processorImagesLock;

    /** The theme of a THEME value; a value outside the list gives the default theme. */
    const Theme& getTheme (int index) const;

private:
    void initParameterNames();

    JUCE_DECLARE_NON_COPYABLE (Resources)
};
