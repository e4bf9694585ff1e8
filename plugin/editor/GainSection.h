#pragma once

#include "editor/DigitalMeter.h"
#include "editor/TolvaneLookAndFeel.h"

#include "gui/widgets/Slider.h"
#include "parameters/listeners/ParamListenersHandlerAsync.h"

#include <array>

class PluginEditor;

/** The output gain block: the level meter with the gain fader over it, a dB scale on each side and
    the output screen behind. One fader in single mode; a left and a right one in dual mode, which
    needs a stereo output. The meter spans exactly the thumb's travel, so 0 dB and -60 dB of the
    bars line up with the fader's ends. Message thread only. */
class GainSection : public juce::Component, public BV::ParamListenersHandlerAsync<GainSection>
{
public:
    explicit GainSection (PluginEditor&);
    ~GainSection() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Shows the single or the two dual faders. */
    void updateGainMode();

    /** One label per value, at its height in the area as the range maps it. */
    static void drawScaleLabels (juce::Graphics&, const std::vector<float>& values,
                                 const juce::NormalisableRange<float>& range, juce::Rectangle<float> area,
                                 float textHeight, juce::Justification);

    DigitalMeter& getMeter() noexcept { return meter; }
    /** The font of the dB scale: the editor's second font, made smaller where a number would not
        fit its column beside the meter. */
    juce::Font getScaleFont() const;
    /** The decibels the scale names, bottom to top. */
    static const std::vector<float>& scaleValues();
    BV::Slider& getFader (int index) noexcept { return *faders[(size_t) index]; }

private:
    PluginEditor& editor;
    DigitalMeter meter;
    std::array<std::unique_ptr<BV::Slider>, 3> faders; // GAIN, GAIN_L, GAIN_R
    float thumbRadius = 0.0f;
    TolvaneLookAndFeel lookAndFeel;
};
