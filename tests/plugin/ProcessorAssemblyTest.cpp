/*
 * Checks the assembled plugin processor from the outside: that parameter changes reach the sound,
 * what the host's state and the presets hold, the shared image registry, the meter's release, the
 * modified mark, and typed values that are out of range or not numbers. The helpers set a
 * parameter by whichever route its id needs and render one second of fixed noise, so that two
 * instances can be compared sample by sample. The image and meter cases also touch singletons
 * shared by the whole process.
 */
#include "ProcessorHarness.h"

#include "opengl/analysis/MeterTestSupport.h"
#include "parameters/internal/ChoiceParameter.h"
#include "presets/manager/PresetsManager.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

namespace
{
using BV::Test::ProcessorHarness;

struct Setting
{
    const char* id;
    float value;
};

// These ids go through the harness's setChoice as whole numbers, and other ids go through set. A
// new choice parameter of this kind has to be added here for apply to reach it.
bool isInternal (const juce::String& id) { return id == "BALANCE_LAW" || id == "PAN_LAW" || id == "MID_SIDE_MODE"; }

void apply (ProcessorHarness& h, const Setting& s)
{
    if (isInternal (s.id))
        h.setChoice (s.id, (int) s.value);
    else
        h.set (s.id, s.value);
}

/** One second of the same noise through an instance prepared with the settings. */
juce::AudioBuffer<float> settledOutput (const std::vector<Setting>& settings, const Setting* liveChange)
{
    ProcessorHarness h;
    for (const auto& s : settings)
        apply (h, s);
    h.prepare (48000.0, 480);

    const auto input = BV::Test::noise (2, 48000, 0.25f, 5);
    return h.run (input, { 480 },
                  [&] (int start)
                  {
                      // The equality is met only because 4800 is a whole number of 480-sample
                      // blocks. The change then has 31200 samples, 0.65 s, to settle before the
                      // compared stretch begins at 36000.
                      if (liveChange != nullptr && start == 4800)
                          apply (h, *liveChange);
                  });
}

// A fresh instance computes every group of the chain from its parameters; one that is already
// playing recomputes only the groups whose change flag a listener raised. Settled, the two must
// sound the same, whichever parameter changed.
TEST (PluginProcessor, EveryParameterChangeReachesTheSoundOfAPlayingInstance)
{
    struct Case
    {
        std::vector<Setting> before;
        Setting change;
    };

    // The settings before a change are there to make it audible: a high-pass slope or a bass mono
    // frequency does nothing while its stage is off.
    const Case cases[]{
        // The phase shift also turns the output's polarity.
        { { { "PHASE_SHIFT_ENABLED", 1.0f } }, { "PHASE_SHIFT", 300.0f } },
        { { { "PHASE_SHIFT", 300.0f } }, { "PHASE_SHIFT_ENABLED", 1.0f } },
        { { { "PAN", 40.0f } }, { "BALANCE_LAW", 3.0f } },
        { { { "PAN_MODE", 1.0f }, { "DUAL_PAN_L", -50.0f }, { "DUAL_PAN_R", 60.0f } }, { "PAN_LAW", 0.0f } },
        { {}, { "MID_SIDE_MODE", 1.0f } },
        { {}, { "MID_SIDE_MODE", 2.0f } },
        { { { "PHASE_INVERT_LINK", 0.0f } }, { "PHASE_INVERT_R", 1.0f } },
        { {}, { "STEREO_MODE", 3.0f } },
        { { { "HP_ENABLED", 1.0f }, { "HP_FREQ", 120.0f } }, { "HP_SLOPE", 3.0f } },
        { { { "TIMING_ENABLED", 1.0f }, { "TIMING_TYPE", 1.0f }, { "TIMING_LINK", 0.0f } }, { "TIMING_MS_R", 3.0f } },
        { { { "TIMING_ENABLED", 1.0f }, { "TIMING_SAMPLES_R", 17.0f } }, { "TIMING_LINK", 0.0f } },
        { { { "WIDTH_MODE", 1.0f } }, { "SIDE_GAIN", 250.0f } },
        { {}, { "WIDTH", 30.0f } },
        { {}, { "MONO_MODE", 1.0f } },
        { { { "BASS_MONO_ENABLED", 1.0f } }, { "BASS_MONO_FREQ", 200.0f } },
        { { { "GAIN_MODE", 1.0f } }, { "GAIN_R", -6.0f } },
        { {}, { "TRIM", 50.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change.id);
        const auto live = settledOutput (c.before, &c.change);

        // The settings the live run ends with, but all given before the preparation.
        auto all = c.before;
        all.push_back (c.change);
        const auto fresh = settledOutput (all, nullptr);
        // Rendered without the change to prove that the case tests something: a change with no
        // effect would also pass the comparison of live with fresh.
        const auto untouched = settledOutput (c.before, nullptr);

        // The last quarter second, long after every ramp and filter has settled.
        const auto lastQuarter = [] (const juce::AudioBuffer<float>& x)
        { return [&x] (int ch, int i) { return x.getSample (ch, 36000 + i); }; };
        const auto difference = BV::Test::largestDifference (2, 12000, lastQuarter (live), lastQuarter (fresh)).largest;
        const auto effect =
            BV::Test::largestDifference (2, 12000, lastQuarter (untouched), lastQuarter (fresh)).largest;

        EXPECT_GT (effect, 0.01f); // the change is audible at all
        EXPECT_LT (difference, 1.0e-4f);
    }
}

// The tags keep document order, so comparisons with this list also fix the order of the groups.
juce::StringArray childTags (const juce::XmlElement& element)
{
    juce::StringArray tags;
    for (auto* child : element.getChildIterator())
        tags.add (child->getTagName());
    return tags;
}

/** The "value" of a "PARAM" child of the named group element, or -100 when there is none. */
double paramValue (const juce::XmlElement& root, const char* group, const char* id)
{
    if (const auto* element = root.getChildByName (group))
        if (const auto* param = element->getChildByAttribute ("id", id))
            return param->getDoubleAttribute ("value", -100.0);
    return -100.0;
}

int midSide (PluginProcessor& processor)
{
    const auto parameter = std::dynamic_pointer_cast<BV::ChoiceParameter> (
        processor.getNotInPresetsHiddenState().getParameter ("MID_SIDE_MODE"));
    // -100 is no mode, so a missing parameter or one of another type fails the comparison instead
    // of looking like a real value.
    return parameter != nullptr ? parameter->getValue() : -100;
}

TEST (PluginProcessor, TheHostsStateAddsBypassAndMidSideModeWhichPresetsLeaveAlone)
{
    ProcessorHarness h;
    auto& processor = h.processor();
    h.set ("GAIN", -6.0f);
    h.set ("BYPASS", 1.0f);
    h.setChoice ("MID_SIDE_MODE", 2);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "Tolvane");
    EXPECT_EQ (childTags (*document),
               (juce::StringArray{ "HIDDEN", "Tolvane", "NOT_IN_PRESETS", "NOT_IN_PRESETS_HIDDEN" }));
    EXPECT_EQ (paramValue (*document, "NOT_IN_PRESETS", "BYPASS"), 1.0);
    EXPECT_EQ (paramValue (*document, "NOT_IN_PRESETS_HIDDEN", "MID_SIDE_MODE"), 2.0);
    EXPECT_EQ (paramValue (*document, "Tolvane", "BYPASS"), -100.0);

    auto& presets = *processor.getPresetsManager();
    const auto preset = presets.createStateXml (false);
    EXPECT_EQ (childTags (preset), (juce::StringArray{ "HIDDEN", "Tolvane" }));

    // All three values move away from the saved ones, so what the preset restores and what it
    // leaves can be told apart: the gain returns to -6, bypass stays 0 and the mode stays 1.
    h.set ("GAIN", 3.0f);
    h.set ("BYPASS", 0.0f);
    h.setChoice ("MID_SIDE_MODE", 1);
    ASSERT_TRUE (presets.loadStateFromXml (&preset, false));
    EXPECT_FLOAT_EQ (h.get ("GAIN"), -6.0f);
    EXPECT_EQ (h.get ("BYPASS"), 0.0f);
    EXPECT_EQ (midSide (processor), 1);

    ProcessorHarness restored;
    restored.processor().setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (restored.get ("GAIN"), -6.0f);
    EXPECT_EQ (restored.get ("BYPASS"), 1.0f);
    EXPECT_EQ (midSide (restored.processor()), 2);
}

TEST (PluginProcessor, EachInstanceHasItsImageEntryWhileItLives)
{
    auto& resources = *Resources::getInstance();
    // Takes the lock for each count and gives it back on return, so it is free while the instances
    // are made and destroyed.
    const auto entries = [&resources]
    {
        const juce::ScopedLock sl (resources.processorImagesLock);
        return resources.processorImages.size();
    };
    // Counted relative to the start, since the registry is shared by the process and may hold
    // other entries.
    const auto before = entries();

    {
        PluginProcessor first, second;
        EXPECT_EQ (entries(), before + 2);
        // Declared after both instances, so it is released before their destructors run.
        const juce::ScopedLock sl (resources.processorImagesLock);
        EXPECT_EQ (resources.processorImages.count (&first), 1u);
    }

    EXPECT_EQ (entries(), before);
}

// The processor's own meter analyser, made ready as the editor's meters make it, at their 16 ms
// interval, and ticked here by hand: a full-scale burst reads at once, and silence then releases
// it by exp (-2 pi 1000 / (62 ticks a second x 500 ms)) a tick.
TEST (PluginProcessor, ItsMeterTakesABurstAtOnceAndReleasesItOverFiveHundredMilliseconds)
{
    ProcessorHarness h;
    h.prepare (48000.0, 512);
    const auto meter = h.processor().getMeterDSP();
    BV::Test::ProbeComponent shown (meter, 16);
    shown.setVisible (true);
    // Taken off the manager, so that only the calls below tick the meter. It keeps its rate: 1000
    // / 16 = 62.5, cut to 62.
    BV::VisualizersDSPRateManager::getInstance()->unregisterDSP (meter.get(), true);
    ASSERT_TRUE (meter->isReady());
    ASSERT_EQ (meter->getRateHz(), 62);
    meter->processTick(); // takes up the ballistics

    constexpr int ticks = 63; // the burst, then a second of silence
    juce::AudioBuffer<float> block (2, 512), read (2, ticks), expected (2, ticks);
    juce::MidiBuffer midi;
    // A tick multiplies by exp (-0.2027) = 0.8165, so the second tick of silence expects 0.667 and
    // the last, the 62nd, about 3.5e-6.
    const auto releasePerTick = std::exp (-2.0 * juce::MathConstants<double>::pi * 1000.0 / (62.0 * 500.0));

    for (int k = 0; k < ticks; ++k)
    {
        // Refilled each time because processBlock works in place. Each tick gets one block of 10.7
        // ms although the interval is 16 ms; the expected release depends on the number of ticks
        // only.
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (block.getWritePointer (ch), k == 0 ? 1.0f : 0.0f, 512);
        h.processor().processBlock (block, midi);
        meter->processTick();

        for (int ch = 0; ch < 2; ++ch)
        {
            read.setSample (ch, k, meter->getPeak (ch));
            expected.setSample (ch, k, (float) std::pow (releasePerTick, k));
        }
    }

    EXPECT_LT (BV::Test::largestDifference (read, expected), 1.0e-5f);
}

TEST (PluginProcessor, OnlyWhatPresetsStoreMarksThePresetModified)
{
    const Setting cases[]{
        { "BYPASS", 1.0f }, { "MID_SIDE_MODE", 2.0f }, { "BALANCE_LAW", 2.0f }, { "PAN_LAW", 3.0f }, { "GAIN", -3.0f },
    };
    // Matches the cases by index. Bypass and the mid/side mode belong to the host's state and not
    // to presets, while the two laws and the gain are stored in them.
    const bool marks[]{ false, false, true, true, true };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (cases[i].id);
        ProcessorHarness h;
        const auto& presets = *h.processor().getPresetsManager();
        ASSERT_FALSE (presets.isModified());

        apply (h, cases[i]);
        EXPECT_EQ (presets.isModified(), marks[i]);
    }
}

// A host shows the value texts and reads what the user types back through them. "0e999" reads as
// zero times an infinite power of ten in the high-pass frequency's unit parsing, which is not a
// number.
TEST (PluginProcessor, TypedFrequenciesOutsideTheirRangeStayInItAndTheOutputFinite)
{
    struct Typed
    {
        const char* text;
        bool belowTheRange;
    };
    // "-1e999" is beyond what a double can hold, and "-0.5k" is -500. The last entry is not a
    // number and lies on no side of the range, so it is only required to end up inside.
    const Typed typed[]{ { "-100", true }, { "0", true }, { "-1e999", true }, { "-0.5k", true }, { "0e999", false } };

    for (const auto* id : { "PHASE_SHIFT", "HP_FREQ", "BASS_MONO_FREQ" })
        for (const auto& [text, belowTheRange] : typed)
        {
            SCOPED_TRACE (juce::String (id) + " " + text);
            ProcessorHarness h;
            h.set ("PHASE_SHIFT_ENABLED", 1.0f);
            h.set ("HP_ENABLED", 1.0f);
            h.set ("BASS_MONO_ENABLED", 1.0f);
            h.prepare (48000.0, 256);

            auto* parameter = h.processor().getValueTreeState().getParameter (id);
            ASSERT_NE (parameter, nullptr);
            parameter->setValueNotifyingHost (parameter->getValueForText (text));

            const auto value = h.get (id);
            const auto& range = parameter->getNormalisableRange();
            // Not-a-number fails both comparisons, so it is refused here too.
            ASSERT_TRUE (value >= range.start && value <= range.end) << value;
            if (belowTheRange)
            {
                EXPECT_EQ (value, 10.0f);
            }

            const auto output = h.run (BV::Test::noise (2, 4800, 0.5f, 3), { 256 });
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < output.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (output.getSample (ch, i))) << ch << " " << i;
        }
}

// The framework reads "nan" typed into a number's text as not a number, which no range snaps.
TEST (PluginProcessor, NotANumberTypedIntoAnyFloatParameterGivesItsDefault)
{
    ProcessorHarness h;
    h.prepare (48000.0, 256);
    int floats = 0;

    for (auto* parameter : h.processor().getParameters())
    {
        auto* number = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (dynamic_cast<juce::AudioParameterFloat*> (parameter) == nullptr || number == nullptr)
            continue;

        ++floats;
        SCOPED_TRACE (number->getParameterID());
        // Moved to the start of its range first, so that the default found afterwards comes from
        // the typed text.
        number->setValueNotifyingHost (number->convertTo0to1 (number->getNormalisableRange().start));
        number->setValueNotifyingHost (number->getValueForText ("nan"));
        EXPECT_EQ (number->getValue(), number->getDefaultValue());
    }
    // Guards against the loop passing over parameters unnoticed; the count has to change when a
    // float parameter is added or removed.
    EXPECT_EQ (floats, 17);

    // One instance has taken all the typed values by now, so a bad one left in any stage would
    // show here.
    const auto output = h.run (BV::Test::noise (2, 4800, 0.5f, 3), { 256 });
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i))) << ch << " " << i;
}
} // namespace
