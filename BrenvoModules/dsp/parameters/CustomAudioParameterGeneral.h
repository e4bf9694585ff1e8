#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace juce::vexa
{
/** The base of the module's host parameters: a text for the value zero, value texts with SI
    prefixes, a callback after every change and a fixed rule for the default value.

    Each kind stores its current value atomically, so the host's audio thread and another thread
    may use one parameter at once; the callback runs on whichever thread calls `setValue`.
*/
class CustomAudioParameterGeneral : public AudioProcessorParameter
{
public:
    /** Settings shared by every kind. */
    struct Options
    {
        String label;                   // the unit (e.g. Hz); the float kinds also read it in typed text
        int mode = 0;                   // 5: the default is reported from the stored normalised default
        bool useUnits = false;          // value texts with SI prefixes
        bool trimZeros = false;         // drop trailing zeros from those texts
        String zeroText;                // shown for, and read as, the normalised value 0 (none when empty)
        bool exemptFromPresets = false; // a preset load leaves the parameter alone
    };

    CustomAudioParameterGeneral (const String& parameterID, const String& name, bool discrete, bool boolean,
                                 float storedDefault, const Options& options);

    String getName (int maximumStringLength) const override { return name.substring (0, maximumStringLength); }
    String getLabel() const override { return options.label; }
    bool isDiscrete() const override { return discrete; }
    bool isBoolean() const override { return boolean; }

    const String& getParameterID() const noexcept { return parameterID; }
    float getStoredDefault() const noexcept { return storedDefault; }
    int getMode() const noexcept { return options.mode; }
    bool isExemptFromPresets() const noexcept { return options.exemptFromPresets; }

protected:
    bool hasZeroText() const noexcept { return options.zeroText.isNotEmpty(); }
    bool isZeroText (const String& text) const
    {
        return hasZeroText() && text.trim().equalsIgnoreCase (options.zeroText);
    }
    bool defaultFromStoredValue() const noexcept { return options.mode == 5; }

    const String parameterID, name;
    const bool discrete, boolean;
    const float storedDefault;
    const Options options;
};
} // namespace juce::vexa
