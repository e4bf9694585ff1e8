/*
 * Runs the audio chain and keeps it in step with the parameters. Listeners on the parameters and
 * choice settings just raise a flag for their group; before a block is processed, updateParameters
 * takes the flags down and the matching update methods work out new settings for the stages.
 * Preparing raises all the flags, because the results also depend on the channel layout and the
 * sample rate. Saved state is one XML document that holds the preset state and, beside it, the
 * groups that presets leave out.
 */
#include "processor/PluginProcessor.h"
#include "editor/PluginEditor.h"

#include "resources/Resources.h"

#include "ProductIdentity.h"
#include "brenvo_plugins_opengl/analysis/DigitalMeterDSP.h"
#include "parameters/internal/ButtonParameter.h"
#include "parameters/internal/SliderParameter.h"
#include "parameters/utils/FloatComparison.h"
#include "presets/document/ParameterStateForm.h"
#include "presets/document/SafeXml.h"
#include "presets/document/StateReading.h"
#include "presets/manager/PresetsManager.h"
#include "presets/settings/SettingsManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// Ramp and fade times are in seconds, so they last equally long at any rate: at 48 kHz, 0.03 s is
// 1440 samples and 0.05 s is 2400.
constexpr float routingRampSeconds = 0.03f;
constexpr float gainPanRampSeconds = 0.03f;
constexpr float filterFadeSeconds = 0.05f;

// Flush denormal results and treat denormal inputs as zero (FTZ | DAZ) for one call; the previous
// mode comes back on every exit.
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals() noexcept : noDenormals() {}

private:
    juce::ScopedNoDenormals noDenormals;
};

using BV::Utils::approximatelyEqual;
} // namespace

PluginProcessor::PluginProcessor()
    : BV::PluginProcessorBase (createBuses(),
                               std::make_unique<BV::PresetsManager> (std::unique_ptr<juce::XmlElement>())),
      mainState (*this, nullptr, "Tolvane", createMainParameterLayout()),
      notInPresetsState (*this, nullptr, "NOT_IN_PRESETS", createNotInPresetsParameterLayout())
{
    using R = Resources;
    auto& res = *R::getInstance();

    res.registerProcessor (this);

    // Preferences: only the first instance of the process adds them and reads the settings file.
    auto& settings = *BV::SettingsManager::getInstance();
    // The settings load after an accepted addition, so that a stored value finds its parameter
    // already there.
    const auto addPreference = [&settings] (auto parameter)
    {
        if (settings.addParameter (parameter))
            settings.loadSettings();
    };

    addPreference (
        std::make_shared<BV::ButtonParameter> (R::id (R::HINTS), R::name (R::HINTS), true, nullptr, "ON", "OFF"));
    addPreference (std::make_shared<BV::SliderParameter> (R::id (R::PLG_W), R::name (R::PLG_W), "px",
                                                          juce::NormalisableRange<double> (250.0, 4000.0, 0.0, 1.0),
                                                          750.0, nullptr));
    addPreference (
        std::make_shared<BV::ChoiceParameter> (R::id (R::THEME), R::name (R::THEME), res.themeNames, 0, nullptr));

    // The starting indices, 0 here and 1 for the pan law, both fall in the default branch of their
    // gain functions.
    balanceLaw = std::make_shared<BV::ChoiceParameter> (R::id (R::BALANCE_LAW), R::name (R::BALANCE_LAW),
                                                        res.balanceLaws, 0, nullptr);
    panLaw = std::make_shared<BV::ChoiceParameter> (R::id (R::PAN_LAW), R::name (R::PAN_LAW), res.panLaws, 1, nullptr);
    getHiddenState().addParameter (balanceLaw);
    getHiddenState().addParameter (panLaw);

    midSideMode = std::make_shared<BV::ChoiceParameter> (R::id (R::MID_SIDE_MODE), R::name (R::MID_SIDE_MODE),
                                                         res.midSideModes, 0, nullptr);
    // This choice goes into the group that the presets manager is not given, so loading a preset
    // leaves it alone while a saved project still carries it.
    notInPresetsHiddenState.addParameter (midSideMode);

    // Both laws enter the sound through updateGainPan alone, hence the shared flag.
    registerToSignal (balanceLaw, [this] { gainPanChanged.exchange (true); });
    registerToSignal (panLaw, [this] { gainPanChanged.exchange (true); });
    registerToSignal (midSideMode, [this] { midSideModeChanged.exchange (true); });

    // The position in this list is the slot in sources that the Source names refer to, so the two
    // orders must match. A list shorter than numSources still compiles, with the missing places
    // set to index 0; a new source therefore needs its entry here, in the right place.
    static constexpr R::ParamIndex sourceIds[numSources]{
        R::PHASE_INVERT_L,
        R::PHASE_INVERT_R,
        R::PHASE_INVERT_LINK,
        R::STEREO_MODE,
        R::PHASE_SHIFT,
        R::PHASE_SHIFT_ENABLED,
        R::HP_FREQ,
        R::HP_ENABLED,
        R::HP_SLOPE,
        R::TIMING_ENABLED,
        R::TIMING_SAMPLES_L,
        R::TIMING_SAMPLES_R,
        R::TIMING_MS_L,
        R::TIMING_MS_R,
        R::TIMING_LINK,
        R::TIMING_TYPE,
        R::MONO_MODE,
        R::WIDTH,
        R::MID_GAIN,
        R::SIDE_GAIN,
        R::WIDTH_ENABLED,
        R::BASS_MONO_FREQ,
        R::BASS_MONO_ENABLED,
        R::GAIN,
        R::GAIN_L,
        R::GAIN_R,
    };

    // The pointers give values in the parameter's own units, such as Hz or dB, and remain valid
    // for as long as mainState exists.
    for (size_t i = 0; i < sources.size(); ++i)
        sources[i] = mainState.getRawParameterValue (R::id (sourceIds[i]));

    // These are kept as parameter objects because the code reads them through getValue(), which is
    // normalised to 0..1: a trim of 100 % reads 1, a centred pan 0.5, and a switch is on from 0.5
    // up.
    bypassParameter = notInPresetsState.getParameter (R::id (R::BYPASS));
    trim = mainState.getParameter (R::id (R::TRIM));
    pan = mainState.getParameter (R::id (R::PAN));
    dualPanL = mainState.getParameter (R::id (R::DUAL_PAN_L));
    dualPanR = mainState.getParameter (R::id (R::DUAL_PAN_R));
    widthMode = mainState.getParameter (R::id (R::WIDTH_MODE));
    panMode = mainState.getParameter (R::id (R::PAN_MODE));
    gainMode = mainState.getParameter (R::id (R::GAIN_MODE));

    const auto ids = [] (std::initializer_list<R::ParamIndex> indices)
    {
        juce::StringArray result;
        for (auto i : indices)
            result.add (R::id (i));
        return result;
    };

    addParamsListener (ids ({ R::STEREO_MODE, R::PHASE_INVERT_L, R::PHASE_INVERT_R, R::PHASE_INVERT_LINK }), &mainState,
                       [this] { routingChanged.exchange (true); });
    addParamsListener (ids ({ R::HP_FREQ, R::HP_ENABLED, R::HP_SLOPE }), &mainState,
                       [this] { highPassChanged.exchange (true); });
    addParamsListener (ids ({ R::PHASE_SHIFT, R::PHASE_SHIFT_ENABLED }), &mainState,
                       [this]
                       {
                           phaseShiftChanged.exchange (true);
                           gainPanChanged.exchange (true); // the phase shift sets the output polarity
                       });
    addParamsListener (ids ({ R::TIMING_SAMPLES_L, R::TIMING_ENABLED, R::TIMING_SAMPLES_R, R::TIMING_MS_L,
                              R::TIMING_MS_R, R::TIMING_LINK, R::TIMING_TYPE }),
                       &mainState, [this] { timingChanged.exchange (true); });
    addParamsListener (ids ({ R::MONO_MODE, R::WIDTH, R::MID_GAIN, R::SIDE_GAIN, R::WIDTH_MODE, R::WIDTH_ENABLED,
                              R::BASS_MONO_FREQ, R::BASS_MONO_ENABLED }),
                       &mainState, [this] { stereoWidthChanged.exchange (true); });
    addParamsListener (ids ({ R::GAIN, R::TRIM, R::PAN, R::GAIN_L, R::GAIN_R, R::GAIN_MODE, R::PAN_MODE, R::DUAL_PAN_L,
                              R::DUAL_PAN_R }),
                       &mainState, [this] { gainPanChanged.exchange (true); });

    auto& presets = *getPresetsManager();
    // Both groups join before the default preset loads, so that it can reach them. The listeners
    // are registered by then as well, so the changes it makes raise their flags.
    presets.add (mainState);
    presets.add (getHiddenState());
    presets.loadDefaultPreset();

    // The filter type is chosen here, since updateHighPass later sets the order, frequency, Q and
    // gain but not the type.
    highPass.get().setFilter (FilterCascade::highPassButterworth, value (hpFreq), 1.0f, 1.0f, 2);

    meterDSP = std::make_shared<BV::DigitalMeterDSP>();
    meterDSP->setAttackMs (0.0f);
    meterDSP->setReleaseMs (500.0f);
}

juce::AudioProcessor::BusesProperties PluginProcessor::createBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

PluginProcessor::~PluginProcessor()
{
    // Undoes the registration made in the constructor. The parameter listeners capture this, so
    // they are cleared while the flags they raise still exist.
    Resources::getInstance()->unregisterProcessor (this);
    getPresetsManager()->removeAllListeners();
    clearParamListeners();
}

const juce::String PluginProcessor::getName() const { return BV::Identity::productName; }

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    // Mono may feed stereo, but stereo input with mono output is refused, so the chain needs no
    // fold-down to one channel.
    return (in == mono && out == mono) || (in == stereo && out == stereo) || (in == mono && out == stereo);
}

juce::AudioProcessorEditor* PluginProcessor::createEditor() { return new PluginEditor (*this); }

//==============================================================================
void PluginProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // The layout, the rate and the block size may all have changed since the last preparation,
    // and every group depends on one of them: the base's reset works each of them out again, as
    // for a new instance, before the blocks below are prepared and come to rest at the result.
    currentSampleRate = sampleRate;
    raiseEveryChangeFlag();

    BV::PluginProcessorBase::prepareToPlay (sampleRate, maximumBlockSize);

    const auto channels = (juce::uint32) getMainBusNumOutputChannels();
    // A negative block size from the host counts as 0, which keeps the unsigned conversion from
    // turning it into a huge number.
    const auto maxBlock = (juce::uint32) std::max (0, maximumBlockSize);
    // The filters and the meter follow the output's channel count. The two delays handle one
    // channel apiece, and the mid/side codec and the width stage take a pair even when the output
    // is mono, where they are not run.
    const juce::dsp::ProcessSpec chainSpec{ sampleRate, maxBlock, channels };
    const juce::dsp::ProcessSpec monoSpec{ sampleRate, maxBlock, 1 };
    const juce::dsp::ProcessSpec stereoSpec{ sampleRate, maxBlock, 2 };

    // At least two channels are allocated, also for a mono output. The length matters beyond this
    // buffer: processDsp handles no more samples per call than fit in it.
    scratch.setSize ((int) std::max (2u, channels), (int) maxBlock, false, false, false);

    phaseShifter.prepare (chainSpec, filterFadeSeconds);
    phaseShifter.get().prepare (chainSpec);
    highPass.prepare (chainSpec, filterFadeSeconds);
    highPass.get().prepare (chainSpec);

    for (auto& stage : timing)
        stage.prepare (monoSpec);
    // The base's preparation above may already have taken this flag down, and the delay stages
    // have been prepared since, so the delays must be set again. The reset() call below does that
    // through updateParameters.
    timingChanged.exchange (true);

    codingCodec.prepare (stereoSpec);
    stereoWidth.prepare (stereoSpec);

    meterDSP->prepare (chainSpec);

    reset();

    stereoCorrelation.prepare ((int) maxBlock);
}

void PluginProcessor::reset()
{
    BV::PluginProcessorBase::reset();

    // The new targets must be in place before the stages reset, so that they start from these
    // values and do not ramp from the old ones.
    updateParameters();

    const auto rate = getOutputSpec().sampleRate;
    routing.reset (rate, routingRampSeconds);
    for (auto& stage : timing)
        stage.reset (rate);
    stereoWidth.reset (rate);
    gainPan.reset (rate, gainPanRampSeconds);

    stereoCorrelation.reset();
}

//==============================================================================
float PluginProcessor::samplesToMs (float samples) const noexcept
{
    // At 48 kHz, 480 samples give 10 ms. Before the first preparation the rate may be 0, and the
    // result is then 0 instead of a division by zero.
    return currentSampleRate > 0.0 ? samples * 1000.0f / (float) currentSampleRate : 0.0f;
}

float PluginProcessor::msToSamples (float ms) const noexcept { return (float) currentSampleRate * (ms / 1000.0f); }

void PluginProcessor::setBassMonoListen (bool listen)
{
    // The value is stored before the flag is raised. In the other order the audio thread could
    // take the flag down, read the old value and miss the change.
    bassMonoListen.store (listen);
    stereoWidthChanged.exchange (true);
}

void PluginProcessor::setCorrelationEnabled (bool shouldBeEnabled) { correlationEnabled.store (shouldBeEnabled); }

//==============================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    auto& presets = *getPresetsManager();
    juce::XmlElement xml (presets.rootTag);
    presets.saveStateToXml (xml, true);

    // A null result adds nothing. The parent element takes ownership of the child, hence the
    // release.
    if (auto child = BV::ParameterStateForm::toXml (notInPresetsState))
        xml.addChildElement (child.release());

    notInPresetsHiddenState.addToXml (xml);
    copyXmlToBinary (xml, destination);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The state comes from a project file: too deep a document counts as corrupt, and a value the
    // parameters cannot hold (not finite, an index outside its list) is ignored.
    const auto xml = BV::SafeXml::fromBinary (data, sizeInBytes);

    // The groups outside the presets are read after the preset part has been accepted, so a
    // rejected document leaves bypass and the mid/side mode as they were.
    if (!getPresetsManager()->loadStateFromXml (xml.get(), true))
        return;

    // A document without this child leaves the present values in place.
    if (auto* child = BV::StateReading::findChildIgnoringCase (*xml, notInPresetsState.state.getType().toString()))
        BV::StateReading::replaceParameterState (notInPresetsState, *child);

    BV::StateReading::loadGroup (notInPresetsHiddenState, *xml);
}

//==============================================================================
bool PluginProcessor::isPhaseShiftOn() const noexcept
{
    // A shift at the bottom of its range counts as off even with the switch on. Both the filter's
    // enablement and the output polarity ask this method, so the two agree.
    return isOn (phaseShiftEnabled)
           && !approximatelyEqual (value (phaseShift), Resources::getInstance()->phaseShiftRange.start);
}

void PluginProcessor::raiseEveryChangeFlag() noexcept
{
    for (auto* flag : { &routingChanged, &highPassChanged, &phaseShiftChanged, &timingChanged, &stereoWidthChanged,
                        &midSideModeChanged, &gainPanChanged })
        flag->exchange (true);
}

void PluginProcessor::updateParameters()
{
    // Each flag is lowered before its update runs. A change that arrives during the update raises
    // it again and is handled at the next call; lowering it afterwards would lose that change.
    if (routingChanged.exchange (false))
        updateRouting();
    if (highPassChanged.exchange (false))
        updateHighPass();
    if (phaseShiftChanged.exchange (false))
        updatePhaseShift();
    if (timingChanged.exchange (false))
        updateTiming();
    if (stereoWidthChanged.exchange (false))
        updateStereoWidth();
    if (midSideModeChanged.exchange (false))
        updateMidSideMode();
    if (gainPanChanged.exchange (false))
        updateGainPan();
}

void PluginProcessor::updateRouting()
{
    const auto mode = (int) value (stereoMode);
    const auto sL = isOn (phaseInvertL) ? -1.0f : 1.0f;

    if (getMainBusNumOutputChannels() < 2)
    {
        routing.setTargets ({ sL, 0.0f, 0.0f, 0.0f });
        return;
    }

    // With a mono input the right polarity follows the left, whatever the link switch says.
    const auto linked = isOn (phaseInvertLink) || getMainBusNumInputChannels() == 1;
    const auto sR = linked ? sL : (isOn (phaseInvertR) ? -1.0f : 1.0f);

    // In every mode sL scales the first two coefficients and sR the last two. With just the left
    // inverted and the link off, mode 3 gives { 0, -1, 1, 0 }. The halves in modes 1 and 2 keep
    // the two coefficients in use at a sum of 1 in magnitude. An index outside the cases takes the
    // straight layout.
    switch (mode)
    {
        case 1:
            routing.setTargets ({ 0.5f * sL, 0.5f * sL, 0.0f, 0.0f });
            break;
        case 2:
            routing.setTargets ({ 0.0f, 0.0f, 0.5f * sR, 0.5f * sR });
            break;
        case 3:
            routing.setTargets ({ 0.0f, sL, sR, 0.0f });
            break;
        default:
            routing.setTargets ({ sL, 0.0f, 0.0f, sR });
            break;
    }
}

void PluginProcessor::updateHighPass()
{
    const auto frequency = value (hpFreq);
    // At 10 Hz, the bottom of the parameter's range, the filter counts as off although its switch
    // is on.
    highPass.setEnabled (isOn (hpEnabled) && !approximatelyEqual (frequency, 10.0f));

    // The list index is held to 0..3 and gives an order of 1 to 4.
    const auto slope = juce::jlimit (0, 3, (int) value (hpSlope));
    auto& cascade = highPass.get();
    cascade.setOrder (slope + 1);
    cascade.setFrequency (frequency);
    cascade.setQ (1.0f);
    cascade.setGain (0.0f);
}

void PluginProcessor::updatePhaseShift()
{
    phaseShifter.setEnabled (isPhaseShiftOn());
    phaseShifter.get().setCutoffFrequency (value (phaseShift));
}

void PluginProcessor::updateTiming()
{
    const auto inMs = isOn (timingType);
    // For example, 2.5 ms at 48 kHz is 2.5 / 1000 x 48000 = 120 samples. The sum is done in double
    // and not rounded, so a fraction of a sample reaches the delay stage. Because the result
    // depends on the rate, preparation has to run this again.
    const auto samples = [&] (Source ms, Source plain)
    { return inMs ? (double) value (ms) / 1000.0 * currentSampleRate : (double) value (plain); };

    const auto left = samples (timingMsL, timingSamplesL);
    const auto right = isOn (timingLink) ? left : samples (timingMsR, timingSamplesR);
    const auto enabledTiming = isOn (timingEnabled);

    // Switching the section off sets the delays to 0; processDsp still runs both stages.
    timing[0].setDelay (enabledTiming ? left : 0.0);
    timing[1].setDelay (enabledTiming ? right : 0.0);
}

void PluginProcessor::updateStereoWidth()
{
    StereoWidthStage::Settings s;
    s.mono = isOn (monoMode);
    s.listen = bassMonoListen.load();
    s.bassMono = isOn (bassMonoEnabled);
    s.bassMonoFrequency = value (bassMonoFreq);

    // With the section off, the mid and side gains keep the defaults of Settings, while mono,
    // listen and bass mono still apply.
    if (isOn (widthEnabled))
    {
        const auto separate = widthMode->getValue() >= 0.5f;
        // The single width control scales the side alone: 200 % gives a side gain of 2 and a mid
        // gain of 1. In separate mode the two controls act independently.
        s.sideGain = (separate ? value (sideGain) : value (width)) / 100.0f;
        s.midGain = separate ? value (midGain) / 100.0f : 1.0f;
    }

    stereoWidth.set (s);
}

void PluginProcessor::updateMidSideMode()
{
    // Mid/side coding needs two channels; an index outside the list is "None".
    const auto mode = midSideMode->getValue();
    const auto stereoOut = getMainBusNumOutputChannels() >= 2;
    // Mode 1 encodes at the end of the chain and mode 2 decodes at its start, so the stages
    // between work on left and right either way.
    encodeOutput = stereoOut && mode == 1;
    decodeInput = stereoOut && mode == 2;
}

void PluginProcessor::updateGainPan()
{
    const auto t = trim->getValue();
    const auto& res = *Resources::getInstance();

    // The bottom of the gain range is shown as "-inf", so it must give exact silence; the formula
    // below would leave a small remainder, since a power of ten does not reach 0.
    if (approximatelyEqual (t, 0.0f) || approximatelyEqual (value (gain), res.gainRange.start))
    {
        gainPan.setTargets ({ 0.0f, 0.0f, 0.0f, 0.0f });
        return;
    }

    const auto stereoOut = getMainBusNumOutputChannels() >= 2;
    const auto separate = stereoOut && gainMode->getValue() >= 0.5f;
    const auto dL = separate ? value (gainL) : value (gain);
    const auto dR = separate ? value (gainR) : value (gain);
    const auto polarity = isPhaseShiftOn() ? -1.0f : 1.0f;
    // Example: -6 dB gives 10^-0.3, about 0.501, and a trim of 50 % halves it to about 0.251. An
    // active phase shift turns the sign negative.
    const auto eL = std::pow (10.0f, dL / 20.0f) * t * polarity;
    const auto eR = std::pow (10.0f, dR / 20.0f) * t * polarity;

    if (!stereoOut)
    {
        gainPan.setTargets ({ eL, 0.0f, 0.0f, 0.0f });
        return;
    }

    if (panMode->getValue() >= 0.5f)
    {
        const auto u = dualPanL->getValue(), v = dualPanR->getValue();
        // At the default positions u = 0 and v = 1 the law gives 1 on one side and 0 on the other,
        // so the targets become { eL, 0, 0, eR }, the same layout as in balance mode.
        gainPan.setTargets ({ getPanLawGain (0, u) * eL, getPanLawGain (1, u) * eR, getPanLawGain (0, v) * eL,
                              getPanLawGain (1, v) * eR });
    }
    else
    {
        const auto w = pan->getValue();
        gainPan.setTargets ({ getBalanceLawGain (0, w) * eL, 0.0f, 0.0f, getBalanceLawGain (1, w) * eR });
    }
}

float PluginProcessor::getPanLawGain (int side, float position) const noexcept
{
    // y is 1 when the position lies fully on the asked side and 0 when it lies fully on the other.
    // Side 0 belongs to position 0.
    const auto y = side == 0 ? 1.0f - position : position;
    const auto h = juce::MathConstants<float>::halfPi;

    // The laws differ in the gain at the centre, where y = 0.5: case 0 gives about 0.75 (-2.5 dB),
    // case 2 about 0.604 (-4.4 dB), case 3 gives 0.5 (-6 dB) and the default about 0.707 (-3 dB).
    // All of them run from 0 to 1 between the ends.
    switch (panLaw->getValue())
    {
        case 0:
            return std::sin (std::pow (y, 0.88925f) * h);
        case 2:
            return (std::sin (y * h) + y) * 0.5f;
        case 3:
            return y;
        default:
            return std::sin (y * h);
    }
}

float PluginProcessor::getBalanceLawGain (int side, float position) const noexcept
{
    const auto y = side == 0 ? 1.0f - position : position;
    const auto h = juce::MathConstants<float>::halfPi;

    // Unlike the pan laws, these give about 1 at the centre, so a centred balance leaves the level
    // alone. At the favoured end, case 1 rises to about 1.41 (+3 dB), case 2 to about 1.68 (+4.5
    // dB) and case 3 to 2 (+6 dB). The default stays at 1 there: at position 0.75 the left gets
    // 0.5 squared = 0.25, and the right 1.5 squared = 2.25, capped to 1.
    switch (balanceLaw->getValue())
    {
        case 1:
            return juce::MathConstants<float>::sqrt2 * std::sin (y * h);
        case 2:
            return std::pow (10.0f, 0.225f) * std::pow (std::sin (y * h), 1.5f);
        case 3:
        {
            const auto s = std::sin (y * h);
            return 2.0f * s * s;
        }
        default:
            return std::min ((2.0f * y) * (2.0f * y), 1.0f);
    }
}

//==============================================================================
int PluginProcessor::numChainChannels (const juce::AudioBuffer<float>& buffer) const noexcept
{
    // The smallest count keeps every channel access inside both the host's buffer and the scratch
    // buffer. Before preparation the scratch buffer has no channels, so the result is 0 and
    // processDsp returns early.
    return std::min ({ buffer.getNumChannels(), getMainBusNumOutputChannels(), scratch.getNumChannels() });
}

void PluginProcessor::processDsp (juce::AudioBuffer<float>& buffer)
{
    // The flags are handled ahead of the early return below, so changes take effect even on an
    // empty block.
    updateParameters();

    ScopedFlushDenormals flushDenormals;

    const auto n = std::min (buffer.getNumSamples(), scratch.getNumSamples());
    const auto channels = numChainChannels (buffer);
    if (n <= 0 || channels <= 0)
        return;

    // The block is a view of the host's buffer, so the stages work in place and there is no copy
    // back at the end.
    auto block =
        juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) n);
    auto* left = block.getChannelPointer (0);

    // One channel has no stereo image: the width stage, the second delay, the mid/side coding and
    // the correlation are left out.
    if (channels == 1)
    {
        routing.processMono (left, n);
        phaseShifter.process (block);
        highPass.process (block);
        timing[0].process (block);
        gainPan.processMono (left, n);

        meterDSP->push (block, 1.0f);
        return;
    }

    auto* right = block.getChannelPointer (1);
    // The routing and gain stages borrow this channel in turn as working space, so nothing may be
    // kept in it between them.
    auto* spare = scratch.getWritePointer (0);

    // Decoding must come first, because the routing, the separate delays and the panning below
    // treat the two channels as left and right.
    if (decodeInput)
        codingCodec.decode (block);

    routing.process (left, right, spare, n);
    phaseShifter.process (block);
    highPass.process (block);
    timing[0].process (block.getSingleChannelBlock (0));
    timing[1].process (block.getSingleChannelBlock (1));
    stereoWidth.process (block);
    gainPan.process (left, right, spare, n);

    // The meter and the correlation read the signal after gain and pan but before encoding, so
    // they show left and right even when the output leaves as mid and side.
    meterDSP->push (block, 1.0f);

    // While this is switched off, the last stored correlation stays as it was.
    if (correlationEnabled.load())
        correlation.store (stereoCorrelation.process (block));

    if (encodeOutput)
        codingCodec.encode (block);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new PluginProcessor(); }
