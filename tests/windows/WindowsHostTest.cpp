/*
 * Loads the installed plug-in as a host would and checks its parameters, sound, saved state,
 * folders, presets and editor. The tests share two kinds of evidence: a parameter set by text is
 * read back as text, and sines sent through processBlock are compared with computed values or with
 * a second instance. Expected folders are built from environment variables, so they do not depend
 * on the plug-in's own folder functions. Some tests write a default preset or a settings file into
 * the real shared data folder, which plug-in instances created later can read, so the order of
 * writing, loading and deleting matters.
 */
#include "InstalledTolvane.h"
#include "WineLinks.h"
#include "host/HostedPlugin.h"

#include "presets/folders/Folders.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using BV::Test::preparedTolvane;

/** A 1 kHz sine of amplitude 0.5 on the left and a 250 Hz sine of amplitude 0.25 on the right,
    continuous across blocks. */
void fillSines (juce::AudioBuffer<float>& buffer, int blockIndex)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Time counts from the start of block 0: with 512 samples a block, block 1 starts at 512 /
        // 48000 s, just where block 0 stopped. The phase stays continuous only if the buffer has
        // the same length in every call.
        const auto t = (double) (blockIndex * buffer.getNumSamples() + i) / sampleRate;
        buffer.setSample (0, i, (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t)));
        buffer.setSample (1, i, (float) (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 250.0 * t)));
    }
}

/** Runs a second of sines through the plug-in (far past every ramp) and returns the input and the
    output of the last block. */
std::pair<juce::AudioBuffer<float>, juce::AudioBuffer<float>> renderSines (juce::AudioProcessor& plugin)
{
    juce::AudioBuffer<float> input (2, blockSize), output (2, blockSize);
    juce::MidiBuffer midi;
    // The cast applies before the division, so this is 48000 / 512 = 93 whole blocks, or 47616
    // samples, a little under a second.
    const auto blocks = (int) sampleRate / blockSize;

    for (int b = 0; b < blocks; ++b)
    {
        fillSines (input, b);
        // processBlock overwrites its buffer, so it works on a copy and the input stays available
        // for the comparison.
        output.makeCopyOf (input);
        plugin.processBlock (output, midi);
    }
    return { std::move (input), std::move (output) };
}

juce::File sharedDataFolder()
{
    return BV::Test::folderFromEnvironment ("PUBLIC")
        .getChildFile ("Documents")
        .getChildFile ("Brenvo")
        .getChildFile ("Tolvane");
}

juce::File installFolder()
{
    return BV::Test::folderFromEnvironment ("ProgramFiles").getChildFile ("Brenvo").getChildFile ("Tolvane");
}

void pumpMessagesFor (int milliseconds)
{
    // The condition is never true, so the pump runs for the full time and delivers messages
    // throughout.
    BV::Test::pumpMessagesUntil ([] { return false; }, milliseconds);
}
} // namespace

TEST (WindowsHost, LoadsTheInstalledBundleWithItsThirtyFourParameters)
{
    auto plugin = BV::Test::loadTolvane();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Tolvane");
    EXPECT_EQ (plugin->getPluginDescription().manufacturerName, "Brenvo");
    EXPECT_EQ (plugin->getPluginDescription().version, "1.1.0");

    const auto& params = plugin->getParameters();
    // Fatal when it fails, because the next lines use the first entry and the names below rely on
    // the full list.
    ASSERT_EQ (params.size(), 34);
    EXPECT_EQ (params.getFirst()->getName (100), "Phase Invert L");
    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    EXPECT_EQ (plugin->getBypassParameter()->getName (100), "Bypass");

    // Texts go through the plug-in's own parsers and printers, across the DLL boundary.
    struct Case
    {
        const char* parameter;
        const char* typed;
        const char* shown;
    };
    // Each case types one text and reads back the plug-in's own form of it: "1.5 kHz" comes back
    // as "1.50k", and a gain of -60 reads as "-inf".
    for (const auto& c : { Case{ "Highpass Freq", "1.5 kHz", "1.50k" }, Case{ "Gain", "-60", "-inf" },
                           Case{ "Stereo Mode", "Swap", "Swap" }, Case{ "Timing Type", "Ms", "Ms" } })
    {
        auto* p = BV::Test::findParameter (*plugin, c.parameter);
        ASSERT_NE (p, nullptr) << c.parameter;
        // The typed text becomes a normalised value from 0 to 1, which is what
        // setValueNotifyingHost takes.
        p->setValueNotifyingHost (p->getValueForText (c.typed));
        EXPECT_EQ (p->getCurrentValueAsText(), c.shown) << c.parameter;
    }
}

TEST (WindowsHost, SoundsAsItsSettingsSay)
{
    // Expected outputs from the input channels: a gain of -6 dB scales by 10^(-6/20), Swap
    // exchanges the channels, Left puts half the left channel on both, and bypass passes the
    // input unchanged.
    struct Case
    {
        const char* parameter;
        const char* text;
        float leftFromLeft, leftFromRight, rightFromLeft, rightFromRight;
    };

    // 10^(-0.3) is about 0.501, so the left sine's peak falls from 0.5 to about 0.25.
    const auto minus6dB = (float) std::pow (10.0, -6.0 / 20.0);
    for (const auto& c :
         { Case{ "Gain", "-6.0", minus6dB, 0.0f, 0.0f, minus6dB },
           Case{ "Stereo Mode", "Swap", 0.0f, 1.0f, 1.0f, 0.0f }, Case{ "Stereo Mode", "Left", 0.5f, 0.0f, 0.5f, 0.0f },
           Case{ "Bypass", "ON", 1.0f, 0.0f, 0.0f, 1.0f } })
    {
        SCOPED_TRACE (juce::String (c.parameter) + " " + c.text);
        // Each case gets a new instance, so a setting such as Swap does not carry over into the
        // next case.
        auto plugin = preparedTolvane (sampleRate, blockSize);
        ASSERT_NE (plugin, nullptr);
        BV::Test::setParameterText (*plugin, c.parameter, c.text);

        const auto [input, output] = renderSines (*plugin);
        // Applies the case's 2 x 2 matrix to the same input sample. For Left, an input of l = 0.4
        // and r = 0.1 gives 0.5 * 0.4 + 0 * 0.1 = 0.2 on both channels. The sines differ in
        // frequency and level, so exchanged channels cannot pass as correct.
        const auto expected = [&] (int ch, int i)
        {
            const auto l = input.getSample (0, i), r = input.getSample (1, i);
            return ch == 0 ? c.leftFromLeft * l + c.leftFromRight * r : c.rightFromLeft * l + c.rightFromRight * r;
        };
        EXPECT_LT (BV::Test::largestDifference (
                       2, blockSize, [&] (int ch, int i) { return output.getSample (ch, i); }, expected)
                       .largest,
                   1.0e-4f);
    }
}

TEST (WindowsHost, SavedStateRestoresIntoANewInstanceAndSoundsTheSame)
{
    // The fixed seed gives the same random settings on every run, so a failure can be repeated.
    juce::Random random (20261229);
    auto original = preparedTolvane (sampleRate, blockSize);
    ASSERT_NE (original, nullptr);

    // Bypass keeps its value: if it were switched on, the input would pass unchanged and the sound
    // comparison would say nothing about the other settings.
    for (auto* parameter : original->getParameters())
        if (parameter != original->getBypassParameter())
            parameter->setValueNotifyingHost (random.nextFloat());

    juce::MemoryBlock state;
    original->getStateInformation (state);

    auto restored = preparedTolvane (sampleRate, blockSize);
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    // Compares the settings as shown text, paired by index. Text can round away small differences,
    // which the sound comparison below can still reveal.
    for (int i = 0; i < original->getParameters().size(); ++i)
        EXPECT_EQ (restored->getParameters()[i]->getCurrentValueAsText(),
                   original->getParameters()[i]->getCurrentValueAsText())
            << original->getParameters()[i]->getName (100);

    // Both renders start at block 0, so the two instances receive identical input.
    const auto [inputA, outputA] = renderSines (*original);
    const auto [inputB, outputB] = renderSines (*restored);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
        {
            // Fatal checks stop at the first bad sample, rather than reporting up to 1024 of them.
            ASSERT_TRUE (std::isfinite (outputA.getSample (c, i)));
            ASSERT_NEAR (outputA.getSample (c, i), outputB.getSample (c, i), 1.0e-6f)
                << "channel " << c << " sample " << i;
        }
}

TEST (WindowsHost, FindsItsThreeFoldersWhereWindowsPutsThem)
{
    // Expected: the folders that Windows itself names in the environment.
    EXPECT_EQ (BV::getInstallFolder(), installFolder());
    EXPECT_EQ (BV::getSharedDataFolder(), sharedDataFolder());
    EXPECT_EQ (BV::getUserDataFolder(),
               BV::Test::folderFromEnvironment ("APPDATA").getChildFile ("Brenvo").getChildFile ("Tolvane"));
    // A default File has an empty path, so this rejects an install folder that could not be
    // determined.
    EXPECT_NE (BV::getInstallFolder(), juce::File());

    // The installation put the plug-in's data where the plug-in looks: 18 bitmaps in two themes
    // and four resolutions, the icons and the factory presets.
    const auto images = installFolder().getChildFile ("Images");
    // Eight folders are checked, such as Images/HD/Dark. The count is exact and does not include
    // subfolders, so a surplus bitmap fails as well as a missing one.
    for (const auto* resolution : { "VSD", "SD", "MD", "HD" })
        for (const auto* theme : { "Dark", "Light" })
            EXPECT_EQ (images.getChildFile (resolution)
                           .getChildFile (theme)
                           .getNumberOfChildFiles (juce::File::findFiles, "*.png"),
                       18)
                << resolution << "/" << theme;
    EXPECT_TRUE (images.getChildFile ("SVG").getChildFile ("bassmono_outline.svg").existsAsFile());
    // The search is recursive because presets lie in subfolders such as Width.
    EXPECT_GT (installFolder().getChildFile ("Presets").findChildFiles (juce::File::findFiles, true, "*.pst").size(),
               0);
    // The data is expected in the install folder alone, with no Resources folder inside the
    // bundle.
    EXPECT_FALSE (BV::Test::installedBundle().getChildFile ("Contents").getChildFile ("Resources").exists());
}

TEST (WindowsHost, StartsFromTheDefaultPresetInTheSharedFolderAndReadsFactoryPresets)
{
    const auto factory =
        installFolder().getChildFile ("Presets").getChildFile ("Width").getChildFile ("Wide 150 %.pst");
    ASSERT_TRUE (factory.existsAsFile());

    const auto defaultPreset = sharedDataFolder().getChildFile ("Presets").getChildFile ("default.pst");
    ASSERT_TRUE (defaultPreset.getParentDirectory().createDirectory());
    // A factory preset whose width differs from the plug-in's initial 100.0 serves as the default,
    // so a reading of 150.0 shows that the file was loaded.
    ASSERT_TRUE (factory.copyFileTo (defaultPreset));

    {
        // This instance lives only inside the block, so it is gone before the preset is deleted
        // and a second instance is loaded.
        auto plugin = BV::Test::loadTolvane();
        ASSERT_NE (plugin, nullptr);
        auto* width = BV::Test::findParameter (*plugin, "Width");
        ASSERT_NE (width, nullptr);
        EXPECT_EQ (width->getCurrentValueAsText(), "150.0");
    }

    // Without the file a new instance must show 100.0, which proves that the 150.0 came from the
    // preset. Deleting it also keeps it away from later tests.
    ASSERT_TRUE (defaultPreset.deleteFile());
    auto plugin = BV::Test::loadTolvane();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (BV::Test::findParameter (*plugin, "Width")->getCurrentValueAsText(), "100.0");
}

TEST (WindowsHost, LoadsWithCrossLinkedPacksAndALinkToTheTopInTheUserFolder)
{
    // The processor lists the preset folders while it is constructed, on the host's thread; the
    // default preset shows that the listing came to its end.
    const auto presets = sharedDataFolder().getChildFile ("Presets");
    const auto defaultPreset = presets.getChildFile ("default.pst");
    ASSERT_TRUE (presets.createDirectory());
    ASSERT_TRUE (installFolder().getChildFile ("Presets/Width/Wide 150 %.pst").copyFileTo (defaultPreset));

    const auto packs = presets.getChildFile ("Linked packs");
    // Creating Sub creates its pack as well. Both must exist before the links, since makeLink
    // writes its script into the folder that will hold the link.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (packs.getChildFile ("Pack " + juce::String (i) + "/Sub").createDirectory());
    // Each of the three packs links to the other two, six links in all. Pack 0/To 1/To 0/To 1 can
    // go on without end, so a listing that follows links needs a way to stop.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != j)
                BV::Test::makeLink (packs.getChildFile ("Pack " + juce::String (j)),
                                    packs.getChildFile ("Pack " + juce::String (i) + "/To " + juce::String (j)));
    // This link leads back to the Presets folder above it, a second kind of loop in which a folder
    // contains its own ancestor.
    BV::Test::makeLink (presets, packs.getChildFile ("Pack 0/Sub/Top"));

    {
        auto plugin = BV::Test::loadTolvane();
        ASSERT_NE (plugin, nullptr);
        EXPECT_EQ (BV::Test::findParameter (*plugin, "Width")->getCurrentValueAsText(), "150.0");
    }

    // The links are removed as links. A recursive delete that followed them would reach the
    // Presets folder itself through Top.
    BV::Test::removeWithLinks (packs);
    EXPECT_TRUE (defaultPreset.deleteFile());
}

TEST (WindowsHost, OpensTheEditorAndKeepsItsWidthInTheSharedSettingsFile)
{
    const auto settingsFile = sharedDataFolder().getChildFile ("settings.prefs");
    // With any earlier file gone, the width read at the end must have been written during this
    // test.
    settingsFile.deleteFile();

    auto plugin = preparedTolvane (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    // The capture program finds the window by its exact title, so this text must match the TITLE
    // it is given. The window is declared after the plug-in and is therefore destroyed first, even
    // when a fatal check returns early.
    juce::DocumentWindow window ("Tolvane under Wine", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    // The window takes ownership of the editor and resizes itself to fit it.
    window.setContentOwned (plugin->createEditorIfNeeded(), true);
    window.setTopLeftPosition (20, 20);
    window.setVisible (true);

    // Audio runs while the editor is open.
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Forty rounds of 25 ms give the editor about a second of message handling. Audio and messages
    // alternate on this one thread.
    for (int b = 0; b < 40; ++b)
    {
        fillSines (buffer, b);
        plugin->processBlock (buffer, midi);
        pumpMessagesFor (25);
    }

    auto* editor = window.getContentComponent();
    ASSERT_NE (editor, nullptr);
    EXPECT_GT (editor->getWidth(), 200);
    EXPECT_GT (editor->getHeight(), 100);

    // Kept open while the window is captured from outside, until the capture is done.
    const auto captured = juce::SystemStats::getEnvironmentVariable ("TOLVANE_CAPTURE_DONE", {});
    // The variable holds the path of a file whose appearance ends the wait; when it is unset the
    // test goes straight on. Messages are pumped meanwhile, so the editor can keep drawing for the
    // capture.
    if (captured.isNotEmpty())
    {
        EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return juce::File (captured).exists(); }, 90000))
            << "no capture within 90 s";
    }

    // Read while the editor is still open, so the width must reach the disk without waiting for
    // the editor to close. A missing or malformed file gives a null pointer.
    const auto settings = juce::parseXML (settingsFile);
    ASSERT_NE (settings, nullptr) << settingsFile.getFullPathName();
    const auto* prefs = settings->getChildByName ("PREFS");
    ASSERT_NE (prefs, nullptr);
    const auto* width = prefs->getChildByAttribute ("id", "PLG_W");
    ASSERT_NE (width, nullptr);
    // Allows one pixel of rounding between the stored number and the editor's whole-pixel width.
    EXPECT_NEAR (width->getDoubleAttribute ("value"), editor->getWidth(), 1.0);

    // Deletes the editor while the plug-in still exists, then gives messages left over from
    // closing it time to arrive before the window and the plug-in go.
    window.clearContentComponent();
    pumpMessagesFor (100);
}
