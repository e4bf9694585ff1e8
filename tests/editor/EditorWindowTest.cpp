#include "EditorFixture.h"

#include "brenvo_plugins_opengl/analysis/DigitalMeterDSP.h"

#include <thread>

using namespace EditorTest;

TEST (EditorWindow, OpensAtTheStoredWidthWithTheDesignAspect)
{
    struct Case
    {
        float storedWidth;
        bool hints;
        int width, height;
    };
    // 1427 / 1013 and 1427 / 1048 scaled to the width, rounded.
    for (const auto c :
         { Case{ 750.0f, false, 750, 532 }, Case{ 750.0f, true, 750, 551 }, Case{ 1427.0f, false, 1427, 1013 },
           Case{ 1427.0f, true, 1427, 1048 }, Case{ 571.0f, false, 571, 405 }, Case{ 571.0f, true, 571, 419 } })
    {
        // The processor registers the settings, so it comes first.
        PluginProcessor processor;
        setStoredWidth (c.storedWidth);
        setHints (c.hints);
        std::unique_ptr<PluginEditor> editor (static_cast<PluginEditor*> (processor.createEditor()));
        BV::Test::pumpMessages();
        // The size the editor settles at once it has checked its display, whenever that check
        // runs; the tests' display holds the design size (see CMakeLists.txt).
        editor->timerCallback (0);

        EXPECT_EQ (editor->getWidth(), c.width) << c.storedWidth << (c.hints ? " with hints" : "");
        EXPECT_EQ (editor->getHeight(), c.height) << c.storedWidth << (c.hints ? " with hints" : "");
        EXPECT_EQ (editor->getHintsPanel().isVisible(), c.hints);
    }
    setHints (false);
}

TEST (EditorWindow, SplitsHeaderMainAndHintsStripByTheDesignShares)
{
    EditorRig rig (2, 2, 1427.0f, true);
    setHints (false);
    // As in use, after the editor has checked its display: the first check, 300 ms after
    // opening, would otherwise come now and then before the assertions, now and then after them.
    rig.editor->timerCallback (0);
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    ASSERT_GE (0.88 * display->userArea.getHeight(), 1048.0) << "this display cannot hold the design size";
    ASSERT_EQ (rig.editor->getHeight(), 1048);

    EXPECT_EQ (rig.editor->getHintsPanel().getBounds(), juce::Rectangle<int> (0, 1013, 1427, 35));
    EXPECT_EQ (rig.editor->getHeader()->getBounds(), juce::Rectangle<int> (0, 0, 1427, 81));
    EXPECT_EQ (rig.main().getBounds(), juce::Rectangle<int> (0, 81, 1427, 932));
}

TEST (EditorWindow, PicksTheBitmapResolutionByItsHeight)
{
    EditorRig rig;
    auto* resources = Resources::getInstance();

    for (const auto& [height, resolution] :
         { std::pair{ 599, 0 }, { 600, 1 }, { 724, 1 }, { 725, 2 }, { 849, 2 }, { 850, 3 } })
    {
        rig.editor->setSize (juce::roundToInt (height * 1427.0 / 1013.0), height);
        const juce::ScopedLock sl (resources->processorImagesLock);
        EXPECT_EQ (resources->processorImages[&rig.processor], resources->getImagesManager (resolution)) << height;
    }
}

TEST (EditorWindow, StoresEveryNewWidthInTheSettings)
{
    EditorRig rig;
    rig.editor->setSize (900, 639);
    EXPECT_FLOAT_EQ (std::dynamic_pointer_cast<BV::SliderParameter> (setting (Resources::PLG_W))->getValue(), 900.0f);

    EditorRig second;
    EXPECT_EQ (second.editor->getWidth(), 900);
    setStoredWidth (750.0f);
}

// The settings file is read once per process: a new settings manager reads it as the next
// process would, so the next session sees only what the settings file kept.
TEST (EditorWindow, ItsWidthAndThemeOpenTheNextSessionsEditor)
{
    {
        EditorRig rig;
        rig.editor->setSize (900, 639);
        rig.editor->getHeader()->getThemeButton().triggerClick();
        BV::Test::pumpMessages();
        ASSERT_EQ (rig.editor->getThemeIndex(), 1);
    }

    BV::SettingsManager::deleteInstance();
    {
        PluginProcessor processor;
        std::unique_ptr<PluginEditor> editor (static_cast<PluginEditor*> (processor.createEditor()));
        BV::Test::pumpMessages();
        EXPECT_EQ (editor->getWidth(), 900);
        EXPECT_EQ (editor->getThemeIndex(), 1);
    }
    setStoredWidth (750.0f);
    setTheme (0);
}

TEST (EditorWindow, RaisesATooSmallStoredWidthToTheMinimumAtTheFirstDisplayCheck)
{
    PluginProcessor processor;
    setStoredWidth (250.0f);
    setHints (false);
    // Read before any message is delivered: the display check comes through the message queue,
    // 300 ms after opening, and a slow start delivered it before the first look now and then.
    std::unique_ptr<PluginEditor> editor (static_cast<PluginEditor*> (processor.createEditor()));
    EXPECT_EQ (editor->getWidth(), 250);
    EXPECT_EQ (editor->getHeight(), 177);

    editor->timerCallback (0);
    EXPECT_EQ (editor->getWidth(), 571);
    EXPECT_EQ (editor->getHeight(), 405);
    editor.reset();
    BV::Test::pumpMessages();
    setStoredWidth (750.0f);
}

TEST (EditorWindow, ThemeSwitchRebuildsTheSectionsAndRecoloursTheRenderer)
{
    EditorRig rig;
    auto* oldMain = rig.editor->getMainSection();
    const auto& light = Resources::getInstance()->getTheme (1);

    // The theme button stands for "Light": clicking it writes the choice, and the editor rebuilds
    // once the click has returned.
    rig.editor->getHeader()->getThemeButton().triggerClick();
    BV::Test::pumpMessages();

    EXPECT_EQ (std::dynamic_pointer_cast<BV::ChoiceParameter> (setting (Resources::THEME))->getValue(), 1);
    EXPECT_EQ (rig.editor->getThemeIndex(), 1);
    EXPECT_NE (rig.editor->getMainSection(), oldMain);
    EXPECT_EQ (rig.editor->getRenderer().getBackgroundColour(), light.panelColour);
    EXPECT_EQ (rig.editor->getHintsPanel().getBackgroundColour(), light.hintsBackgroundColour);
    EXPECT_TRUE (rig.editor->getHeader()->getThemeButton().getToggleState());

    // Clicking again selects "Dark", the first choice.
    rig.editor->getHeader()->getThemeButton().triggerClick();
    BV::Test::pumpMessages();
    EXPECT_EQ (std::dynamic_pointer_cast<BV::ChoiceParameter> (setting (Resources::THEME))->getValue(), 0);
    EXPECT_FALSE (rig.editor->getHeader()->getThemeButton().getToggleState());
}

TEST (EditorWindow, TheLastOpenEditorKeepsMenusAndAlertsInTheProductLook)
{
    auto& desktop = juce::Desktop::getInstance();
    {
        EditorRig first;
        auto* firstLook = &desktop.getDefaultLookAndFeel();
        {
            EditorRig second;
            EXPECT_NE (&desktop.getDefaultLookAndFeel(), firstLook);
        }
        // The second editor's look-and-feel was the default; the first one's takes over.
        EXPECT_EQ (&desktop.getDefaultLookAndFeel(), firstLook);
        EXPECT_NE (dynamic_cast<TolvaneLookAndFeel*> (&desktop.getDefaultLookAndFeel()), nullptr);
    }
    EXPECT_EQ (dynamic_cast<TolvaneLookAndFeel*> (&desktop.getDefaultLookAndFeel()), nullptr);
}

TEST (EditorWindow, ClosingEndsTheCorrelationAndTheBassListen)
{
    EditorRig rig;
    rig.main().bassMonoListenButton.triggerClick();
    BV::Test::pumpMessages();
    ASSERT_TRUE (rig.main().bassMonoListenButton.getToggleState());

    rig.editor.reset();
    BV::Test::pumpMessages();

    // With no editor the correlation is no longer computed: a correlated block leaves it at 0.
    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < 512; ++i)
        buffer.setSample (0, i, std::sin ((float) i * 0.1f)), buffer.setSample (1, i, std::sin ((float) i * 0.1f));
    juce::MidiBuffer midi;
    rig.processor.processBlock (buffer, midi);
    EXPECT_EQ (rig.processor.getCorrelation(), 0.0f);
}

TEST (EditorWindow, ClipLedsFollowTheirChannelAndAClickResetsBoth)
{
    EditorRig rig;
    auto meter = rig.processor.getMeterDSP();
    auto& leds = rig.main().clipLeds;
    ASSERT_FALSE (leds[0]->isVisible());
    ASSERT_FALSE (leds[1]->isVisible());

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    buffer.setSample (1, 10, 1.5f);
    meter->push (juce::dsp::AudioBlock<float> (buffer), 1.0f);
    BV::Test::pumpMessages();
    EXPECT_FALSE (leds[0]->isVisible());
    EXPECT_TRUE (leds[1]->isVisible());

    leds[1]->triggerClick();
    BV::Test::pumpMessages();
    EXPECT_FALSE (leds[0]->isVisible());
    EXPECT_FALSE (leds[1]->isVisible());
}

/** The cover hides a resize behind opaque black until the queue has handled it; only macOS wants
    it, so elsewhere a resize leaves it hidden, while the cover itself is tried through its seam. */
TEST (EditorWindow, TheResizeCoverHidesAResizeUntilTheQueueHasHandledIt)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    const auto& cover = editor.getResizeCover();

    editor.setHintsVisible (true);
    EXPECT_EQ (cover.isVisible(), PluginEditor::coversResizes) << "a resize by the hints panel";
    BV::Test::pumpMessages();
    EXPECT_FALSE (cover.isVisible());
    editor.setHintsVisible (false);
    BV::Test::pumpMessages();

    // A small size still gets a cover of 300 x 200; a large one covers the whole new size.
    for (const auto& [w, h, coverW, coverH] : { std::tuple{ 250, 177, 300, 200 }, std::tuple{ 900, 639, 900, 639 } })
    {
        editor.coverResize (w, h);
        ASSERT_TRUE (cover.isVisible());
        EXPECT_EQ (cover.getBounds(), juce::Rectangle<int> (0, 0, coverW, coverH));
        EXPECT_TRUE (cover.isAlwaysOnTop());
        EXPECT_NE (editor.getComponentAt (10, 10), &cover) << "the cover takes no clicks";

        const auto shot = editor.createComponentSnapshot ({ 0, 0, 100, 100 });
        for (const auto& [x, y] : { std::pair{ 5, 5 }, std::pair{ 50, 60 }, std::pair{ 95, 95 } })
            EXPECT_EQ (shot.getPixelAt (x, y).getARGB(), 0xff000000u) << "at " << x << ", " << y;

        BV::Test::pumpMessages();
        EXPECT_FALSE (cover.isVisible());
    }

    // An editor closed before the cover's callback runs leaves the callback nothing to touch.
    editor.coverResize (750, 532);
    rig.editor.reset();
    BV::Test::pumpMessages();
}

// A VST3 host on Linux builds the editor on its own thread while it holds the message manager's
// lock; the parameters' first values then reach the widgets only through posted messages. The
// controls that stand in for each other while a link is on must still be chosen by the
// parameters, which start linked.
TEST (EditorWindow, BuiltOnAHostThreadUnderTheMessageLockShowsTheLinkedControls)
{
    PluginProcessor processor;
    setStoredWidth (750.0f);
    setHints (false);
    std::unique_ptr<PluginEditor> editor;
    std::atomic<bool> built{ false };

    std::thread host (
        [&]
        {
            const juce::MessageManagerLock lock;
            editor.reset (static_cast<PluginEditor*> (processor.createEditor()));
            built = true;
        });
    BV::Test::pumpMessagesUntil ([&] { return built.load(); }, 60000);
    host.join();
    BV::Test::pumpMessages();

    auto& main = *editor->getMainSection();
    EXPECT_TRUE (main.phaseInvertLinkedButton.isVisible());
    EXPECT_FALSE (main.phaseInvertRButton.isVisible());
    // The right delay position shows the left channel's knob in samples.
    EXPECT_TRUE (main.timingRightSliders[2]->isVisible());
    EXPECT_FALSE (main.timingRightSliders[0]->isVisible());
    EXPECT_EQ (main.trimValueLabel.getValueLabel().getText(), "100.0 %");

    editor.reset();
    BV::Test::pumpMessages();
}
