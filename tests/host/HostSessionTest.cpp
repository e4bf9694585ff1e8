/*
 * Plays random host sessions against one long-lived instance and compares it after each step with
 * a new instance made from its saved state. Session holds the instance, its current layout, rate
 * and block size, the saves so far and the generator that drives the choices. pickStep draws a
 * step by weight, the step changes the instance through Session, and the test then saves, reopens,
 * compares the parameter texts and sends the same noise to both. Because the draws share one
 * generator, an added or reordered draw changes the rest of that session. The save must be taken
 * after the step and before the comparison plays audio, since restores in the next step build on
 * it.
 */
#include "host/HostedPlugin.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

// One instance lives through a long random session of what hosts do, from fixed seeds. After every
// step its saved state goes to a new instance, as when the project is reopened; once the ramps of
// the long-lived one have settled, the two must sound the same, sample for sample.

namespace
{
using namespace BV::Test;

// Every step makes a new instance; the sanitizers slow that down many times over.
#if defined(__SANITIZE_THREAD__)
constexpr int stepsPerSession = 12;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int stepsPerSession = 24;
#else
constexpr int stepsPerSession = 80;
#endif

// Each seed starts a session of its own with a new instance, so a failure can be repeated from its
// seed and step number.
constexpr juce::int64 seeds[]{ 1301, 1302, 1303 };

// Settled: no difference above -120 dB of full scale, or of the output's peak where it is louder.
constexpr double worstAllowedDb = -120.0;

// Pairs of input and output channel counts.
constexpr int layouts[][2]{ { 1, 1 }, { 2, 2 }, { 1, 2 } };
constexpr double rates[]{ 44100.0, 48000.0, 88200.0, 96000.0 };
constexpr int blockSizes[]{ 64, 128, 256, 300, 512, 1000, 1024 };

// The steps rely on the layout, rate and block size here matching what the plug-in was last
// prepared with, so a step that prepares it again must update them too.
struct Session
{
    explicit Session (juce::int64 seed) : random (seed) {}

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::Random random;
    int inputs = 2, outputs = 2;
    double rate = 48000.0;
    int block = 512;
    // Oldest first. One save is made before the first step and one after each step, so latestSave
    // always has an element to return when a step runs.
    std::vector<juce::MemoryBlock> saves;
    std::vector<std::unique_ptr<juce::XmlElement>> factoryPresets;
    // Separate from the session's generator and raised for each comparison, so each one gets
    // different noise without using up draws that choose the steps.
    juce::int64 nextNoiseSeed = 1;

    // Buffers are processed in place and need room for the wider side: 2 channels for 1 in and 2
    // out.
    int channels() const { return std::max (inputs, outputs); }
    const juce::MemoryBlock& latestSave() const { return saves.back(); }
};

/** The document of the latest save, for a restore to change. */
std::unique_ptr<juce::XmlElement> latestDocument (const Session& s) { return documentOf (s.latestSave()); }

// Takes only the plug-in's own binary state; the latest save supplies the host state that goes
// with it.
void restoreOwn (Session& s, const juce::MemoryBlock& own) { restoreOwnState (*s.plugin, s.latestSave(), own); }

// Looks exactly two levels down, at the children of each group, and skips elements without a
// value. The returned pointer belongs to the document, so it is valid only while that document
// lives, and it is null when nothing was found.
juce::XmlElement* randomParamElement (juce::XmlElement& document, juce::Random& random)
{
    std::vector<juce::XmlElement*> found;
    for (auto* group : document.getChildIterator())
        for (auto* element : group->getChildIterator())
            if (element->hasAttribute ("value"))
                found.push_back (element);

    return found.empty() ? nullptr : found[(size_t) random.nextInt ((int) found.size())];
}

//==============================================================================
// Damage a saved state may have come to. Each takes the plug-in's own document and its binary
// form, and returns the damaged binary form.
struct DamageKind
{
    const char* name;
    // Kinds with false here are left out of the draw in restoreDamagedState, which needs at least
    // one left on.
    bool on;
    juce::MemoryBlock (*damage) (const juce::XmlElement& document, const juce::MemoryBlock& own, juce::Random&);
};

juce::MemoryBlock withControlCharacter (const juce::XmlElement& document, const juce::MemoryBlock&, juce::Random& r)
{
    juce::XmlElement copy (document);
    if (auto* element = randomParamElement (copy, r))
    {
        const auto value = element->getStringAttribute ("value");
        const auto at = r.nextInt (value.length() + 1);
        // Codes 1 to 31. Zero is left out because it would end the string. In "10.0" with position
        // 2, the character lands between "10" and ".0"; position 4 puts it at the end.
        const auto control = juce::String::charToString ((juce::juce_wchar) (1 + r.nextInt (31)));
        element->setAttribute ("value", value.substring (0, at) + control + value.substring (at));
    }
    return wrap (copy);
}

juce::MemoryBlock withImpossibleValue (const juce::XmlElement& document, const juce::MemoryBlock&, juce::Random& r)
{
    // Besides non-finite words, the list has numbers too large for a double (1e999), one beyond 32
    // bits (99999999999), the lowest 32-bit integer, an empty text and one that is no number.
    const char* impossible[]{ "nan", "-nan", "inf", "-inf", "1e999", "-1e999", "99999999999", "-2147483648", "", "x" };
    juce::XmlElement copy (document);
    if (auto* element = randomParamElement (copy, r))
        element->setAttribute ("value", impossible[r.nextInt ((int) std::size (impossible))]);
    return wrap (copy);
}

juce::MemoryBlock withElementsDroppedOrDoubled (const juce::XmlElement& document, const juce::MemoryBlock&,
                                                juce::Random& r)
{
    juce::XmlElement copy (document);
    for (auto* group : copy.getChildIterator())
        for (int i = group->getNumChildElements(); --i >= 0;)
            if (r.nextInt (4) == 0)
                group->removeChildElement (group->getChildElement (i), true);
            else if (r.nextInt (8) == 0)
                group->addChildElement (new juce::XmlElement (*group->getChildElement (i)));
    return wrap (copy);
}

juce::MemoryBlock withChildOfAnotherTag (const juce::XmlElement& document, const juce::MemoryBlock&, juce::Random& r)
{
    juce::XmlElement copy (document);
    auto* state = copy.getChildByName ("Tolvane");
    if (state != nullptr && state->getNumChildElements() > 0)
    {
        // Chosen before the new element is added, so the id comes from an existing child. That
        // child stays in place, and the state then holds two elements with the same id under
        // different tags.
        const auto* victim = state->getChildElement (r.nextInt (state->getNumChildElements()));
        auto* stranger = state->createNewChildElement ("X");
        stranger->setAttribute ("id", victim->getStringAttribute ("id"));
        // Half of the time the element has an id but no value at all.
        if (r.nextBool())
            stranger->setAttribute ("value", r.nextBool() ? "inf" : "-1e9");
    }
    return wrap (copy);
}

juce::MemoryBlock cutShort (const juce::XmlElement&, const juce::MemoryBlock& own, juce::Random& r)
{
    // The new length runs from 0 to one less than the full size, so the result is always shorter
    // and may be empty: 100 bytes become 0 to 99.
    return juce::MemoryBlock (own.getData(), (size_t) r.nextInt ((int) own.getSize()));
}

juce::MemoryBlock withBytesChanged (const juce::XmlElement&, const juce::MemoryBlock& own, juce::Random& r)
{
    auto copy = own;
    // Writes 1 to 8 random bytes. Positions may repeat, and a byte may be replaced by its own
    // value, so now and then the state comes out unchanged.
    for (int i = 1 + r.nextInt (8); --i >= 0;)
        copy[(size_t) r.nextInt ((int) copy.getSize())] = (char) r.nextInt (256);
    return copy;
}

const DamageKind damageKinds[]{
    { "a control character in a value", true, withControlCharacter },
    { "a value no parameter can hold", true, withImpossibleValue },
    { "elements dropped or doubled", true, withElementsDroppedOrDoubled },
    { "a child of another tag naming a parameter", true, withChildOfAnotherTag },
    { "cut short", true, cutShort },
    { "bytes changed", true, withBytesChanged },
};

//==============================================================================
// What a host does to the instance. Each step returns what it did, for a failure to name.
struct StepKind
{
    const char* name;
    int weight;
    juce::String (*run) (Session&);
};

juce::String restoreEarlierSave (Session& s)
{
    // 0 means the latest save. With five saves, 0 picks index 4 and 4 picks index 0, the state
    // from before the first step.
    const auto back = s.random.nextInt ((int) s.saves.size());
    const auto& save = s.saves[s.saves.size() - 1 - (size_t) back];
    // The saved block goes back whole, as the host kept it, without passing through restoreOwn.
    s.plugin->setStateInformation (save.getData(), (int) save.getSize());
    return "the save of " + juce::String (back) + " steps before";
}

juce::String restoreOtherLaws (Session& s)
{
    auto document = latestDocument (s);
    const struct
    {
        const char *group, *id;
        // The number of choices; the index drawn runs from 0 to count - 1.
        int count;
    } settings[]{ { "HIDDEN", "BALANCE_LAW", 4 },
                  { "HIDDEN", "PAN_LAW", 4 },
                  { "NOT_IN_PRESETS_HIDDEN", "MID_SIDE_MODE", 3 } };

    juce::String what;
    for (const auto& setting : settings)
        if (auto* group = document->getChildByName (setting.group))
            if (auto* element = group->getChildByAttribute ("id", setting.id))
            {
                // Drawn only when the group and the element exist; a setting missing from the
                // document is skipped and left out of the description.
                const auto index = s.random.nextInt (setting.count);
                element->setAttribute ("value", index);
                what << setting.id << " " << index << " ";
            }

    restoreOwn (s, wrap (*document));
    return what.trim();
}

juce::String restoreFactoryPreset (Session& s)
{
    // nextInt needs a bound above zero, which the test ensures by requiring at least one preset
    // before a session starts.
    const auto index = s.random.nextInt ((int) s.factoryPresets.size());
    restoreOwn (s, wrap (*s.factoryPresets[(size_t) index]));
    return "factory preset " + juce::String (index);
}

juce::String restoreDamagedState (Session& s)
{
    std::vector<const DamageKind*> kinds;
    for (const auto& kind : damageKinds)
        if (kind.on)
            kinds.push_back (&kind);

    const auto& kind = *kinds[(size_t) s.random.nextInt ((int) kinds.size())];
    const auto own = componentStateOf (s.latestSave()).own;
    // The document and the binary form come from the same save, so each kind can work on whichever
    // suits it. No particular outcome of the restore is expected; whatever state the plug-in ends
    // up in must survive the save and reopening that follow.
    restoreOwn (s, kind.damage (*latestDocument (s), own, s.random));
    return kind.name;
}

juce::String setParameters (Session& s)
{
    const auto& parameters = s.plugin->getParameters();
    juce::String what;

    // Makes 1 to 6 changes, and the same parameter may be drawn more than once.
    for (int i = 1 + s.random.nextInt (6); --i >= 0;)
    {
        // The bypass, the last parameter, comes up far more often than the others.
        auto* p = s.random.nextInt (4) == 0 ? parameters.getLast() : parameters[s.random.nextInt (parameters.size())];
        // The bypass is set only to 0 or 1, the others to any normalised value. It comes up in
        // about 27 percent of the draws: 1 in 4 directly, plus 1 in 34 of the rest.
        p->setValueNotifyingHost (p == parameters.getLast() ? (float) s.random.nextInt (2) : s.random.nextFloat());
        what << p->getName (100) << " " << p->getText (p->getValue(), 100) << ", ";
    }

    return what.dropLastCharacters (2);
}

juce::String prepareAgain (Session& s)
{
    const auto release = s.random.nextBool();
    const auto rate = rates[s.random.nextInt ((int) std::size (rates))];
    auto block = blockSizes[s.random.nextInt ((int) std::size (blockSizes))];

    // JUCE's VST3 hosting changes the layout only while released, and skips a preparation at the
    // rate and block size it already has.
    if (release)
    {
        // The layout is drawn only when releasing. Otherwise the session keeps the channel counts
        // the instance really has, and the reopened instance is made to match them.
        const auto& layout = layouts[s.random.nextInt ((int) std::size (layouts))];
        s.inputs = layout[0];
        s.outputs = layout[1];
    }
    else if (rate == s.rate && block == s.block)
    {
        // Makes sure an unreleased preparation changes something: an unchanged 512 becomes 64, and
        // an unchanged 64 becomes 128.
        block = block == blockSizes[0] ? blockSizes[1] : blockSizes[0];
    }

    // Stored before preparing, because the same values later size the buffers and prepare the
    // reopened instance.
    s.rate = rate;
    s.block = block;
    prepareAt (*s.plugin, s.inputs, s.outputs, s.rate, s.block, release);
    return juce::String (s.inputs) + " in " + juce::String (s.outputs) + " out, " + juce::String (s.rate)
           + " Hz, blocks of " + juce::String (s.block) + (release ? ", released first" : ", not released");
}

juce::String processBlocks (Session& s)
{
    const auto count = 1 + s.random.nextInt (20);
    juce::AudioBuffer<float> buffer (s.channels(), s.block);
    juce::MidiBuffer midi;

    for (int b = 0; b < count; ++b)
    {
        // Blocks may be empty or as large as the prepared size. They leave the long-lived instance
        // with a history of audio that the reopened one does not have.
        const auto n = s.random.nextInt (s.block + 1);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), s.channels(), 0, n);
        for (int ch = 0; ch < s.channels(); ++ch)
            for (int i = 0; i < n; ++i)
                view.setSample (ch, i, s.random.nextFloat() - 0.5f);
        s.plugin->processBlock (view, midi);
    }

    return juce::String (count) + " blocks";
}

juce::String openAndCloseTheEditor (Session& s)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (s.plugin->createEditorIfNeeded());
    if (editor == nullptr)
        return "no editor";

    editor->addToDesktop (0);
    editor->setVisible (true);
    // Waits until the window is really showing, then gives it a further 200 to paint and run its
    // timers before it is closed.
    pumpMessagesUntil ([&] { return editor->isShowing(); });
    pumpMessages (200);
    // The editor must be gone before the plug-in is used up by the end of the session; the last
    // pump handles what closing it posted.
    editor.reset();
    pumpMessages();
    return "opened and closed";
}

// The weights add up to 16, so setting parameters comes up in 4 of 16 steps and opening the editor
// in 1 of 16.
const StepKind stepKinds[]{
    { "restore an earlier save", 2, restoreEarlierSave },
    { "restore a save with other laws and mid/side mode", 1, restoreOtherLaws },
    { "restore a factory preset", 1, restoreFactoryPreset },
    { "restore a damaged state", 2, restoreDamagedState },
    { "set parameters", 4, setParameters },
    { "prepare again", 3, prepareAgain },
    { "process", 2, processBlocks },
    { "open and close the editor", 1, openAndCloseTheEditor },
};

const StepKind& pickStep (juce::Random& random)
{
    int total = 0;
    for (const auto& kind : stepKinds)
        total += kind.weight;

    // Takes each weight off the draw until it falls below zero. A draw of 5 goes to 3, 2, 1 and
    // then -1, which picks the damaged state.
    auto pick = random.nextInt (total);
    for (const auto& kind : stepKinds)
        if ((pick -= kind.weight) < 0)
            return kind;

    // Not reached, since the draw is smaller than the sum of the weights; it gives the function a
    // value on every path.
    return stepKinds[0];
}

//==============================================================================
double plainValue (juce::AudioProcessor& plugin, const juce::String& name)
{
    auto* p = findParameter (plugin, name);
    // Reads the number at the start of the shown text, which suits the timing parameters used
    // here. A text such as "1.50k" would read as 1.5, so this does not fit parameters shown with a
    // multiplier.
    return p != nullptr ? p->getText (p->getValue(), 100).getDoubleValue() : 0.0;
}

bool isOn (juce::AudioProcessor& plugin, const juce::String& name)
{
    auto* p = findParameter (plugin, name);
    // Works on the normalised value, so for a choice of two it tells whether the second is
    // selected; for Timing Type that is Ms.
    return p != nullptr && p->getValue() >= 0.5f;
}

/** Enough of the same input for the new instance's delay lines to fill and for the filters' states
    of both, which began from different histories, to agree. */
int settleSamples (juce::AudioProcessor& plugin, double rate)
{
    double delay = 0.0;
    if (isOn (plugin, "Timing Enabled"))
    {
        const auto ms = isOn (plugin, "Timing Type");
        const auto side = [&] (const char* samples, const char* millis)
        { return ms ? plainValue (plugin, millis) * rate / 1000.0 : plainValue (plugin, samples); };
        const auto left = side ("Timing Samples L", "Timing Ms L");
        // With the link on, only the left value counts; otherwise the longer side decides.
        delay = isOn (plugin, "Timing Link") ? left : std::max (left, side ("Timing Samples R", "Timing Ms R"));
    }

    // Adds 0.8 seconds to the delay. At 48000 Hz with a linked 10 ms delay this is 480 + 38400 =
    // 38880 samples.
    return (int) std::ceil (delay + 0.8 * rate);
}

/** The largest difference over the last `window` samples, in dB of full scale or of the output's
    peak where that is louder. */
BV::Test::Difference compare (const juce::AudioBuffer<float>& heard, const juce::AudioBuffer<float>& expected,
                              int outputs, int window)
{
    // The buffers must hold at least window samples, or the start would be negative. The test
    // makes its input settle time plus window long, so the start is where settling ends.
    const auto start = heard.getNumSamples() - window;
    const auto last = [start] (const juce::AudioBuffer<float>& x)
    { return [&x, start] (int ch, int i) { return x.getSample (ch, start + i); }; };

    // The difference from silence is the peak of the expected output. It is held at 1.0 or more,
    // so quiet output is measured against full scale: a difference of 0.000001 is -120 dB there,
    // but at a peak of 4 the same level allows 0.000004.
    const auto peak = std::max (
        1.0, BV::Test::largestDifference (outputs, window, last (expected), [] (int, int) { return 0.0; }).largest);
    auto result = BV::Test::largestDifference (outputs, window, last (heard), last (expected));
    // Identical output has no finite level in dB, so -400 stands for it, the same value the
    // running worst starts from.
    result.largest = result.largest > 0.0 ? 20.0 * std::log10 (result.largest / peak) : -400.0;
    return result;
}
} // namespace

TEST (HostSession, OneInstanceThroughALongSessionSoundsAsTheProjectReopened)
{
    std::vector<std::unique_ptr<juce::XmlElement>> factoryPresets;
    // Searches the folders below as well. Files that do not parse as XML are passed over, and the
    // check after the loop fails if none is left.
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File (TOLVANE_FACTORY_PRESETS), true, "*.pst"))
        if (auto document = juce::parseXML (entry.getFile()))
            factoryPresets.push_back (std::move (document));
    ASSERT_FALSE (factoryPresets.empty());

    double worstDb = -400.0;
    constexpr int window = 4096;

    for (const auto seed : seeds)
    {
        std::cout << "session seed " << seed << ", " << stepsPerSession << " steps" << std::endl;
        Session s (seed);
        // A deep copy for each session, because Session owns its presets and the originals are
        // needed again for the next seed.
        for (const auto& preset : factoryPresets)
            s.factoryPresets.push_back (std::make_unique<juce::XmlElement> (*preset));

        s.plugin = loadTolvane (s.rate, s.block);
        ASSERT_NE (s.plugin, nullptr);
        prepareAt (*s.plugin, s.inputs, s.outputs, s.rate, s.block, false);
        // Saved before any step, so that a first step which restores something has a state to work
        // from.
        s.saves.push_back (hostStateOf (*s.plugin));

        for (int step = 1; step <= stepsPerSession; ++step)
        {
            const auto& kind = pickStep (s.random);
            const auto what = kind.run (s);
            const auto where =
                "seed " + juce::String (seed) + ", step " + juce::String (step) + ": " + kind.name + " (" + what + ")";
            // Adds the seed, the step and what it did to a failure reported until the end of this
            // step, including the comparison.
            SCOPED_TRACE (where.toStdString());

            const auto saved = hostStateOf (*s.plugin);
            s.saves.push_back (saved);
            const auto document = documentOf (saved);
            ASSERT_NE (document, nullptr);
            // Only characters that XML 1.0 allows, whatever a damaged state brought along.
            ASSERT_EQ (refusedByXml10 (document->toString()), "") << document->toString();
            // Built from the saved bytes alone and prepared with the session's current settings,
            // so a difference found below comes from state the save did not carry or from history
            // that did not settle.
            auto reopened = reopenedTolvane (saved, s.inputs, s.outputs, s.rate, s.block);
            ASSERT_NE (reopened, nullptr);

            // What the host shows of the two is the same.
            const auto& mine = s.plugin->getParameters();
            const auto& theirs = reopened->getParameters();
            ASSERT_EQ (mine.size(), theirs.size());
            for (int i = 0; i < mine.size(); ++i)
                ASSERT_EQ (mine[i]->getText (mine[i]->getValue(), 100), theirs[i]->getText (theirs[i]->getValue(), 100))
                    << mine[i]->getName (100);

            // Both instances get this same input. Its length depends on the current delay and
            // rate, and the last part, window samples long, is what gets compared.
            const auto input =
                noise (s.channels(), settleSamples (*s.plugin, s.rate) + window, 0.25f, s.nextNoiseSeed++);
            // This playback also becomes part of the long-lived instance's history, so the next
            // step starts from filled delay lines even if it processes nothing itself.
            const auto heard = processInBlocks (*s.plugin, input, s.block);
            const auto expected = processInBlocks (*reopened, input, s.block);
            // Checked before comparing levels, since NaN compares false with every number and
            // could slip through a maximum.
            ASSERT_TRUE (allFinite (heard)) << "the instance played through the session";
            ASSERT_TRUE (allFinite (expected)) << "the instance reopened from its saved state";

            const auto result = compare (heard, expected, s.outputs, window);
            worstDb = std::max (worstDb, result.largest);
            ASSERT_LE (result.largest, worstAllowedDb)
                << "channel " << result.channel << ", sample " << result.sample << " of the last " << window;
        }
    }

    std::cout << "worst difference once settled: " << worstDb << " dB" << std::endl;
}
