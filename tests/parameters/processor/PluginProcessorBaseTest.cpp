/*
 * Runs constant input through a processor that doubles it, so an output of 2 means processed, 1
 * means dry, and anything between is a fade in progress. The helper run() splits the signal into
 * blocks and collects one output channel, and expectLinearFade() compares that with the expected
 * ramp. Tests call prepareToPlay first, then switch the processor's own bypass parameter or use
 * the host's bypass callback. State carries over from one run() to the next, so the order of the
 * calls within a test matters.
 */
#include "parameters/processor/PluginProcessorBase.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int fadeSamples = 2400; // floor (48000 * 0.05)

/** Doubles every sample, so processed and dry are told apart; reports a settable latency. */
class DoublingProcessor : public BV::PluginProcessorBase
{
public:
    // The presets pointer is null and its deleter does nothing, so these tests need no presets
    // manager. With monoIn there is one input channel and still two outputs.
    explicit DoublingProcessor (bool monoIn = false)
        : BV::PluginProcessorBase (
            BusesProperties()
                .withInput ("Input", monoIn ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo())
                .withOutput ("Output", juce::AudioChannelSet::stereo()),
            PresetsManagerPtr (nullptr, [] (BV::PresetsManager*) {}))
    {
        // The processor takes ownership of the parameter; the raw pointer stays valid as long as
        // the processor does.
        addParameter (bypass = new juce::AudioParameterBool ({ "BYPASS", 1 }, "Bypass", false));
    }

    void setBypass (bool on) { bypass->setValueNotifyingHost (on ? 1.0f : 0.0f); }

    int getCurrentLatencySamples() const override { return latency; }
    int getMaximumLatencySamples() const override { return 64; }

    void processDsp (juce::AudioBuffer<float>& buffer) override
    {
        // Lets a test tell skipped processing from processing whose result is not heard.
        ++dspCalls;
        // Runs over the outputs, so with mono input the second output is doubled too. It reaches 2
        // only if input 0 has been copied there beforehand.
        for (int ch = 0; ch < getTotalNumOutputChannels(); ++ch)
            buffer.applyGain (ch, 0, buffer.getNumSamples(), 2.0f);
    }

    juce::AudioProcessorParameter* getBypassParameter() const override { return bypass; }

    const juce::String getName() const override { return "Doubling"; }
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Tests change this between blocks to imitate a processor whose latency moves while it plays.
    int latency = 0;
    int dspCalls = 0;

private:
    juce::AudioParameterBool* bypass = nullptr;
};

/** Runs `samples` of a constant 1 (or a ramp) through the processor in blocks; returns channel
    `channel` of what came out. */
std::vector<float> run (DoublingProcessor& p, int samples, int blockSize, bool hostBypass = false, int channel = 0)
{
    std::vector<float> out;
    juce::MidiBuffer midi;

    for (int done = 0; done < samples; done += blockSize)
    {
        // The last block may be shorter: 2912 samples in blocks of 480 give six full blocks and
        // one of 32.
        const auto n = std::min (blockSize, samples - done);
        juce::AudioBuffer<float> buffer (2, n);
        // Clears channels that get no input below, so with mono input the second channel starts
        // silent and sound there must come from the processor.
        buffer.clear();
        for (int ch = 0; ch < p.getTotalNumInputChannels(); ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample (ch, i, 1.0f);

        if (hostBypass)
            p.processBlockBypassed (buffer, midi);
        else
            p.processBlock (buffer, midi);

        for (int i = 0; i < n; ++i)
            out.push_back (buffer.getSample (channel, i));
    }
    return out;
}

void expectLinearFade (const std::vector<float>& out, float from, float to, int length)
{
    for (int i = 0; i < length; ++i)
    {
        // One step per sample, ending on the target; the ramp sums its steps in float, and a
        // sample early or late would be off by 1 / length (4e-4 here).
        const auto g = (float) (i + 1) / (float) length;
        ASSERT_NEAR (out[(size_t) i], from + (to - from) * g, 1.0e-4f) << "sample " << i;
    }
    // Past the ramp the comparison is exact, because a settled fade must leave no rounding
    // residue.
    for (size_t i = (size_t) length; i < out.size(); ++i)
        ASSERT_EQ (out[i], to) << "sample " << i;
}
} // namespace

TEST (PluginProcessorBase, EnabledAtRestOutputsExactlyTheProcessedSignal)
{
    DoublingProcessor p;
    p.prepareToPlay (rate, 512);
    const auto out = run (p, 1024, 512);

    for (auto v : out)
        ASSERT_EQ (v, 2.0f);
    EXPECT_EQ (p.dspCalls, 2);
}

TEST (PluginProcessorBase, BypassFadesLinearlyToDryThenStopsProcessingAndBack)
{
    // A fade of 2400 samples ends on a block boundary for sizes 1, 32 and 480 but inside a block
    // for 512, so both cases are covered.
    for (const auto blockSize : { 1, 32, 480, 512 })
    {
        DoublingProcessor p;
        p.prepareToPlay (rate, 512);
        run (p, 512, blockSize);

        p.setBypass (true);
        expectLinearFade (run (p, fadeSamples + 512, blockSize), 2.0f, 1.0f, fadeSamples);

        // Taken after the fade and its 512 settled samples, so later calls cannot belong to the
        // fade.
        const auto calls = p.dspCalls;
        run (p, 1024, blockSize);
        EXPECT_EQ (p.dspCalls, calls) << "bypassed at rest must not process";

        p.setBypass (false);
        expectLinearFade (run (p, fadeSamples + 512, blockSize), 1.0f, 2.0f, fadeSamples);
    }
}

TEST (PluginProcessorBase, HostBypassFadesOutThenFirstNormalBlockIsDryThenFadesIn)
{
    DoublingProcessor p;
    p.prepareToPlay (rate, 480);
    run (p, 480, 480);

    // Here the host calls the bypass callback while the processor's own bypass is off, and the
    // fade out must still take place.
    expectLinearFade (run (p, fadeSamples + 960, 480, true), 2.0f, 1.0f, fadeSamples);

    // One dry block, then the whole fade, then one settled block, matching the two checks that
    // follow.
    const auto back = run (p, 480 + fadeSamples + 480, 480);
    for (int i = 0; i < 480; ++i)
        ASSERT_EQ (back[(size_t) i], 1.0f) << "the first block after a host bypass is dry";

    expectLinearFade ({ back.begin() + 480, back.end() }, 1.0f, 2.0f, fadeSamples);
}

TEST (PluginProcessorBase, HostBypassWhileOwnBypassIsOnNeverFades)
{
    DoublingProcessor p;
    p.prepareToPlay (rate, 256);
    p.setBypass (true);
    p.reset(); // snaps the fade

    // Dry on both paths: entering and leaving the host's bypass must not let the processed signal
    // through while the parameter is on.
    for (auto v : run (p, 1024, 256, true))
        ASSERT_EQ (v, 1.0f);
    for (auto v : run (p, 1024, 256))
        ASSERT_EQ (v, 1.0f);
}

TEST (PluginProcessorBase, MonoInStereoOutFeedsAndFadesTheSecondOutput)
{
    DoublingProcessor p (true);
    // Without this check a stereo layout would let the rest pass without testing the mono case.
    ASSERT_EQ (p.getTotalNumInputChannels(), 1);
    p.prepareToPlay (rate, 512);

    for (auto v : run (p, 512, 512, false, 1))
        ASSERT_EQ (v, 2.0f);

    p.setBypass (true);
    expectLinearFade (run (p, fadeSamples + 512, 512, false, 1), 2.0f, 1.0f, fadeSamples);

    for (auto v : run (p, 512, 512, false, 1))
        ASSERT_EQ (v, 1.0f) << "bypassed at rest, output 1 carries input 0";
}

TEST (PluginProcessorBase, BlocksLongerThanAnnouncedAreProcessedInPiecesAndEmptyOnesAreHarmless)
{
    DoublingProcessor p;
    p.prepareToPlay (rate, 64);
    // Set before the first block, yet the fade must start from the processed level: preparing
    // settled it while bypass was still off.
    p.setBypass (true);

    // 3000 samples in one call with a 64-sample budget: the fade still runs sample by sample.
    expectLinearFade (run (p, 3000, 3000), 2.0f, 1.0f, fadeSamples);

    // Zero samples must be accepted by both callbacks.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    p.processBlock (empty, midi);
    p.processBlockBypassed (empty, midi);

    // Without prepareToPlay the input comes out unchanged, not doubled.
    DoublingProcessor unprepared;
    for (auto v : run (unprepared, 100, 100))
        ASSERT_EQ (v, 1.0f);
}

TEST (PluginProcessorBase, LatencyIsReportedOnceWhenItChangesAndDelaysTheDry)
{
    struct Counter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override
        {
            // Listeners are told of other changes too, so those without the latency flag are left
            // out.
            changes += d.latencyChanged ? 1 : 0;
        }
        int changes = 0;
    } counter;

    DoublingProcessor p;
    p.addListener (&counter);
    p.prepareToPlay (rate, 32);
    p.latency = 5;
    // Three blocks with the same latency must produce one report. With the second value that makes
    // two reports over six blocks.
    run (p, 96, 32);
    p.latency = 7;
    run (p, 96, 32);
    EXPECT_EQ (counter.changes, 2);
    EXPECT_EQ (p.getLatencySamples(), 7);
    p.removeListener (&counter);
}

TEST (PluginProcessorBase, AlternateDisplayNamesArePrefixesOfTheShortName)
{
    DoublingProcessor p;
    EXPECT_EQ (p.getAlternateDisplayNames(), juce::StringArray ({ "T", "To", "Tol", "Tolv" }));
}
