// The built bundle's editor as a host opens it, on a display of its own (see CMakeLists.txt):
// the pointer clicks where the plug-in draws its controls, and nothing of this host covers them.
// The settings that the editor writes (its theme and width) go to a home of this process's own.

#include "editor/ScreenGrab.h"
#include "host/HostedPlugin.h"

#include "support/GestureCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
/** Every value the host holds, in the plug-in's order. */
std::vector<float> hostValues (juce::AudioProcessor& plugin)
{
    std::vector<float> values;
    for (auto* p : plugin.getParameters())
        values.push_back (p->getValue());
    return values;
}

/** The names and texts of the values that differ, or empty when all are the same. */
juce::String changedValues (juce::AudioProcessor& plugin, const std::vector<float>& before)
{
    juce::StringArray changed;
    const auto now = hostValues (plugin);
    for (size_t i = 0; i < now.size() && i < before.size(); ++i)
        if (!(now[i] == before[i]))
        {
            auto* p = plugin.getParameters()[(int) i];
            changed.add (p->getName (100) + " " + p->getText (before[i], 100) + " -> " + p->getText (now[i], 100));
        }
    return changed.joinIntoString (", ");
}

/** The edits and gestures that the plug-in reports to the host. */
struct EditCounter : juce::AudioProcessorListener
{
    explicit EditCounter (juce::AudioProcessor& p) : plugin (p) { plugin.addListener (this); }
    ~EditCounter() override { plugin.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++edits; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++edits; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& plugin;
    std::atomic<int> edits{ 0 };
};

/** The first sample that is not finite or not exactly the one expected, or empty. */
juce::String firstDifference (const juce::AudioBuffer<float>& expected, const juce::AudioBuffer<float>& actual)
{
    if (expected.getNumChannels() != actual.getNumChannels() || expected.getNumSamples() != actual.getNumSamples())
        return "another size";

    for (int ch = 0; ch < actual.getNumChannels(); ++ch)
        for (int i = 0; i < actual.getNumSamples(); ++i)
        {
            const auto e = expected.getSample (ch, i), a = actual.getSample (ch, i);
            if (!std::isfinite (e) || !std::isfinite (a) || e != a)
                return "channel " + juce::String (ch) + " sample " + juce::String (i) + ": " + juce::String (e, 7)
                       + " -> " + juce::String (a, 7);
        }

    return {};
}

/** The output for a fixed noise after a fixed lead-in, long enough for every ramp to end. */
juce::AudioBuffer<float> probe (juce::AudioProcessor& plugin, int channels)
{
    BV::Test::processInBlocks (plugin, BV::Test::noise (channels, 8192, 0.5f, 11), 512);
    return BV::Test::processInBlocks (plugin, BV::Test::noise (channels, 2048, 0.5f, 12), 512);
}

bool sameRealFile (const juce::File& a, const juce::File& b)
{
    std::error_code error;
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
}

/** The average grey level of the screen over the area. */
float meanGrey (juce::Rectangle<int> area)
{
    const auto image = BV::Test::grabScreen (area);
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < image.getHeight(); y += 5)
        for (int x = 0; x < image.getWidth(); x += 5)
        {
            const auto c = image.getPixelAt (x, y);
            sum += 0.299 * c.getRed() + 0.587 * c.getGreen() + 0.114 * c.getBlue();
            ++count;
        }
    return count > 0 ? (float) (sum / count) : 0.0f;
}

/** The editor's design size, with and without the hints strip, the header's height in it, and
    where the theme button's centre lies across the width. */
constexpr double designWidth = 1427.0, designHeight = 1013.0, designHeightWithHints = 1048.0, headerHeight = 81.0,
                 themeButtonAcross = 0.7988, previousButtonAcross = 0.305, nextButtonAcross = 0.695;

/** The bundle's editor as a host shows it, driven by the user's pointer through the X server.
    The plug-in's components belong to its own copy of JUCE, so the theme button is found where
    the layout puts it: in the header, halfway down. */
class HostedWindow
{
public:
    explicit HostedWindow (juce::AudioProcessor& plugin) : editor (plugin.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        editor->addToDesktop (0);
        editor->setVisible (true);
        BV::Test::pumpMessagesUntil ([&] { return editor->isShowing(); });
    }

    ~HostedWindow()
    {
        editor.reset();
        BV::Test::pumpMessages();
    }

    /** True once the plug-in has painted its window; a first software-rendered frame may take
        a while under the sanitizers. */
    bool drawn()
    {
        return editor != nullptr
               && BV::Test::pumpMessagesUntil (
                   [&] { return BV::Test::looksPainted (BV::Test::grabScreen (editor->getScreenBounds())); }, 60000);
    }

    /** Clicks the theme button and waits until the other theme shows. A click that the window
        did not take (on a loaded machine the pointer may arrive while the window is still being
        placed) is given again, aimed at where the button is then; the first change ends it. */
    bool switchTheme()
    {
        const auto bounds = editor->getScreenBounds();
        const auto before = meanGrey (bounds);
        return clickHeader (themeButtonAcross, "theme-click-missed",
                            [&] { return std::abs (meanGrey (bounds) - before) > 25.0f; });
    }

    /** Clicks the header at this share of its width, on its middle line, until the click has
        done what `done` tells; a click that the window did not take is given again. */
    bool clickHeader (double across, const char* screenshotIfMissed, const std::function<bool()>& done)
    {
        return click ([&] { return headerArea (across, 0.0, 0.0).getCentre(); }, screenshotIfMissed, done);
    }

    /** Clicks the point that `at` gives in the editor's own pixels, until the click has done what
        `done` tells; a click that the window did not take is given again. */
    bool click (const std::function<juce::Point<int>()>& at, const char* screenshotIfMissed,
                const std::function<bool()>& done)
    {
        return usePointer (
            [&]
            {
                const auto point = editor->getScreenPosition() + at();
                return juce::StringArray{
                    "mousemove", juce::String (point.x), juce::String (point.y), "sleep", "0.1", "click", "1"
                };
            },
            screenshotIfMissed, done);
    }

    /** Presses the first button at `from` (in the editor's own pixels), moves to `to` in six
        steps with it held, and lets go there; `taken` tells that the window took the press. A
        press that the window did not take is given again. */
    bool drag (juce::Point<int> from, juce::Point<int> to, const char* screenshotIfMissed,
               const std::function<bool()>& taken)
    {
        return usePointer (
            [&]
            {
                const auto origin = editor->getScreenPosition();
                const auto at = [&] (juce::Point<int> p) {
                    return juce::StringArray{ "mousemove", juce::String (p.x), juce::String (p.y) };
                };
                auto actions = at (origin + from);
                actions.addArray ({ "sleep", "0.1", "mousedown", "1" });
                for (int step = 1; step <= 6; ++step)
                {
                    actions.addArray ({ "sleep", "0.05" });
                    actions.addArray (at (origin + from + (to - from) * step / 6));
                }
                actions.addArray ({ "sleep", "0.1", "mouseup", "1" });
                return actions;
            },
            screenshotIfMissed, taken);
    }

    /** The editor's design height: with or without the hints strip, as its shape tells. */
    double designHeightShown() const
    {
        const auto ratio = (double) editor->getHeight() * designWidth / (double) editor->getWidth();
        return std::abs (ratio - designHeightWithHints) < std::abs (ratio - designHeight) ? designHeightWithHints
                                                                                          : designHeight;
    }

    /** A rectangle of the header, in the editor's own pixels: centred at this share of the width
        and on the header's middle line, with these shares of the width and of the header's height. */
    juce::Rectangle<int> headerArea (double across, double width, double height) const
    {
        const auto w = (double) editor->getWidth(), h = (double) editor->getHeight();
        const auto header = h * headerHeight / designHeightShown();
        return juce::Rectangle<double> (width * w, height * header)
            .withCentre ({ across * w, 0.5 * header })
            .toNearestInt();
    }

    /** A point of the main section (between the header and the hints strip), in the editor's own
        pixels, at these shares of the section's width and height. */
    juce::Point<int> mainPoint (double across, double down) const
    {
        const auto w = (double) editor->getWidth(), h = (double) editor->getHeight();
        const auto design = designHeightShown();
        const auto header = h * headerHeight / design;
        const auto strip = h * (design - designHeight) / design;
        return juce::Point<double> (across * w, header + down * (h - header - strip)).toInt();
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;

private:
    /** Gives the pointer xdotool's `actions` (made anew for each attempt, where the window is
        then), coming from outside the window and going back out, as a hand comes to a control, so
        that the window sees it arrive and leave; until `done` tells that the window took them,
        they are given again, three times at most. */
    bool usePointer (const std::function<juce::StringArray()>& actions, const char* screenshotIfMissed,
                     const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const auto away = editor->getScreenBounds().getBottomRight() + juce::Point<int> (20, 20);
            const juce::StringArray leave{ "mousemove", juce::String (away.x), juce::String (away.y) };
            juce::StringArray command{ "xdotool" };
            command.addArray (leave);
            command.addArray (actions());
            command.addArray (leave);

            juce::ChildProcess xdotool;
            if (!xdotool.start (command, 0))
                return false;
            BV::Test::pumpMessagesUntil ([&] { return !xdotool.isRunning(); });
            if (BV::Test::pumpMessagesUntil (done, 20000))
                return true;
        }
        BV::Test::keepScreenshot (BV::Test::grabScreen (editor->getScreenBounds()), screenshotIfMissed);
        return false;
    }
};

const char* const stereoModes[]{ "Stereo", "Left", "Right", "Swap" };

/** A new home for this process, made before the plug-in reads its settings from it. The cases run
    as processes of their own, perhaps at once, so the folder is made under a name that no other
    process can take at the same moment. */
class OwnHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("hosted-editor-home-XXXXXX")
                           .getFullPathName()
                           .toStdString();
        ASSERT_NE (mkdtemp (pattern.data()), nullptr);
        home = juce::File (pattern);
        ASSERT_EQ (setenv ("HOME", pattern.c_str(), 1), 0);
    }
    void TearDown() override { home.deleteRecursively(); }

private:
    juce::File home;
};

[[maybe_unused]] const auto* const ownHome = ::testing::AddGlobalTestEnvironment (new OwnHome);
} // namespace

// The editor is a window onto the plug-in: whatever the layout and the phase settings a host left,
// opening it, switching its theme, resizing and closing it edit nothing, save the same bytes and
// play the same samples.
TEST (HostedEditor, OpeningRethemingResizingAndClosingItChangeNoValueNoSavedByteAndNoSample)
{
    ASSERT_TRUE (juce::File ("/usr/bin/xdotool").existsAsFile()) << "scripts/packages lists xdotool";
    auto plugin = BV::Test::loadTolvane();
    ASSERT_NE (plugin, nullptr);

    struct Layout
    {
        int inputs, outputs;
    };

    for (const auto layout : { Layout{ 1, 1 }, Layout{ 2, 2 }, Layout{ 1, 2 } })
    {
        BV::Test::prepareAt (*plugin, layout.inputs, layout.outputs, 48000.0, 512, true);
        const auto channels = std::max (layout.inputs, layout.outputs);

        for (const auto* mode : stereoModes)
            for (const auto link : { "ON", "OFF" })
                for (const auto* invert : { "Phase Invert L", "Phase Invert R" })
                {
                    const auto what = juce::String (layout.inputs) + " in " + juce::String (layout.outputs) + " out, "
                                      + mode + ", link " + link + ", " + invert + " ON";
                    SCOPED_TRACE (what);
                    BV::Test::setParameterText (*plugin, "Stereo Mode", mode);
                    BV::Test::setParameterText (*plugin, "Phase Invert Link", link);
                    BV::Test::setParameterText (*plugin, "Phase Invert L", "OFF");
                    BV::Test::setParameterText (*plugin, "Phase Invert R", "OFF");
                    BV::Test::setParameterText (*plugin, invert, "ON");
                    BV::Test::pumpMessages();

                    const auto values = hostValues (*plugin);
                    const auto saved = BV::Test::hostStateOf (*plugin);
                    const auto output = probe (*plugin, channels);
                    ASSERT_GT (BV::Test::peak (output), 0.1f);

                    EditCounter counter (*plugin);
                    {
                        HostedWindow window (*plugin);
                        ASSERT_TRUE (window.drawn());
                        EXPECT_TRUE (window.switchTheme()) << "the theme did not change";
                        // The host resizes the window, between two widths the plug-in keeps as they are.
                        const auto width = window.editor->getWidth() == 750 ? 600 : 750;
                        window.editor->setSize (width, width * 551 / 750);
                        BV::Test::pumpMessages();
                        EXPECT_EQ (window.editor->getWidth(), width);
                        EXPECT_EQ (changedValues (*plugin, values), "") << "with the editor open";
                        EXPECT_TRUE (BV::Test::hostStateOf (*plugin) == saved) << "saved with the editor open";
                    }

                    EXPECT_EQ (counter.edits.load(), 0);
                    EXPECT_EQ (changedValues (*plugin, values), "");
                    EXPECT_TRUE (BV::Test::hostStateOf (*plugin) == saved) << "saved after closing";
                    EXPECT_EQ (firstDifference (output, probe (*plugin, channels)), "");
                }
    }
}

// The factory presets for one side store the link on. A project on one of them stays unmodified
// when the editor opens after the restore, and when the restore comes with the editor open.
TEST (HostedEditor, TheOneSidedFactoryPresetsStayUnmodifiedWithTheEditor)
{
    auto plugin = BV::Test::preparedTolvane();
    ASSERT_NE (plugin, nullptr);
    const auto modified = [&]
    {
        const auto document = BV::Test::documentOf (BV::Test::hostStateOf (*plugin));
        return document == nullptr || document->getBoolAttribute ("PRESET_MODIFIED");
    };

    for (const auto* name : { "Left Only", "Right Only" })
    {
        SCOPED_TRACE (name);
        const auto document = juce::parseXML (
            juce::File (TOLVANE_FACTORY_PRESETS).getChildFile ("Checks").getChildFile (juce::String (name) + ".pst"));
        ASSERT_NE (document, nullptr);
        const auto own = BV::Test::wrap (*document);

        BV::Test::restoreOwnState (*plugin, BV::Test::hostStateOf (*plugin), own);
        BV::Test::pumpMessages();
        const auto saved = BV::Test::hostStateOf (*plugin);
        ASSERT_FALSE (modified());
        auto* link = BV::Test::findParameter (*plugin, "Phase Invert Link");
        ASSERT_NE (link, nullptr);
        ASSERT_EQ (link->getText (link->getValue(), 100), "ON");

        {
            HostedWindow window (*plugin);
            ASSERT_TRUE (window.drawn());
            EXPECT_FALSE (modified()) << "after opening the editor";
            EXPECT_TRUE (BV::Test::hostStateOf (*plugin) == saved) << "after opening the editor";

            // The restore moves the stereo mode while the editor shows it.
            BV::Test::setParameterText (*plugin, "Stereo Mode", "Stereo");
            BV::Test::pumpMessages();
            BV::Test::restoreOwnState (*plugin, BV::Test::hostStateOf (*plugin), own);
            BV::Test::pumpMessages();
            EXPECT_FALSE (modified()) << "restored with the editor open";
            EXPECT_TRUE (BV::Test::hostStateOf (*plugin) == saved) << "restored with the editor open";
        }

        EXPECT_FALSE (modified()) << "after closing the editor";
        EXPECT_TRUE (BV::Test::hostStateOf (*plugin) == saved) << "after closing the editor";
    }
}

// A preset pack kept outside the user folder and linked into it more than once is listed once. A
// project that names one of its presets by any of the links, or by a link deeper down, shows that
// preset in the header as the listed path shows it, unmodified, and steps on from its place.
TEST (HostedEditor, APresetNamedThroughAnyLinkToItsFolderShowsAsItselfAndStepsFromItsPlace)
{
    const auto shared =
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Brenvo/Tolvane");
    const auto user = shared.getChildFile ("Presets");
    const auto pack = shared.getSiblingFile ("Pack");
    const auto gains = { std::pair ("Ahead", -3), std::pair ("Far", -6), std::pair ("Near", -9) };
    ASSERT_TRUE (pack.createDirectory());
    for (const auto& [name, gain] : gains)
        ASSERT_TRUE (pack.getChildFile (juce::String (name) + ".pst")
                         .replaceWithText ("<Tolvane version=\"1\"><Tolvane><PARAM id=\"GAIN\" value=\""
                                           + juce::String (gain) + "\"/></Tolvane></Tolvane>"));
    ASSERT_TRUE (user.getChildFile ("Sub").createDirectory());
    for (const auto* at : { "Ext", "Ext2", "Sub/Deep" })
        ASSERT_EQ (symlink (pack.getFullPathName().toRawUTF8(), user.getChildFile (at).getFullPathName().toRawUTF8()),
                   0);

    // Each project is opened by a new instance, which starts from the default preset.
    auto plugin = BV::Test::preparedTolvane();
    ASSERT_NE (plugin, nullptr);
    const auto host = BV::Test::hostStateOf (*plugin);

    const auto restore = [&] (const char* path)
    {
        plugin = BV::Test::preparedTolvane();
        ASSERT_NE (plugin, nullptr);
        auto document = BV::Test::documentOf (host);
        ASSERT_NE (document, nullptr);
        document->setAttribute ("FILE_PATH", path);
        document->setAttribute ("USER_PRESET", "1");
        document->setAttribute ("PRESET_MODIFIED", "0");
        BV::Test::restoreOwnState (*plugin, host, BV::Test::wrap (*document));
        BV::Test::pumpMessages();
    };
    // Which of the pack's presets the saved state names, by whatever path, and whether modified.
    const auto stored = [&]() -> juce::String
    {
        const auto document = BV::Test::documentOf (BV::Test::hostStateOf (*plugin));
        if (document == nullptr)
            return "no state";
        const auto named = user.getChildFile (document->getStringAttribute ("FILE_PATH"));
        for (const auto& [name, gain] : gains)
            if (named.existsAsFile() && sameRealFile (named, pack.getChildFile (juce::String (name) + ".pst")))
                return juce::String (name) + (document->getBoolAttribute ("PRESET_MODIFIED") ? " *" : "");
        return document->getStringAttribute ("FILE_PATH");
    };
    // The preset box's text, as the header draws it.
    const auto presetName = [&] (HostedWindow& window)
    {
        BV::Test::pumpMessages();
        return BV::Test::grabScreen (window.headerArea (0.5, 0.3, 0.5) + window.editor->getScreenPosition());
    };
    const auto difference = [] (const juce::Image& a, const juce::Image& b)
    {
        double sum = 0.0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                sum += std::abs (a.getPixelAt (x, y).getBrightness() - b.getPixelAt (x, y).getBrightness());
        return sum / (a.getWidth() * a.getHeight());
    };

    juce::Image byDefault, asListed;
    {
        HostedWindow window (*plugin);
        ASSERT_TRUE (window.drawn());
        byDefault = presetName (window);
    }
    restore ("Ext/Far.pst");
    ASSERT_EQ (stored(), "Far");
    {
        HostedWindow window (*plugin);
        ASSERT_TRUE (window.drawn());
        asListed = presetName (window);
    }
    ASSERT_GT (difference (asListed, byDefault), 0.01) << "the two names look alike";

    for (const auto* path : { "Ext2/Far.pst", "Sub/Deep/Far.pst" })
    {
        SCOPED_TRACE (path);
        for (const auto& [across, then] :
             { std::pair (nextButtonAcross, "Near"), std::pair (previousButtonAcross, "Ahead") })
        {
            restore (path);
            EXPECT_EQ (stored(), "Far");
            HostedWindow window (*plugin);
            ASSERT_TRUE (window.drawn());
            const auto shown = presetName (window);
            EXPECT_LT (difference (shown, asListed), 0.2 * difference (shown, byDefault))
                << "the header shows another name than the listed path's";
            EXPECT_TRUE (window.clickHeader (across, "preset-step-missed", [&] { return stored() != "Far"; }));
            EXPECT_EQ (stored(), then);
        }
    }
}

// A drag of a knob is one gesture for the host, however many values it sends on the way: a host
// that writes automation by touch takes the parameter at the press and lets go at the release.
TEST (HostedEditor, EachDragOfAKnobIsOneGestureForTheHost)
{
    auto plugin = BV::Test::preparedTolvane();
    ASSERT_NE (plugin, nullptr);
    auto* pan = BV::Test::findParameter (*plugin, "Pan");
    ASSERT_NE (pan, nullptr);
    BV::Test::GestureCounter gestures (*pan);

    HostedWindow window (*plugin);
    ASSERT_TRUE (window.drawn());
    // The pan knob, centred at these shares of the main section; a drag upwards turns it right.
    const auto knob = window.mainPoint (0.833, 0.099);
    const auto reach = juce::Point<int> (0, juce::roundToInt (0.04 * window.editor->getWidth()));

    struct Stroke
    {
        const char* name;
        juce::Point<int> from, to;
        bool right;
    };
    for (const auto& stroke :
         { Stroke{ "up", knob + reach, knob - reach, true }, Stroke{ "down", knob - reach, knob + reach, false } })
    {
        SCOPED_TRACE (stroke.name);
        const auto begun = gestures.begins, within = gestures.valuesWithin;
        const auto before = pan->getValue();
        ASSERT_TRUE (window.drag (stroke.from, stroke.to, "knob-drag-missed", [&] { return gestures.begins > begun; }));
        BV::Test::pumpMessagesUntil ([&] { return gestures.ends >= gestures.begins; });

        std::cout << "[ figures  ] drag " << stroke.name << ": so far " << gestures.begins << " begins and "
                  << gestures.ends << " ends; this drag sent " << gestures.valuesWithin - within
                  << " values within a gesture, all drags " << gestures.valuesOutside << " outside; Pan "
                  << pan->getText (before, 100) << " -> " << pan->getText (pan->getValue(), 100) << std::endl;
        EXPECT_EQ (gestures.begins, begun + 1);
        EXPECT_EQ (gestures.ends, begun + 1);
        EXPECT_GE (gestures.valuesWithin - within, 2);
        EXPECT_EQ (pan->getValue() > before, stroke.right);
        EXPECT_NE (pan->getValue(), before);
    }
    EXPECT_EQ (gestures.valuesOutside, 0);
}

namespace
{
/** The delay's four values, samples left and right, then ms, as the host holds them, and as the
    plug-in saves them when they differ from those. */
juce::String delays (juce::AudioProcessor& plugin)
{
    juce::StringArray held, saved;
    for (const auto* name : { "Timing Samples L", "Timing Samples R", "Timing Ms L", "Timing Ms R" })
        if (auto* p = BV::Test::findParameter (plugin, name))
            held.add (p->getText (p->getValue(), 100));

    const auto document = BV::Test::documentOf (BV::Test::hostStateOf (plugin));
    const auto* values = document != nullptr ? document->getChildByName ("Tolvane") : nullptr;
    for (const auto& [id, decimals] : { std::pair ("TIMING_SAMPLES_L", 0), std::pair ("TIMING_SAMPLES_R", 0),
                                        std::pair ("TIMING_MS_L", 1), std::pair ("TIMING_MS_R", 1) })
    {
        const auto* value = values != nullptr ? values->getChildByAttribute ("id", id) : nullptr;
        saved.add (value != nullptr ? juce::String (value->getDoubleAttribute ("value"), decimals) : "none");
    }

    const auto text = held.joinIntoString (" ");
    return saved == held ? text : text + ", saved " + saved.joinIntoString (" ");
}

juce::String unitOf (juce::AudioProcessor& plugin)
{
    auto* type = BV::Test::findParameter (plugin, "Timing Type");
    return type != nullptr ? type->getText (type->getValue(), 100) : "none";
}

/** Tolvane at 44.1 kHz with the delay on, unlinked, in samples, and a value of its own in each
    of the four places. */
std::unique_ptr<juce::AudioPluginInstance> delayedTolvane()
{
    auto plugin = BV::Test::preparedTolvane (44100.0, 512);
    if (plugin == nullptr)
        return plugin;
    for (const auto& [name, text] :
         { std::pair ("Timing Enabled", "ON"), std::pair ("Timing Link", "OFF"), std::pair ("Timing Samples L", "3877"),
           std::pair ("Timing Samples R", "13005"), std::pair ("Timing Ms L", "8.2"),
           std::pair ("Timing Ms R", "414.3"), std::pair ("Timing Type", "Samples") })
        BV::Test::setParameterText (*plugin, name, text);
    BV::Test::pumpMessages();
    return plugin;
}
} // namespace

// Only the user's click on the unit button converts the delay into the other unit. A change of
// the unit from the host (automation, a restored project) changes the unit alone, with the editor
// open as with it closed, and what the host saves then is what it restored.
TEST (HostedEditor, AHostsChangeOfTheDelayUnitLeavesEveryDelayValueAsItWasSet)
{
    auto plugin = delayedTolvane();
    ASSERT_NE (plugin, nullptr);
    const juce::String set = "3877 13005 8.2 414.3";
    // What the host plays after each change, and how long the host's loop then runs: many times
    // the editor's flush interval.
    constexpr int playedFrames = 4096, followMs = 500;
    ASSERT_EQ (delays (*plugin), set);

    // The same project in either unit, made with no editor.
    const auto inSamples = BV::Test::hostStateOf (*plugin);
    BV::Test::setParameterText (*plugin, "Timing Type", "Ms");
    BV::Test::pumpMessages();
    const auto inMs = BV::Test::hostStateOf (*plugin);
    ASSERT_EQ (delays (*plugin), set);
    BV::Test::setParameterText (*plugin, "Timing Type", "Samples");
    BV::Test::pumpMessages();

    struct Change
    {
        const char* name;
        const char* unit;
        const juce::MemoryBlock* restored; // null: automation of the unit
    };
    const Change changes[]{
        { "automated to ms", "Ms", nullptr },
        { "automated back to samples", "Samples", nullptr },
        { "restored in ms", "Ms", &inMs },
        { "restored in samples", "Samples", &inSamples },
    };

    for (const auto open : { false, true })
    {
        std::unique_ptr<HostedWindow> window;
        if (open)
        {
            window = std::make_unique<HostedWindow> (*plugin);
            ASSERT_TRUE (window->drawn());
        }

        for (const auto& change : changes)
        {
            SCOPED_TRACE (juce::String (change.name) + (open ? ", editor open" : ", editor closed"));
            if (change.restored == nullptr)
                BV::Test::setParameterText (*plugin, "Timing Type", change.unit);
            else
                BV::Test::restoreOwnState (*plugin, BV::Test::hostStateOf (*plugin),
                                           BV::Test::componentStateOf (*change.restored).own);

            // The host plays on with the change, from its audio thread; then there is time for
            // the editor to follow it, and for whatever the editor would write back.
            std::thread ([&] { BV::Test::processInBlocks (*plugin, BV::Test::noise (2, playedFrames, 0.5f, 3), 512); })
                .join();
            BV::Test::pumpMessagesUntil ([&] { return delays (*plugin) != set; }, followMs);
            EXPECT_EQ (unitOf (*plugin), change.unit);
            EXPECT_EQ (delays (*plugin), set);

            if (change.restored != nullptr)
            {
                const auto saved = BV::Test::documentOf (BV::Test::hostStateOf (*plugin));
                const auto restored = BV::Test::documentOf (*change.restored);
                ASSERT_NE (saved, nullptr);
                ASSERT_NE (restored, nullptr);
                EXPECT_TRUE (saved->isEquivalentTo (restored.get(), false)) << "saved after the restore:\n"
                                                                            << saved->toString().toStdString();
            }
        }
    }
}

// A click on the unit button keeps what plays: the delay in the one unit becomes the same delay
// in the other, at the rate the host plays at.
TEST (HostedEditor, AClickOnTheDelayUnitButtonConvertsTheDelayIntoTheOtherUnit)
{
    auto plugin = delayedTolvane();
    ASSERT_NE (plugin, nullptr);
    HostedWindow window (*plugin);
    ASSERT_TRUE (window.drawn());
    // The unit button: centred between the two delay knobs, below their middle.
    const auto unitButton = [&] { return window.mainPoint (0.5, 0.123); };

    // 3877 / 44.1 = 87.91 ms and 13005 / 44.1 = 294.90 ms, kept to a tenth; and back,
    // 87.9 * 44.1 = 3876.4 and 294.9 * 44.1 = 13005.1 samples, kept whole.
    struct Click
    {
        const char* unit;
        const char* delays;
    };
    for (const auto& click : { Click{ "Ms", "3877 13005 87.9 294.9" }, Click{ "Samples", "3876 13005 87.9 294.9" } })
    {
        SCOPED_TRACE (click.unit);
        EXPECT_TRUE (window.click (unitButton, "unit-click-missed", [&] { return unitOf (*plugin) == click.unit; }));
        BV::Test::pumpMessagesUntil ([&] { return delays (*plugin) == click.delays; }, 2000);
        EXPECT_EQ (delays (*plugin), juce::String (click.delays));
    }
}
