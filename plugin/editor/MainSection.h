#pragma once

#include "editor/ClipLed.h"
#include "editor/CorrelationMeter.h"
#include "editor/GainSection.h"
#include "editor/HighpassSlopeButton.h"
#include "editor/ToggleSlider.h"
#include "editor/TolvaneLookAndFeel.h"
#include "resources/Resources.h"

#include "brenvo_plugins_opengl/components/ValueBoxComponent.h"
#include "gui/widgets/Buttons.h"
#include "gui/widgets/ComboBox.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/LabelForSlider.h"
#include "gui/widgets/Slider.h"
#include "parameters/listeners/ParamListenersHandlerAsync.h"

#include <array>
#include <atomic>
#include <memory>

class PluginEditor;

/** The large panel under the header: phase and high-pass on the left; delay, width, mono and bass
    mono in the middle; pan and the output meters on the right; logos, trim and the mid/side mode
    along the bottom. Every child sits on a fixed fraction of the section's size.

    The controls follow each other: a mono input disables what needs two channels, mono mode
    disables width and bass mono, the delay knobs follow the unit and the link, the width and pan
    rows switch between one knob and two. Parameter changes arrive posted on the message thread;
    the update operations re-read the parameters rather than trusting the delivered value.

    The editor builds a new section on every theme change. The controls are public so that the
    editor's tests can drive them as a person would. Message thread only. */
class MainSection : public juce::Component, public BV::ParamListenersHandlerAsync<MainSection>
{
public:
    explicit MainSection (PluginEditor&);
    ~MainSection() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void updatePhaseInvertButtons();
    void applyChannelLimits();
    void updateMonoMode();
    void updateWidthMode();
    void updatePanMode();
    void updateTimingControls();
    /** Rewrites both delays in the unit just chosen, so that the delay heard stays the same. */
    void convertTimingValues();
    /** Offers the four slopes below the slope button; returns at once. */
    void showSlopeMenu();
    void applyThemeImages();

    /** The sample rate assumed for the delay conversion before the host has given one. */
    static constexpr float fallbackSampleRate = 44100.0f;

private:
    PluginEditor& editor;
    juce::AudioProcessorValueTreeState& state;

    /** Tells a stereo mode that the user chose in the box from one that a host or a preset set:
        only the box's own attachment opens a change gesture on the parameter, and it does so
        before the box reports the change. */
    class ModeChoiceWatch : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit ModeChoiceWatch (juce::AudioProcessorParameter&);
        ~ModeChoiceWatch() override;

        /** True once for each choice the user made since the last call. */
        bool takeUserChoice() { return userChose.exchange (false); }

    private:
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override;

        juce::AudioProcessorParameter& parameter;
        std::atomic<bool> userChose{ false };
    };

    ModeChoiceWatch modeChoice;

    /** The stereo mode changed in the box: the user's choice of one side turns the link off. */
    void stereoModeChanged();
    /** Turns the phase link off, as the user's choice of one side asks. */
    void switchPhaseLinkOff();

public:
    TolvaneLookAndFeel sectionLookAndFeel, knobLookAndFeel;

    BV::Button phaseInvertLButton, phaseInvertRButton, phaseInvertLinkedButton;
    BV::SVGButton phaseInvertLinkButton;
    BV::ComboBox stereoModeBox;
    ToggleSlider phaseShiftSlider;
    BV::SVGButton phaseShiftPowerButton;
    BV::Button phaseShiftButton;
    ToggleSlider highpassFreqSlider;
    BV::SVGButton highpassPowerButton;
    BV::Button highpassButton;
    HighpassSlopeButton highpassSlopeButton;
    BV::Button timingTypeButton;
    BV::SVGButton timingLinkButton;
    std::array<std::unique_ptr<ToggleSlider>, 2> timingLeftSliders;
    std::array<std::unique_ptr<ToggleSlider>, 4> timingRightSliders;
    std::array<std::unique_ptr<BV::LabelForSlider>, 2> timingLeftLabels;
    std::array<std::unique_ptr<BV::LabelForSlider>, 4> timingRightLabels;
    BV::SVGButton timingPowerButton;
    BV::Button timingButton;
    BV::Label timingLeftLabel, timingRightLabel;
    BV::Button monoButton;
    ToggleSlider widthSlider, midGainSlider, sideGainSlider;
    BV::SVGButton widthPowerButton;
    BV::Label midLabel, sideLabel;
    BV::Button widthButton, widthModeButton;
    BassMonoSlider bassMonoSlider;
    BV::SVGButton bassMonoPowerButton;
    BV::Button bassMonoButton;
    BV::SVGButton bassMonoListenButton;
    BV::Slider panSlider;
    BV::Button panModeButton;
    BV::Slider dualPanLSlider, dualPanRSlider;
    BV::Label panLabel, dualPanLLabel, dualPanRLabel;
    std::array<std::unique_ptr<ClipLed>, 2> clipLeds;
    std::array<std::unique_ptr<BV::DigitalValueBoxComponent>, 2> peakValueBoxes;
    GainSection gainSection;
    BV::Button gainModeButton;
    BV::Label gainLabel;
    CorrelationMeter correlationMeter;
    std::array<BV::Label, 2> correlationScaleLabels;
    juce::DrawableButton makerLogoButton, partnerLogoButton;
    BV::Label trimLabel;
    BV::Slider trimSlider;
    BV::LabelForSlider trimValueLabel;
    BV::Label midSideModeLabel;
    BV::ComboBox midSideModeBox;

private:
    void setupPowerButton (BV::SVGButton&);
    void setupLinkButton (BV::SVGButton&);
    void setupPanKnob (BV::Slider&);
    void setupTimingSlider (BV::Slider&, BV::LabelForSlider&);
    void setupLogo (juce::DrawableButton&, const juce::Drawable*, const juce::String& address);
    void registerHint (juce::Component&, Resources::ParamIndex);
    int getInputCount() const;
    int getOutputCount() const;
    float normalisedValue (Resources::ParamIndex) const;
    /** Snaps to the range's steps and ends, then sets and notifies; no gesture. */
    void writeValue (Resources::ParamIndex, const juce::NormalisableRange<float>&, float value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainSection)
};
