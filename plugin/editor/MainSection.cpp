/*
 * Builds the editor's main panel from controls bound to parameters and keeps what is visible,
 * enabled and placed in step with them. The constructor makes the controls, connects looks,
 * listeners and hints, and then runs the update methods once to set the first state. Later,
 * parameter callbacks and button signals run the same methods, and two of them end in
 * applyChannelLimits so that a mono layout has the last word. resized sets the editor's fonts
 * before it places the children that read them, and paint derives the dots around the large knobs
 * from the bounds set there.
 */
#include "editor/MainSection.h"

#include "editor/PluginEditor.h"

#include "BrenvoFonts.h"
#include "ProductIdentity.h"
#include "gui/update/WebBrowser.h"
#include "gui/widgets/ComponentPlacement.h"
#include "gui/widgets/MenuFunctions.h"
#include "presets/resources/ResourceIds.h"

#include <cmath>

namespace
{
using R = Resources;

const juce::String& id (R::ParamIndex index) { return R::id (index); }

// The sign is written as UTF-8 bytes, which need fromUTF8; a juce::String made straight from a
// char pointer expects plain ASCII.
juce::String phaseCaption (const char* channel) { return juce::String::fromUTF8 ("\xc3\xb8") + channel; }

const juce::Colour lightText{ 0xffdcdcdc };
const juce::Colour accent{ 0xffff6e1e };
const juce::Colour overColour{ 0xffff5050 };
const juce::Colour valueBoxBackground{ 0xff0c0c0c };

// The one-sided items of the stereo-mode box, by index (0 "Stereo", 1 "Left", 2 "Right", 3 "Swap").
constexpr int leftMode = 1, rightMode = 2;

// Angles run clockwise from the top, so the knobs turn 2.3 radians to either side of it, about 264
// degrees in all. The added full turn changes no direction but keeps the start positive, about
// 3.98 instead of -2.3, as setRotaryParameters expects.
constexpr float knobStart = juce::MathConstants<float>::twoPi - 2.3f;
constexpr float knobEnd = juce::MathConstants<float>::twoPi + 2.3f;

void setKnobRange (juce::Slider& slider) { slider.setRotaryParameters (knobStart, knobEnd, true); }

/** The accent made brighter by 0.9, as the peak read-outs show it. */
juce::Colour peakValueColour()
{
    // Shrinks each channel's distance to 255 by the factor 1 / 1.9 and cuts off the fraction. For
    // the accent, red stays at 255, green goes from 110 to 178 and blue from 30 to 136.
    const auto brighten = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) * 0.5263158f); };
    return juce::Colour (brighten (accent.getRed()), brighten (accent.getGreen()), brighten (accent.getBlue()),
                         accent.getAlpha());
}

const juce::StringArray& entry (R::ParamIndex index) { return R::getInstance()->paramIDs[(size_t) index]; }

/** The font made just small enough for the widest of the texts to fit the width; never larger. */
juce::Font fittedFont (const juce::Font& font, const juce::StringArray& texts, float width)
{
    // For a width of 100 there is room for 98; a widest text of 140 takes a 30 high font down to
    // 21. An empty list or empty texts leave the font as it is.
    auto widest = 0.0f;
    for (const auto& text : texts)
        widest = std::max (widest, font.getStringWidthFloat (text));

    // A hair of room, so that rounding in the glyph layout never tips the text into squeezing.
    const auto room = 0.98f * width;
    return widest > room && widest > 0.0f ? font.withHeight (font.getHeight() * room / widest) : font;
}
} // namespace

// Listens to the stereo-mode parameter for as long as it lives, so the parameter must outlive it.
// stereoModeChanged uses what it records to tell a choice made by the user from a change that came
// another way.
MainSection::ModeChoiceWatch::ModeChoiceWatch (juce::AudioProcessorParameter& p) : parameter (p)
{
    parameter.addListener (this);
}

MainSection::ModeChoiceWatch::~ModeChoiceWatch() { parameter.removeListener (this); }

void MainSection::ModeChoiceWatch::parameterGestureChanged (int, bool starting)
{
    // Changing a value does not raise the flag, only the start of a gesture does, and the end of
    // the gesture does not lower it here. The flag is thus up by the time the value changes within
    // the gesture.
    if (starting)
        userChose = true;
}

// The stereo-mode parameter is dereferenced in the initialiser list, so the state must contain it.
// The third invert button carries the caption of the right channel but is bound to the left
// invert: it takes the right button's place while the channels are linked.
MainSection::MainSection (PluginEditor& e)
    : editor (e), state (e.getProcessor().getValueTreeState()), modeChoice (*state.getParameter (id (R::STEREO_MODE))),
      phaseInvertLButton (&state, id (R::PHASE_INVERT_L), phaseCaption ("L")),
      phaseInvertRButton (&state, id (R::PHASE_INVERT_R), phaseCaption ("R")),
      phaseInvertLinkedButton (&state, id (R::PHASE_INVERT_L), phaseCaption ("R")),
      phaseInvertLinkButton (&state, id (R::PHASE_INVERT_LINK), juce::String()),
      stereoModeBox (state, id (R::STEREO_MODE)),
      phaseShiftSlider (e, state, id (R::PHASE_SHIFT), id (R::PHASE_SHIFT_ENABLED), juce::Slider::RotaryVerticalDrag),
      phaseShiftPowerButton (&state, id (R::PHASE_SHIFT_ENABLED), juce::String()),
      phaseShiftButton (&state, id (R::PHASE_SHIFT_ENABLED), "Phase"),
      highpassFreqSlider (e, state, id (R::HP_FREQ), id (R::HP_ENABLED), juce::Slider::RotaryVerticalDrag),
      highpassPowerButton (&state, id (R::HP_ENABLED), juce::String()),
      highpassButton (&state, id (R::HP_ENABLED), "Highpass"),
      highpassSlopeButton (e, state, id (R::HP_SLOPE), "Slope"),
      timingTypeButton (&state, id (R::TIMING_TYPE), juce::String()),
      timingLinkButton (&state, id (R::TIMING_LINK), juce::String()),
      timingPowerButton (&state, id (R::TIMING_ENABLED), juce::String()),
      timingButton (&state, id (R::TIMING_ENABLED), "Delay"), timingLeftLabel ("L"), timingRightLabel ("R"),
      monoButton (&state, id (R::MONO_MODE), "Mono"),
      widthSlider (e, state, id (R::WIDTH), id (R::WIDTH_ENABLED), juce::Slider::RotaryVerticalDrag),
      midGainSlider (e, state, id (R::MID_GAIN), id (R::WIDTH_ENABLED), juce::Slider::RotaryVerticalDrag),
      sideGainSlider (e, state, id (R::SIDE_GAIN), id (R::WIDTH_ENABLED), juce::Slider::RotaryVerticalDrag),
      widthPowerButton (&state, id (R::WIDTH_ENABLED), juce::String()), midLabel ("M"), sideLabel ("S"),
      widthButton (&state, id (R::WIDTH_ENABLED), "Width"), widthModeButton (&state, id (R::WIDTH_MODE), "x2"),
      bassMonoSlider (e), bassMonoPowerButton (&state, id (R::BASS_MONO_ENABLED), juce::String()),
      bassMonoButton (&state, id (R::BASS_MONO_ENABLED), "Bassmono"), bassMonoListenButton (juce::String()),
      panSlider (state, id (R::PAN), juce::Slider::RotaryVerticalDrag), panModeButton (&state, id (R::PAN_MODE), "x2"),
      dualPanLSlider (state, id (R::DUAL_PAN_L), juce::Slider::RotaryVerticalDrag),
      dualPanRSlider (state, id (R::DUAL_PAN_R), juce::Slider::RotaryVerticalDrag), panLabel ("Pan"),
      dualPanLLabel ("L"), dualPanRLabel ("R"), gainSection (e), gainModeButton (&state, id (R::GAIN_MODE), "x2"),
      gainLabel ("Gain"), correlationMeter (e), correlationScaleLabels{ BV::Label ("-1"), BV::Label ("+1") },
      makerLogoButton ("ButtonBrenvoLogo", juce::DrawableButton::ImageStretched),
      partnerLogoButton ("ButtonMavrinLogo", juce::DrawableButton::ImageStretched), trimLabel ("Trim"),
      trimSlider (state, id (R::TRIM), juce::Slider::LinearHorizontal), trimValueLabel (&trimSlider, {}, {}),
      midSideModeLabel ("MS mode :"),
      midSideModeBox (std::dynamic_pointer_cast<BV::ChoiceParameter> (
          e.getProcessor().getNotInPresetsHiddenState().getParameter (id (R::MID_SIDE_MODE))))
{
    using namespace BV::Ids;
    const auto& theme = editor.getTheme();
    auto& hints = editor.getHintsPanel();
    const auto outputs = getOutputCount();
    // With one output both clip lights and both peak boxes show channel 0, so no channel beyond
    // the layout is asked for.
    const auto secondChannel = outputs == 1 ? 0 : 1;

    // Index 0 is the delay in samples and index 1 the one in milliseconds.
    const R::ParamIndex leftDelays[]{ R::TIMING_SAMPLES_L, R::TIMING_MS_L };
    // The first two entries are the right channel's own delays. The last two repeat the left
    // channel's parameters, so that in linked mode the knob on the right shows and moves the left
    // delay. updateTimingControls depends on this order.
    const R::ParamIndex rightDelays[]{ R::TIMING_SAMPLES_R, R::TIMING_MS_R, R::TIMING_SAMPLES_L, R::TIMING_MS_L };
    for (size_t i = 0; i < timingLeftSliders.size(); ++i)
        timingLeftSliders[i] = std::make_unique<ToggleSlider> (e, state, id (leftDelays[i]), id (R::TIMING_ENABLED),
                                                               juce::Slider::RotaryVerticalDrag);
    for (size_t i = 0; i < timingRightSliders.size(); ++i)
        timingRightSliders[i] = std::make_unique<ToggleSlider> (e, state, id (rightDelays[i]), id (R::TIMING_ENABLED),
                                                                juce::Slider::RotaryVerticalDrag);
    // The labels are given raw pointers to the knobs, so the knobs are created first.
    for (size_t i = 0; i < timingLeftLabels.size(); ++i)
        timingLeftLabels[i] =
            std::make_unique<BV::LabelForSlider> (timingLeftSliders[i].get(), juce::String(), juce::String());
    for (size_t i = 0; i < timingRightLabels.size(); ++i)
        timingRightLabels[i] =
            std::make_unique<BV::LabelForSlider> (timingRightSliders[i].get(), juce::String(), juce::String());

    const auto meter = editor.getProcessor().getMeterDSP();
    // Each light sets its own visibility from the clip flag as it is created. It is added further
    // down with addChildComponent, which leaves that alone; addAndMakeVisible would light it
    // without a clip.
    for (size_t i = 0; i < clipLeds.size(); ++i)
        clipLeds[i] = std::make_unique<ClipLed> (e, i == 0 ? 0 : secondChannel);
    for (size_t i = 0; i < peakValueBoxes.size(); ++i)
        peakValueBoxes[i] = std::make_unique<BV::DigitalValueBoxComponent> (
            meter, editor.getRenderer(), BV::Fonts::ValueBoxBold_ttf, (size_t) BV::Fonts::ValueBoxBold_ttfSize);

    // Table 1: the section's own look.
    sectionLookAndFeel.setColour (juce::Label::textColourId, theme.textColour);
    sectionLookAndFeel.setColour (LabelForSlider::nameColour, theme.textColour);
    sectionLookAndFeel.setColour (juce::ScrollBar::thumbColourId, theme.textColour);
    sectionLookAndFeel.setColour (juce::ComboBox::textColourId, lightText);
    sectionLookAndFeel.setColour (juce::TextButton::textColourOffId, theme.iconColour);
    sectionLookAndFeel.setColour (juce::TextButton::textColourOnId, theme.accentColour);
    sectionLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, theme.panelColour);
    sectionLookAndFeel.setColour (juce::PopupMenu::textColourId, lightText);
    for (const auto opacity :
         { Button::opacityOffDown, Button::opacityOffOver, Button::opacityOnDown, Button::opacityOnOver })
        sectionLookAndFeel.setValue (opacity, 1.0);
    // Children without a look-and-feel of their own inherit this one. The small knobs are given
    // knobLookAndFeel explicitly and therefore do not follow it.
    setLookAndFeel (&sectionLookAndFeel);

    // Phase.
    setupLinkButton (phaseInvertLinkButton);
    addParamListenerAndInit (id (R::PHASE_INVERT_LINK), &state, [this] { updatePhaseInvertButtons(); });
    // Added hidden, because two of the three share the position on the right. The left button is
    // shown at once, and updatePhaseInvertButtons picks one of the other two.
    for (auto* b : { &phaseInvertLButton, &phaseInvertRButton, &phaseInvertLinkedButton })
    {
        addChildComponent (*b);
        hints.registerComponent (*b, "PHASE_INVERT", "Phase Invert");
    }
    phaseInvertLButton.setVisible (true);
    // The box's changes go through stereoModeChanged, which may also release the phase link, and
    // not straight to updatePhaseInvertButtons.
    stereoModeBox.onChange = [this] { stereoModeChanged(); };
    addAndMakeVisible (stereoModeBox);
    stereoModeBox.setValue (ComboBox::justification, (int) juce::Justification::centred);
    stereoModeBox.setValue (ComboBox::leftMargin, (double) 0.15f);
    stereoModeBox.setSVG (ComboBox::arrowDrawable, theme.arrowIcon90Accent.get());
    stereoModeBox.setSVG (ComboBox::arrowDrawableOpen, theme.arrowIconMinus90Accent.get());
    setKnobRange (phaseShiftSlider);
    addAndMakeVisible (phaseShiftSlider);
    phaseShiftSlider.setNumDecimalPlacesToDisplay (0);
    setupPowerButton (phaseShiftPowerButton);
    phaseShiftButton.setColour (juce::TextButton::textColourOnId, theme.textColour);
    addAndMakeVisible (phaseShiftButton);

    // High-pass.
    setKnobRange (highpassFreqSlider);
    addAndMakeVisible (highpassFreqSlider);
    setupPowerButton (highpassPowerButton);
    highpassButton.setColour (juce::TextButton::textColourOnId, theme.textColour);
    addAndMakeVisible (highpassButton);
    addAndMakeVisible (highpassSlopeButton);
    highpassSlopeButton.setComponentID (id (R::HP_SLOPE));
    highpassSlopeButton.onClick = [this] { showSlopeMenu(); };

    // Delay.
    const auto setupDelay = [&] (ToggleSlider& knob, BV::LabelForSlider& label)
    {
        setupTimingSlider (knob, label);
        hints.registerComponent (knob, "TIME_DELAY", "Time Delay");
        knob.setLookAndFeel (&knobLookAndFeel);
    };
    for (size_t i = 0; i < timingLeftSliders.size(); ++i)
        setupDelay (*timingLeftSliders[i], *timingLeftLabels[i]);
    for (size_t i = 0; i < timingRightSliders.size(); ++i)
        setupDelay (*timingRightSliders[i], *timingRightLabels[i]);
    // Tied to the click and not to the parameter: a preset or the host that changes the unit
    // brings its own delay values, and converting then would overwrite them. At a click the button
    // has already toggled, so convertTimingValues reads the new unit.
    timingTypeButton.onClick = [this] { convertTimingValues(); };
    timingTypeButton.setColour (juce::TextButton::textColourOffId, theme.textColour);
    timingTypeButton.setColour (juce::TextButton::textColourOnId, theme.textColour);
    addAndMakeVisible (timingTypeButton);
    setupLinkButton (timingLinkButton);
    setupPowerButton (timingPowerButton);
    timingButton.setColour (juce::TextButton::textColourOnId, theme.textColour);
    addAndMakeVisible (timingButton);
    // These letters get the same bounds as the delay knobs and lie on top of them, so the mouse
    // has to pass through or the knobs could not be turned.
    for (auto* l : { &timingLeftLabel, &timingRightLabel })
    {
        l->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*l);
    }
    // No new layout is needed after these, since the knobs for both units and both link states
    // share their bounds on each side.
    for (const auto p : { R::TIMING_TYPE, R::TIMING_LINK, R::TIMING_ENABLED })
        addParamListener (id (p), &state, [this] { updateTimingControls(); });

    // Width and mono.
    setKnobRange (widthSlider);
    addChildComponent (widthSlider);
    for (auto* knob : { &midGainSlider, &sideGainSlider })
    {
        setKnobRange (*knob);
        addChildComponent (*knob);
        knob->setLookAndFeel (&knobLookAndFeel);
        knob->setNumDecimalPlacesToDisplay (0);
    }
    widthSlider.setNumDecimalPlacesToDisplay (0);
    setupPowerButton (widthPowerButton);
    addAndMakeVisible (widthButton);
    widthButton.setColour (juce::TextButton::textColourOnId, theme.textColour);
    addAndMakeVisible (widthModeButton);
    addParamListener (id (R::WIDTH_MODE), &state,
                      [this]
                      {
                          updateWidthMode();
                          resized();
                      });
    addChildComponent (midLabel);
    addChildComponent (sideLabel);
    // The button's signal and the parameter's listener both lead to the same update. It works from
    // the button's state alone, so running twice for one change gives the same result.
    monoButton.toggleStateChanged.connect ([this] { updateMonoMode(); });
    addParamListener (id (R::MONO_MODE), &state, [this] { updateMonoMode(); });
    addAndMakeVisible (monoButton);

    // Bass mono.
    addAndMakeVisible (bassMonoSlider);
    bassMonoSlider.setNumDecimalPlacesToDisplay (0);
    bassMonoSlider.setValue (Linear::trackShown, true);
    bassMonoSlider.setColour (Linear::trackColour, juce::Colour (0x00000000));
    bassMonoSlider.setColour (Linear::valueColour, lightText);
    bassMonoSlider.setValue (Slider::hitWidth, 1.0);
    bassMonoSlider.setValue (Slider::hitHeight, 1.0);
    bassMonoSlider.setValue (Linear::unitGap, (double) 0.03f);
    setupPowerButton (bassMonoPowerButton);
    bassMonoButton.setColour (juce::TextButton::textColourOnId, theme.textColour);
    addAndMakeVisible (bassMonoButton);
    bassMonoListenButton.setSVG (SvgButton::offDrawable, theme.headphonesIcon.get());
    bassMonoListenButton.setSVG (SvgButton::onDrawable, theme.headphonesIconAccent.get());
    bassMonoListenButton.setClickingTogglesState (true);
    // Listening is not a parameter here but a state passed straight to the processor.
    // updateMonoMode switches it off through this same signal, and the destructor resets it.
    bassMonoListenButton.toggleStateChanged.connect (
        [this] { editor.getProcessor().setBassMonoListen (bassMonoListenButton.getToggleState()); });
    addAndMakeVisible (bassMonoListenButton);

    // Pan.
    addAndMakeVisible (panLabel);
    addChildComponent (dualPanLLabel);
    addChildComponent (dualPanRLabel);
    for (auto* knob : { &panSlider, &dualPanLSlider, &dualPanRSlider })
        setupPanKnob (*knob);
    addAndMakeVisible (panModeButton);
    addParamListener (id (R::PAN_MODE), &state,
                      [this]
                      {
                          updatePanMode();
                          resized();
                      });

    // Meters.
    for (auto& led : clipLeds)
        addChildComponent (*led);
    addAndMakeVisible (gainLabel);
    addAndMakeVisible (gainSection);
    addAndMakeVisible (gainModeButton);
    for (size_t i = 0; i < peakValueBoxes.size(); ++i)
    {
        auto& box = *peakValueBoxes[i];
        box.setChannel (i == 0 ? 0 : secondChannel);
        box.showMaximumPeak();
        box.setColour (0, peakValueColour());
        box.setColour (1, overColour);
        box.setColour (2, valueBoxBackground);
        addAndMakeVisible (box);
    }
    addAndMakeVisible (correlationMeter);
    for (auto& label : correlationScaleLabels)
    {
        label.setColour (juce::Label::textColourId, theme.iconColour);
        addAndMakeVisible (label);
    }

    // Logos.
    setupLogo (makerLogoButton, theme.makerLogo.get(), BV::Identity::siteRoot);
    setupLogo (partnerLogoButton, theme.partnerLogo.get(), BV::Identity::partnerSite);

    // Trim and mid/side.
    addAndMakeVisible (trimLabel);
    trimSlider.setValue (Linear::valueShown, false);
    trimSlider.setValue (Slider::hitWidth, 1.0);
    trimSlider.setValue (Slider::hitHeight, 1.0);
    addAndMakeVisible (trimSlider);
    trimValueLabel.setValue (LabelForSlider::valueStays, true);
    // The label's box overlaps the end of the fader; set to the right, "100.0 %" clears the thumb.
    trimValueLabel.setValue (LabelForSlider::justification, (int) juce::Justification::centredRight);
    trimValueLabel.setColour (LabelForSlider::valueColour, theme.textColour);
    addAndMakeVisible (trimValueLabel);
    midSideModeLabel.setColour (juce::Label::textColourId, lightText);
    addAndMakeVisible (midSideModeLabel);
    addAndMakeVisible (midSideModeBox);

    // Run once all controls and their icons are set up, because applyChannelLimits, reached from
    // the first and the last of these calls, replaces some of those icons and disables controls of
    // several groups.
    updatePhaseInvertButtons();
    updateTimingControls();
    updatePanMode();
    updateWidthMode();
    updateMonoMode();

    // Hints.
    registerHint (phaseInvertLinkButton, R::PHASE_INVERT_LINK);
    registerHint (stereoModeBox, R::STEREO_MODE);
    registerHint (phaseShiftSlider, R::PHASE_SHIFT);
    registerHint (phaseShiftPowerButton, R::PHASE_SHIFT_ENABLED);
    registerHint (phaseShiftButton, R::PHASE_SHIFT_ENABLED);
    registerHint (highpassFreqSlider, R::HP_FREQ);
    registerHint (highpassPowerButton, R::HP_ENABLED);
    registerHint (highpassButton, R::HP_ENABLED);
    registerHint (highpassSlopeButton, R::HP_SLOPE);
    registerHint (timingPowerButton, R::TIMING_ENABLED);
    registerHint (timingButton, R::TIMING_ENABLED);
    registerHint (timingTypeButton, R::TIMING_TYPE);
    registerHint (timingLinkButton, R::TIMING_LINK);
    registerHint (widthSlider, R::WIDTH);
    registerHint (midGainSlider, R::MID_GAIN);
    registerHint (sideGainSlider, R::SIDE_GAIN);
    registerHint (widthModeButton, R::WIDTH_MODE);
    registerHint (widthPowerButton, R::WIDTH_ENABLED);
    registerHint (widthButton, R::WIDTH_ENABLED);
    registerHint (monoButton, R::MONO_MODE);
    registerHint (bassMonoSlider, R::BASS_MONO_FREQ);
    registerHint (bassMonoPowerButton, R::BASS_MONO_ENABLED);
    registerHint (bassMonoButton, R::BASS_MONO_ENABLED);
    hints.registerComponent (bassMonoListenButton, "BASS_MONO_LISTEN", "Bass Mono listen");
    registerHint (panSlider, R::PAN);
    registerHint (dualPanLSlider, R::DUAL_PAN_L);
    registerHint (dualPanRSlider, R::DUAL_PAN_R);
    registerHint (panModeButton, R::PAN_MODE);
    hints.registerComponent (correlationMeter, "CORRELATION_METER", "Correlation meter");
    registerHint (trimSlider, R::TRIM);
    registerHint (gainModeButton, R::GAIN_MODE);
    registerHint (midSideModeLabel, R::MID_SIDE_MODE);
    registerHint (midSideModeBox, R::MID_SIDE_MODE);
}

MainSection::~MainSection()
{
    // Without its children first, clearing the look-and-feel would walk every widget of the
    // section (and rebuild every slider's text box) only for them to be deleted.
    removeAllChildren();
    setLookAndFeel (nullptr);
    // Ends listening together with its button. A rebuilt section starts with that button off, so
    // without this the processor could go on listening while the button says otherwise.
    editor.getProcessor().setBassMonoListen (false);
    // These knobs had their look-and-feel set directly, so clearing the section's does not reach
    // them. Each has to let go of knobLookAndFeel before that member is destroyed.
    midGainSlider.setLookAndFeel (nullptr);
    sideGainSlider.setLookAndFeel (nullptr);
    for (auto* knob : { &panSlider, &dualPanLSlider, &dualPanRSlider })
        knob->setLookAndFeel (nullptr);
    for (auto& knob : timingLeftSliders)
        knob->setLookAndFeel (nullptr);
    for (auto& knob : timingRightSliders)
        knob->setLookAndFeel (nullptr);
}

//==================================================================================================
void MainSection::registerHint (juce::Component& component, Resources::ParamIndex index)
{
    editor.getHintsPanel().registerComponents (component, entry (index));
}

int MainSection::getInputCount() const { return editor.getProcessor().getTotalNumInputChannels(); }
int MainSection::getOutputCount() const { return editor.getProcessor().getTotalNumOutputChannels(); }

// Gives the value in its normalised form, from 0 to 1. A missing parameter reads as 0, which
// updateWidthMode and updatePanMode take as the single mode.
float MainSection::normalisedValue (Resources::ParamIndex index) const
{
    auto* parameter = state.getParameter (id (index));
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

void MainSection::setupPowerButton (BV::SVGButton& button)
{
    const auto& theme = editor.getTheme();
    button.setSVG (BV::Ids::SvgButton::offDrawable, theme.powerIcon.get());
    button.setSVG (BV::Ids::SvgButton::onDrawable, theme.powerIconAccent.get());
    addAndMakeVisible (button);
}

void MainSection::setupLinkButton (BV::SVGButton& button)
{
    const auto& theme = editor.getTheme();
    button.setSVG (BV::Ids::SvgButton::offDrawable, theme.linkIcon.get());
    button.setSVG (BV::Ids::SvgButton::onDrawable, theme.linkIconAccent.get());
    addAndMakeVisible (button);
}

// Shared by the single and the two dual pan knobs. They are added hidden, and updatePanMode
// decides which of them appear.
void MainSection::setupPanKnob (BV::Slider& knob)
{
    using namespace BV::Ids;
    knob.setValue (Rotary::valueShown, true);
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setValue (Rotary::arcStart, 2);
    knob.setLookAndFeel (&knobLookAndFeel);
    setKnobRange (knob);
    addChildComponent (knob);
    knob.setValue (Rotary::unitShown, true);
    knob.setValue (Rotary::unitBelow, true);
}

void MainSection::setupTimingSlider (BV::Slider& knob, BV::LabelForSlider& label)
{
    // The knob draws no value itself; the label below it does, and is refreshed by the callback
    // set at the end. Both are made visible here for the time being, until updateTimingControls
    // leaves one pair on each side.
    knob.setValue (BV::Ids::Rotary::valueShown, false);
    setKnobRange (knob);
    addAndMakeVisible (knob);
    addAndMakeVisible (label);
    // The label is captured by reference, so it has to exist for as long as the knob can report a
    // change. The array of labels owned by the section provides that.
    knob.onValueChange = [&label] { label.showValue(); };
}

void MainSection::setupLogo (juce::DrawableButton& button, const juce::Drawable* logo, const juce::String& address)
{
    button.setImages (logo);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    button.setWantsKeyboardFocus (false);
    // The address is captured by value, so the click does not depend on the string the caller
    // passed in.
    button.onClick = [address] { BV::openInBrowser (juce::URL (address)); };
    addAndMakeVisible (button);
}

//==================================================================================================
void MainSection::updatePhaseInvertButtons()
{
    // Only shows what the parameters hold: the processor follows the left invert on the right
    // channel while linked or for a mono input, so the right position then shows the linked
    // button. Nothing here writes a parameter, whoever set the mode or the link.
    const auto linked = phaseInvertLinkButton.getToggleState();
    const auto monoIn = getInputCount() == 1;

    // The two conditions are exact opposites, so the position they share shows one button at a
    // time.
    phaseInvertRButton.setVisible (!(linked || monoIn));
    phaseInvertLinkedButton.setVisible (linked || monoIn);

    // The index is -1 when nothing is selected, which matches neither one-sided mode and so counts
    // as two-sided.
    const auto mode = stereoModeBox.getSelectedItemIndex();
    // A single output plays the left channel whatever the mode.
    const auto modeApplies = getOutputCount() > 1;

    // Linking makes sense while both channels are heard, that is for Stereo and Swap. With Left or
    // Right chosen the button is disabled but keeps its state here.
    phaseInvertLinkButton.setEnabled (mode != leftMode && mode != rightMode);

    // Each button can be used wherever what it switches is heard. The linked button switches the
    // left invert, which is heard in every mode: on the left channel, or on the right one that
    // follows it.
    phaseInvertLButton.setEnabled (!modeApplies || mode != rightMode);
    phaseInvertRButton.setEnabled (mode != leftMode);
    phaseInvertLinkedButton.setEnabled (true);

    // Has to come last: with a mono input it disables the link button that the lines above may
    // just have enabled.
    applyChannelLimits();
}

void MainSection::stereoModeChanged()
{
    const auto mode = stereoModeBox.getSelectedItemIndex();

    // The watch is asked first, so the call is made at each change. With the mode tests in front,
    // && would skip it when the user picks Stereo or Swap, and that mark could be left over for a
    // later change the user did not make.
    if (modeChoice.takeUserChoice() && (mode == leftMode || mode == rightMode))
        switchPhaseLinkOff();

    // Runs after the link may have been released, as it reads the link button. If the user picks
    // Left while linked, the link goes off, the right button replaces the linked one, and it is
    // disabled because the right channel is not heard.
    updatePhaseInvertButtons();
}

void MainSection::switchPhaseLinkOff()
{
    // Only the user's own choice in the box gets here, and the box reports it on the message
    // thread: the button's attachment makes the edit there, as the host's own at once.
    JUCE_ASSERT_MESSAGE_THREAD
    phaseInvertLinkButton.setToggleState (false, juce::sendNotificationSync);
}

// Applies what a mono input, and then mono in and out, rule out. It only disables controls and
// replaces icons and colours; nothing in it turns them back. Methods that enable one of these
// controls therefore call it afterwards, and calling it repeatedly does no harm.
void MainSection::applyChannelLimits()
{
    if (getInputCount() != 1)
        return;

    using namespace BV::Ids;
    const auto& theme = editor.getTheme();

    stereoModeBox.setEnabled (false);
    stereoModeBox.setSVG (ComboBox::arrowDrawable, theme.arrowIcon90.get());

    phaseInvertLinkButton.setEnabled (false);
    // With a mono input the right channel follows the left in any case, so the disabled button
    // shows the accent icon even while its parameter is off.
    phaseInvertLinkButton.setSVG (SvgButton::offDrawable, theme.linkIconAccent.get());

    // Mono in and stereo out stops here: delay, width, pan and bass mono still have two outputs to
    // work on.
    if (getOutputCount() == 2)
        return;

    // Only the right channel's own two knobs are disabled. The linked pair at indices 2 and 3
    // moves the left delay, which a single output still uses.
    timingRightSliders[0]->setEnabled (false);
    timingRightSliders[1]->setEnabled (false);
    timingLinkButton.setEnabled (false);
    widthButton.setEnabled (false);
    widthSlider.setEnabled (false);
    widthPowerButton.setEnabled (false);
    // The on state gets the plain icon, so a parameter stored as on does not look active on a
    // control that is out of use. The bass mono switch below is treated alike.
    widthPowerButton.setSVG (SvgButton::onDrawable, theme.powerIcon.get());
    monoButton.setEnabled (false);
    bassMonoListenButton.setEnabled (false);
    bassMonoSlider.setEnabled (false);
    bassMonoButton.setEnabled (false);
    bassMonoPowerButton.setEnabled (false);
    bassMonoPowerButton.setSVG (SvgButton::onDrawable, theme.powerIcon.get());
    panSlider.setEnabled (false);
    panSlider.setColour (juce::Slider::thumbColourId, theme.iconColour);
    dualPanLSlider.setEnabled (false);
    dualPanRSlider.setEnabled (false);
    panModeButton.setEnabled (false);
    widthModeButton.setEnabled (false);
    gainModeButton.setEnabled (false);
}

void MainSection::updateMonoMode()
{
    const auto mono = monoButton.getToggleState();

    // Sets the enabled state in both directions, so leaving mono brings these controls back
    // without any further step.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &widthSlider, &widthButton, &bassMonoListenButton, &bassMonoSlider, &bassMonoButton })
        c->setEnabled (!mono);

    // The listen button is disabled in mono and could not be switched off by hand. The synchronous
    // notification passes the change on at once, and its handler tells the processor to stop
    // listening.
    if (mono)
        bassMonoListenButton.setToggleState (false, juce::sendNotificationSync);

    // The loop above may have enabled controls that a mono layout rules out. With one input, one
    // output and mono switched off it enables the width knob, and this call disables it again.
    applyChannelLimits();
}

void MainSection::updateWidthMode()
{
    // With one output the single knob is shown whatever the parameter holds. Otherwise 0 means
    // single and any other value dual, and the parameter itself is left untouched.
    const auto dual = getOutputCount() > 1 && normalisedValue (R::WIDTH_MODE) != 0.0f;
    widthSlider.setVisible (!dual);
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{ &midGainSlider, &sideGainSlider, &midLabel, &sideLabel })
        c->setVisible (dual);
}

void MainSection::updatePanMode()
{
    // Same rule as for the width. The caption "Pan" is not in the list below, as it stays visible
    // in both modes.
    const auto dual = getOutputCount() > 1 && normalisedValue (R::PAN_MODE) != 0.0f;
    panSlider.setVisible (!dual);
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{ &dualPanLSlider, &dualPanRSlider, &dualPanLLabel, &dualPanRLabel })
        c->setVisible (dual);
}

void MainSection::updateTimingControls()
{
    // The power state affects the colour and the enabled state of the labels. Which knobs are
    // visible depends on the unit and the link alone.
    const auto on = timingPowerButton.getToggleState();

    // The caption is the parameter's own text for the current unit, so it cannot differ from the
    // choice list.
    if (auto* type = state.getParameter (id (R::TIMING_TYPE)))
        timingTypeButton.setButtonText (type->getCurrentValueAsText());

    const auto ms = timingTypeButton.getToggleState();
    const auto linked = timingLinkButton.getToggleState();
    const auto& theme = editor.getTheme();

    // Handles a knob and its label together, so that a value is not left standing under a hidden
    // knob.
    const auto show = [&] (ToggleSlider& knob, BV::LabelForSlider& label, bool visible)
    {
        label.setColour (BV::Ids::LabelForSlider::valueColour, on ? theme.accentColour : theme.iconColour);
        label.setEnabled (on);
        knob.setVisible (visible);
        label.setVisible (visible);
    };

    // The six conditions leave one knob visible on each side. With milliseconds and the link on,
    // these are left index 1 and right index 3, both bound to the left delay in milliseconds, so
    // moving one moves the other.
    show (*timingLeftSliders[0], *timingLeftLabels[0], !ms);
    show (*timingLeftSliders[1], *timingLeftLabels[1], ms);
    show (*timingRightSliders[0], *timingRightLabels[0], !ms && !linked);
    show (*timingRightSliders[1], *timingRightLabels[1], ms && !linked);
    show (*timingRightSliders[2], *timingRightLabels[2], !ms && linked);
    show (*timingRightSliders[3], *timingRightLabels[3], ms && linked);
}

// Stores a plain value in a parameter: rounded to the range's step, limited to its ends and then
// normalised, as setValueNotifyingHost takes 0 to 1. A missing parameter is skipped.
void MainSection::writeValue (Resources::ParamIndex index, const juce::NormalisableRange<float>& range, float value)
{
    auto* parameter = state.getParameter (id (index));
    if (parameter == nullptr)
        return;

    auto v = value;
    // Rounds to the nearest step counted from the start of the range. With a start of 0 and a step
    // of 0.01, 1.0884 becomes 108.84 steps, then 109, and so 1.09. A step of 0 means a continuous
    // range and is left alone, which also avoids dividing by zero.
    if (range.interval > 0.0f)
        v = range.start + range.interval * std::floor ((v - range.start) / range.interval + 0.5f);
    // Limited after rounding, since the nearest step can lie past the end when the range is not a
    // whole number of steps.
    v = juce::jlimit (range.start, range.end, v);
    parameter->setValueNotifyingHost (range.convertTo0to1 (v));
}

void MainSection::convertTimingValues()
{
    // This is the unit just chosen, so the values are read from the other unit's parameters and
    // written to this one's. The parameters read from keep what they hold.
    const auto ms = timingTypeButton.getToggleState();
    auto fs = (float) editor.getProcessor().getSampleRate();

    // Before the host has prepared playback there is no rate; converting at a common one keeps
    // the delay close to what it was, where skipping would put the other unit's stale value in
    // force.
    if (!(fs > 0.0f) || !std::isfinite (fs))
        fs = fallbackSampleRate;

    const auto& resources = *Resources::getInstance();
    const auto& samples = resources.timingSamplesRange;
    const auto& millis = resources.timingMsRange;

    // At 48000 Hz, 480 samples become 480 * 1000 / 48000 = 10 ms, and 10 ms become 480 samples
    // again. Both channels are converted even while linked, so the right delay is in the current
    // unit when the link is released. writeValue rounds and limits each result, so a delay beyond
    // the new unit's range ends at its limit.
    if (ms)
    {
        const auto l = samples.convertFrom0to1 (normalisedValue (R::TIMING_SAMPLES_L));
        const auto r = samples.convertFrom0to1 (normalisedValue (R::TIMING_SAMPLES_R));
        writeValue (R::TIMING_MS_L, millis, l * 1000.0f / fs);
        writeValue (R::TIMING_MS_R, millis, r * 1000.0f / fs);
    }
    else
    {
        const auto l = millis.convertFrom0to1 (normalisedValue (R::TIMING_MS_L));
        const auto r = millis.convertFrom0to1 (normalisedValue (R::TIMING_MS_R));
        writeValue (R::TIMING_SAMPLES_L, samples, l / 1000.0f * fs);
        writeValue (R::TIMING_SAMPLES_R, samples, r / 1000.0f * fs);
    }
}

// Offers the slopes in a menu, as the slope button is not bound to its parameter. The raw value
// supplies the index to mark, the parameter object takes the new choice, and without either of
// them no menu opens.
void MainSection::showSlopeMenu()
{
    auto* slope = state.getParameter (id (R::HP_SLOPE));
    auto* raw = state.getRawParameterValue (id (R::HP_SLOPE));
    if (slope == nullptr || raw == nullptr)
        return;

    const auto current = (int) raw->load();
    const auto& texts = Resources::getInstance()->highpassSlopes;
    juce::PopupMenu menu;

    // IDs start at 1 because a popup menu uses 0 for being dismissed without a choice.
    for (int i = 0; i < texts.size(); ++i)
        BV::addMenuItem (menu, i + 1, texts[i], true, i == current,
                         [self = juce::Component::SafePointer<MainSection> (this), slope, i]
                         {
                             // The section may have been rebuilt while the menu was open.
                             if (self == nullptr)
                                 return;
                             // The gesture's start and end around the change let the host treat it
                             // as one complete edit by the user. The index is normalised first: in
                             // a choice of four, index 2 becomes 2/3.
                             slope->beginChangeGesture();
                             slope->setValueNotifyingHost (slope->convertTo0to1 ((float) i));
                             slope->endChangeGesture();
                         });

    // Shown without a modal loop: the host may close the editor while the menu is open, and the
    // menu then closes with its target.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&highpassSlopeButton));
}

// Hands the current image set to the buttons, the trim fader and both look-and-feels. It is called
// from each layout, so the images follow the editor's size. Without a set it returns early and
// what was set before stays in place.
void MainSection::applyThemeImages()
{
    const auto* images = editor.getImageSet();
    if (images == nullptr)
        return;

    using namespace BV::Ids;
    const auto& theme = editor.getTheme();
    const auto setPair = [] (BV::Button& b, const std::array<juce::Image, 2>& pair)
    {
        b.setImage (Button::offImage, pair[0]);
        b.setImage (Button::onImage, pair[1]);
    };

    setPair (phaseInvertLButton, images->phaseLeftButton);
    setPair (phaseInvertRButton, images->phaseRightButton);
    // Uses the images of the right button, whose place the linked button takes, so only its
    // behaviour changes with the link.
    setPair (phaseInvertLinkedButton, images->phaseRightButton);
    setPair (monoButton, images->monoButton);
    trimSlider.setImage (Slider::image, images->trimFader);
    // The large and the small knobs are drawn by separate look-and-feels, so each needs the
    // background image.
    sectionLookAndFeel.setImage (Rotary::backgroundImage, images->knob);
    knobLookAndFeel.setImage (Rotary::backgroundImage, images->knob);
    knobLookAndFeel.setColour (juce::Slider::rotarySliderFillColourId, theme.accentColour);
    knobLookAndFeel.setColour (Rotary::valueColour, theme.textColour);
    phaseInvertLinkButton.setImage (Button::offImage, images->roundButton[0]);
    phaseInvertLinkButton.setImage (Button::onImage, images->roundButton[1]);
}

//==================================================================================================
void MainSection::resized()
{
    using namespace BV::Ids;
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    // The five font slots belong to the editor and scale with this section's height: at 1000 high
    // they are 19, 26, 32, 43 and 48. They are set before anything is placed, because giving a
    // child a new size runs its resized at once, and the gain section reads slot 2 there.
    const auto& typeface = Resources::getInstance()->defaultTypeface;
    const float fontHeights[]{ 0.019f, 0.026f, 0.032f, 0.043f, 0.048f };
    for (int k = 0; k < 5; ++k)
        editor.setFont (k, juce::Font (typeface).withHeight (H * fontHeights[k]));
    const auto font = [this] (int slot) { return editor.getFont (slot); };

    const std::pair<int, int> sectionFonts[]{
        { Button::font, 3 },
        { Label::font, 3 },
        { Rotary::valueFont, 4 },
        { Linear::valueFont, 3 },
        { Linear::unitFont, 3 },
        { Rotary::unitFont, 2 },
        { ComboBox::font, 3 },
        { LabelForSlider::nameFont, 3 },
        { LabelForSlider::valueFont, 2 },
    };
    // Set on the look-and-feel, these are the fonts for the section as a whole; the controls that
    // need another size are given their own below.
    for (const auto& [resourceId, slot] : sectionFonts)
        sectionLookAndFeel.setFont (resourceId, font (slot));

    editor.setHintsFont (font (2));

    timingLeftLabel.setFont (Label::font, font (4));
    timingRightLabel.setFont (Label::font, font (4));
    for (auto& label : correlationScaleLabels)
        label.setFont (Label::font, font (1));
    bassMonoSlider.setFont (Linear::valueFont, font (2));
    bassMonoSlider.setFont (Linear::unitFont, font (2));
    midSideModeBox.setFont (ComboBox::font, font (1));
    // The width allowed here is the width the button gets further down, so the two figures have to
    // change together.
    highpassButton.setFont (Button::font, fittedFont (font (3), { highpassButton.getButtonText() }, 0.1f * W));
    // Fitted to all of the unit's texts and not just the current one, so the caption keeps its
    // size when the unit is switched.
    if (auto* type = state.getParameter (id (R::TIMING_TYPE)))
        timingTypeButton.setFont (Button::font, fittedFont (font (2), type->getAllValueStrings(), 0.065f * W));

    applyThemeImages();

    // One resource with two values: the first for the section's look, which draws the large knobs,
    // the second for the look of the small ones.
    struct Proportion
    {
        int resourceId;
        float section, knob;
    };
    const Proportion proportions[]{
        // id                    section  knob
        { Rotary::arcSize, 0.625f, 0.68f },      { Rotary::arcThickness, 0.027f, 0.04f },
        { Rotary::unitGap, -0.01f, 0.0f },       { Rotary::textBoxOffsetY, 0.03f, 0.03f },
        { Rotary::pointerSize, 0.031f, 0.035f }, { Rotary::pointerDistance, 0.238f, 0.252f },
        { Rotary::backgroundSize, 0.95f, 1.0f }, { Slider::hitWidth, 0.85f, 0.85f },
        { Slider::hitHeight, 0.85f, 0.85f },
    };
    for (const auto& p : proportions)
        sectionLookAndFeel.setValue (p.resourceId, (double) p.section);
    for (const auto& p : proportions)
        knobLookAndFeel.setValue (p.resourceId, (double) p.knob);
    knobLookAndFeel.setValue (Rotary::textBoxOffsetX, 0.0);
    knobLookAndFeel.setFont (Rotary::valueFont, font (2));
    knobLookAndFeel.setFont (Rotary::unitFont, font (0));

    phaseInvertLinkButton.setValue (SvgButton::insetX, (double) 0.33f);
    phaseInvertLinkButton.setValue (SvgButton::insetY, (double) 0.33f);

    // The offsets mirror each other, since the buttons stand to the left and right of the link
    // button. The linked button takes the value of the right one it replaces.
    phaseInvertLButton.setValue (Button::textOffsetX, (double) 0.04f);
    phaseInvertRButton.setValue (Button::textOffsetX, (double) -0.04f);
    phaseInvertLinkedButton.setValue (Button::textOffsetX, (double) -0.04f);
    for (auto* b : { &phaseInvertLButton, &phaseInvertRButton, &phaseInvertLinkedButton })
        b->setValue (Button::textOffsetY, (double) -0.02f);

    // The tables below give centres, and this turns them into a top left corner. A centre of 500
    // with a width of 100 starts at 450.
    const auto place = [] (juce::Component& c, float cx, float cy, float w, float h)
    { BV::Utils::setBoundsFloat (c, cx - w / 2.0f, cy - h / 2.0f, w, h); };

    struct Placement
    {
        juce::Component* control;
        float centreX, centreY, width, height;
    };

    // Knobs and power buttons are sized by the width alone and use the value for both sides, so
    // they stay round whatever the section's proportions are.
    const auto smallKnob = 0.135f * W;
    const auto largeKnob = 0.218f * W;
    const auto power = 0.036f * W;

    // The right and the linked button get identical bounds, as one of them is hidden at any time.
    // Both columns lie 0.0847 of the width from the link button's centre at 0.1675.
    const Placement phaseRow[]{
        { &phaseInvertLButton, 0.1675f * W - 0.0847f * W, 0.0902f * H, 0.117f * W, 0.155f * H },
        { &phaseInvertRButton, 0.1675f * W + 0.0847f * W, 0.0902f * H, 0.117f * W, 0.155f * H },
        { &phaseInvertLinkedButton, 0.1675f * W + 0.0847f * W, 0.0902f * H, 0.117f * W, 0.155f * H },
    };
    for (const auto& p : phaseRow)
        place (*p.control, p.centreX, p.centreY, p.width, p.height);

    const Placement leftAndTop[]{
        // control                  centre x         centre y      width        height
        { &phaseInvertLinkButton, 0.1675f * W, 0.094f * H, 0.103f * H, 0.103f * H },
        { &stereoModeBox, 0.1675f * W, 0.195f * H, 0.145f * W, 0.074f * H },
        { &phaseShiftSlider, 0.1675f * W, 0.41f * H, largeKnob, largeKnob },
        { &phaseShiftPowerButton, 0.103f * W, 0.547f * H, power, power },
        { &phaseShiftButton, 0.1675f * W, 0.547f * H, 0.1f * W, 0.06f * H },
        { &highpassFreqSlider, 0.1675f * W, 0.735f * H, largeKnob, largeKnob },
        { &highpassPowerButton, 0.09f * W, 0.872f * H, power, power },
        { &highpassButton, 0.1675f * W, 0.872f * H, 0.1f * W, 0.06f * H },
        { &highpassSlopeButton, 0.2475f * W, 0.872f * H, 0.035f * W, 0.03f * W },
        { &timingLinkButton, 0.5f * W, 0.075f * H, 0.052f * W, 0.052f * W },
        { &timingTypeButton, 0.5f * W, 0.123f * H, 0.065f * W, 0.05f * H },
    };
    for (const auto& p : leftAndTop)
        place (*p.control, p.centreX, p.centreY, p.width, p.height);

    // The knobs for samples and milliseconds lie exactly on top of each other, which lets
    // updateTimingControls switch between them by visibility alone. The four on the right are
    // stacked in the same way.
    for (size_t i = 0; i < timingLeftSliders.size(); ++i)
    {
        place (*timingLeftSliders[i], 0.4f * W, 0.099f * H, smallKnob, smallKnob);
        timingLeftLabels[i]->setFont (Label::font, font (2));
        place (*timingLeftLabels[i], 0.4f * W, 0.195f * H, 0.08f * W, 0.05f * H);
    }
    for (size_t i = 0; i < timingRightSliders.size(); ++i)
    {
        timingRightLabels[i]->setFont (LabelForSlider::nameFont, font (3));
        place (*timingRightSliders[i], 0.6f * W, 0.099f * H, smallKnob, smallKnob);
        timingRightLabels[i]->setFont (Label::font, font (2));
        place (*timingRightLabels[i], 0.6f * W, 0.195f * H, 0.08f * W, 0.05f * H);
    }

    // Single and dual controls are all placed here whatever the mode, hidden ones included, so
    // they are in position when a mode shows them.
    const Placement others[]{
        // control                  centre x                  centre y       width          height
        { &timingLeftLabel, 0.4f * W, 0.099f * H, smallKnob, smallKnob },
        { &timingRightLabel, 0.6f * W, 0.099f * H, smallKnob, smallKnob },
        { &timingPowerButton, 0.463f * W, 0.195f * H, power, power },
        { &timingButton, 0.514f * W, 0.195f * H, 0.2f * W, 0.05f * H },
        { &widthSlider, 0.5f * W, 0.407f * H, largeKnob, largeKnob },
        { &midGainSlider, 0.42f * W, 0.38f * H, smallKnob, smallKnob },
        { &sideGainSlider, 0.58f * W, 0.38f * H, smallKnob, smallKnob },
        { &midLabel, 0.42f * W, 0.475f * H, 0.08f * W, 0.05f * H },
        { &sideLabel, 0.58f * W, 0.475f * H, 0.08f * W, 0.05f * H },
        { &widthPowerButton, 0.433f * W, 0.544f * H, power, power },
        { &widthButton, 0.5f * W, 0.544f * H, 0.1f * W, 0.06f * H },
        { &widthModeButton, 0.565f * W, 0.544f * H, 0.05f * W, 0.05f * H },
        { &monoButton, 0.5f * W, 0.6725f * H, 0.145f * W, 0.14f * H },
        { &bassMonoSlider, 0.5f * W, 0.784f * H, 0.234f * W, 0.055f * H },
        { &bassMonoPowerButton, 0.405f * W, 0.872f * H, power, power },
        { &bassMonoButton, 0.5f * W, 0.872f * H, 0.15f * W, 0.06f * H },
        { &bassMonoListenButton, 0.598f * W, 0.872f * H, 0.045f * W, 0.045f * W },
        { &panSlider, 0.833f * W, 0.099f * H, smallKnob, smallKnob },
        { &dualPanLSlider, 0.733f * W, 0.099f * H, smallKnob, smallKnob },
        { &dualPanRSlider, 0.933f * W, 0.099f * H, smallKnob, smallKnob },
        { &panLabel, 0.816f * W, 0.195f * H, 0.08f * W, 0.05f * H },
        { &panModeButton, 0.86f * W, 0.195f * H, 0.05f * W, 0.05f * H },
        { &dualPanLLabel, 0.733f * W, 0.195f * H, 0.08f * W, 0.05f * H },
        { &dualPanRLabel, 0.933f * W, 0.195f * H, 0.08f * W, 0.05f * H },
        { clipLeds[0].get(), 0.833f * W - 0.0487f * W, 0.2773f * H, 0.07f * W, 0.052f * H },
        { clipLeds[1].get(), 0.833f * W + 0.0487f * W, 0.2773f * H, 0.07f * W, 0.052f * H },
    };
    for (const auto& p : others)
        place (*p.control, p.centreX, p.centreY, p.width, p.height);

    // Rounded to whole pixels: at a height of 600, slot 2 is 19.2 high, 0.85 of that is 16.32, and
    // the boxes get 16.
    const auto valueTextHeight = (float) std::nearbyint (0.85f * font (2).getHeight());
    for (auto& box : peakValueBoxes)
        box->setFontHeight (valueTextHeight, 1.0f);

    const auto gainCaptionY = 0.8285f * H;
    // The caption and its mode button share this smaller font, four fifths of slot 3, so they
    // match in their row.
    const auto captionFont = font (3).withHeight (0.8f * font (3).getHeight());
    gainLabel.setFont (Label::font, captionFont);
    gainModeButton.setFont (Button::font, captionFont);
    const Placement meters[]{
        { peakValueBoxes[0].get(), 0.833f * W - 0.048f * W, 0.3377f * H, 0.07f * W, 0.025f * H },
        { peakValueBoxes[1].get(), 0.833f * W + 0.048f * W, 0.3377f * H, 0.07f * W, 0.025f * H },
        { &gainSection, 0.833f * W, 0.577f * H, 0.25f * W, 0.47f * H },
        // The gain caption row sits lower than 0.802H, where its letters lay in the faders'
        // travel and their caps covered them at the lowest gains: now it is centred in the room
        // between the faders' ends and the correlation meter, in a font that room allows.
        { &gainModeButton, 0.884f * W, gainCaptionY, 0.05f * W, 0.05f * H },
        { &gainLabel, 0.833f * W, gainCaptionY, 0.2f * W, 0.05f * H },
        { &correlationMeter, 0.833f * W, 0.8684f * H, 0.148f * W, 0.035f * H },
        { &correlationScaleLabels[0], 0.833f * W - 0.104f * W, 0.8684f * H, 0.02f * H, 0.02f * H },
        { &correlationScaleLabels[1], 0.833f * W + 0.104f * W, 0.8684f * H, 0.02f * H, 0.02f * H },
    };
    for (const auto& p : meters)
        place (*p.control, p.centreX, p.centreY, p.width, p.height);

    trimSlider.setValue (Linear::thumbSize, 1.0);
    trimSlider.setValue (Linear::valueBarThickness, (double) 0.06f);

    // The trim fader and the mid/side box set the fixed edges of this row. The captions beside
    // them are fitted to those edges below.
    const Placement bottomRow[]{
        { &trimSlider, 0.586f * W, 0.9615f * H, 0.282f * W, 0.08f * H },
        { &midSideModeBox, 0.904f * W, 0.9615f * H, 0.15f * H, 0.05f * H },
        { &makerLogoButton, 0.138f * W, 0.9615f * H, 0.195f * W, 0.03f * H },
    };
    for (const auto& p : bottomRow)
        place (*p.control, p.centreX, p.centreY, p.width, p.height);

    // Along the bottom the boxes of the captions reach into their neighbours: the trim caption's
    // and value's into the fader, whose thumb then covered them, and the mid/side caption's into
    // its box, whose text then covered the colon. Each caption keeps the outer edge of its box and
    // ends where its neighbour begins, with its font made smaller where the text would not fit.
    const auto y = 0.9615f * H;
    // These repeat the fader's edges from the table above, half of 0.282 to either side of 0.586.
    // At a width of 1000 they are 445 and 727. A change to the fader's entry has to be made here
    // as well, or the captions overlap it again.
    const auto trimLeft = 0.586f * W - 0.141f * W, trimRight = 0.586f * W + 0.141f * W;
    // Places by left and right edge instead of by centre, since the texts must end where a
    // neighbour begins. Edges that cross give an empty box and not a negative width.
    const auto spanned = [&] (juce::Component& c, float left, float right, float height)
    { BV::Utils::setBoundsFloat (c, left, y - height / 2.0f, std::max (0.0f, right - left), height); };

    spanned (trimLabel, 0.43f * W - 0.0675f * W, trimLeft, 0.03f * H);
    // The width passed for fitting is the width of the box just set: at 1000 wide, from 362.5 to
    // 445, thus 82.5.
    trimLabel.setFont (Label::font,
                       fittedFont (font (3), { trimLabel.getText() }, trimLeft - (0.43f * W - 0.0675f * W)));

    // The value ends a little inside its box, clear of the dark ground of the mid/side mode.
    const auto valueRight = 0.747f * W + 0.06f * H - 0.006f * H;
    // The value shows with its suffix when the label adds it; room is kept for both ends of the range.
    juce::StringArray trimTexts;
    // The widest text may belong to either end of the range, and the suffix may or may not be in
    // the text already. Measuring all four variants keeps the font the same while the value moves.
    for (const auto v : { trimSlider.getMinimum(), trimSlider.getMaximum() })
        trimTexts.addArray (
            { trimSlider.getTextFromValue (v), trimSlider.getTextFromValue (v) + trimSlider.getSuffix() });
    // At 1000 by 600 the box runs from 727 to 779.4, which leaves 52.4 for the widest of those
    // texts.
    const auto valueFont = fittedFont (font (2), trimTexts, valueRight - trimRight);
    trimValueLabel.setFont (LabelForSlider::nameFont, valueFont);
    trimValueLabel.setFont (LabelForSlider::valueFont, valueFont);
    spanned (trimValueLabel, trimRight, valueRight, 0.05f * H);
    // Setting bounds calls resized only when the size changes. Calling it here lays the label out
    // again with the fonts just set in any case.
    trimValueLabel.resized();

    // The second value is the left edge of the mid/side box, which is 0.15 of the height wide and
    // centred at 0.904 of the width. At 1000 by 600 the caption runs from 793 to 859.
    const auto captionLeft = 0.835f * W - 0.07f * H, boxLeft = 0.904f * W - 0.075f * H;
    midSideModeLabel.setFont (Label::font,
                              fittedFont (font (1), { midSideModeLabel.getText() }, boxLeft - captionLeft));
    spanned (midSideModeLabel, captionLeft, boxLeft, 0.05f * H);

    BV::Utils::setBoundsFloat (partnerLogoButton, 0.243f * W, 0.948f * H, 0.089f * W, 0.028f * H);
}

void MainSection::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    const auto& theme = editor.getTheme();

    g.setColour (theme.iconColour);
    // A rule between the link button above and the unit button below, as wide as the unit button.
    g.drawLine (0.5f * W - 0.0325f * W, 0.1f * H, 0.5f * W + 0.0325f * W, 0.1f * H, 0.002f * W);

    // The phase and high-pass knobs have their dots in any mode. The width knob gets them only
    // while it is shown; in dual mode the mid and side knobs take its place without dots.
    std::vector<juce::Slider*> knobs{ &phaseShiftSlider, &highpassFreqSlider };
    if (!widthModeButton.getToggleState())
        knobs.push_back (&widthSlider);

    const auto d = 0.0045f * W;
    // A fixed radius, chosen by the section's width like the knobs: their boxes reach 0.109 of the
    // width from the centre, so the dots lie inside them.
    const auto r = 0.083f * W;

    for (auto* knob : knobs)
    {
        const auto rotary = knob->getRotaryParameters();
        auto area = knob->getBounds().toFloat();
        // A component's bounds leave out its transform, so it is applied here to find where the
        // knob really appears in the section.
        if (knob->isTransformed())
            area = area.transformedBy (knob->getTransform());
        const auto centre = area.getCentre();

        // Eleven dots mark ten equal parts of the knob's travel, both ends included. With the
        // range set by setKnobRange they are 0.46 radians apart.
        for (int j = 0; j <= 10; ++j)
        {
            const auto angle =
                rotary.startAngleRadians + (rotary.endAngleRadians - rotary.startAngleRadians) / 10.0f * (float) j;
            // Angles count clockwise from the top, so the sine gives x and the cosine is
            // subtracted for y. Dot 5 is at a full turn, straight above the centre; dot 0, 2.3
            // radians before it, is at the lower left. Half the diameter is taken off because an
            // ellipse is placed by its corner.
            g.fillEllipse (centre.x + r * std::sin (angle) - d / 2.0f, centre.y - r * std::cos (angle) - d / 2.0f, d,
                           d);
        }
    }
}
