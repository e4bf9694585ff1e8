#include "EditorFixture.h"
#include "editor/WindowState.h"

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

using namespace EditorTest;
using R = Resources;

namespace
{
/** How often the host moves a parameter. Under either sanitizer every change the editor follows
    costs ten times as much or more. At the rate of the other builds the message thread is then
    never done: with OpenGL, the OpenGL thread paints the controls while it holds the message
    thread and never gets round to a frame; without it, the software painting of each change takes
    longer than the next change takes to arrive, and JUCE's message loop on Linux delivers every
    message that has come in before it returns, so one step of a case took from seconds to many
    minutes. A tenth of the rate still moves a parameter several times per frame. */
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds automationPeriod{ 50 };
#else
constexpr std::chrono::milliseconds automationPeriod{ 5 };
#endif

/** Plays blocks of a tone on one thread and automates parameters from another, as a host does
    while the user works the editor. */
class RunningHost
{
public:
    explicit RunningHost (PluginProcessor& p) : processor (p)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);

        audio = std::thread (
            [this]
            {
                juce::AudioBuffer<float> buffer (2, 256);
                juce::MidiBuffer midi;
                int phase = 0;
                while (!stop)
                {
                    for (int i = 0; i < 256; ++i, ++phase)
                        for (int ch = 0; ch < 2; ++ch)
                            buffer.setSample (ch, i, 0.7f * std::sin ((float) phase * (0.02f + 0.01f * (float) ch)));
                    processor.processBlock (buffer, midi);
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < 256; ++i)
                            if (!std::isfinite (buffer.getSample (ch, i)))
                                nonFinite = true;
                    ++blocks;
                    std::this_thread::sleep_for (std::chrono::microseconds (500));
                }
            });

        automation = std::thread (
            [this]
            {
                auto& state = processor.getValueTreeState();
                const R::ParamIndex automated[]{ R::WIDTH,       R::WIDTH_MODE, R::GAIN_MODE, R::PAN_MODE,
                                                 R::MONO_MODE,   R::HP_ENABLED, R::HP_SLOPE,  R::TIMING_ENABLED,
                                                 R::TIMING_TYPE, R::GAIN };
                for (int step = 0; !stop; ++step)
                {
                    auto* parameter = state.getParameter (R::id (automated[(size_t) step % std::size (automated)]));
                    parameter->setValueNotifyingHost ((float) ((step * 37) % 100) / 99.0f);
                    ++steps;
                    std::this_thread::sleep_for (automationPeriod);
                }
            });
    }

    ~RunningHost()
    {
        stop = true;
        audio.join();
        automation.join();
        processor.releaseResources();
    }

    std::atomic<int> blocks{ 0 }, steps{ 0 };
    std::atomic<bool> nonFinite{ false };

private:
    PluginProcessor& processor;
    std::atomic<bool> stop{ false };
    std::thread audio, automation;
};
/** How long one step may take to show: under the thread sanitizer the software OpenGL renderer
    draws a frame in seconds while audio and automation run, so the cases wait for progress, not
    for a frame rate. */
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int stepTimeoutMs = 180000;
#else
constexpr int stepTimeoutMs = 30000;
#endif

/** Opens the editor in a window of its own and waits until the X server shows it. */
std::unique_ptr<PluginEditor> openEditor (PluginProcessor& processor)
{
    std::unique_ptr<PluginEditor> editor (static_cast<PluginEditor*> (processor.createEditor()));
    editor->addToDesktop (0);
    editor->setVisible (true);
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return editor->isShowing() && BV::Test::isViewable (*editor); },
                                              stepTimeoutMs));
    return editor;
}

/** Delivers messages until the host has played and automated some more and, while the editor
    draws through OpenGL, its render thread has come round again: each step of a case then
    overlaps audio, automation and drawing, however slowly the build runs. */
void waitForProgress (RunningHost& host, PluginEditor& editor)
{
    const auto blocks = host.blocks.load() + 8;
    const auto steps = host.steps.load() + 8;
    auto rendered = std::make_shared<std::atomic<bool>> (!editor.getOpenGLContext().isAttached());
    if (!rendered->load())
        editor.getOpenGLContext().executeOnGLThread ([rendered] (juce::OpenGLContext&) { *rendered = true; }, false);

    EXPECT_TRUE (BV::Test::pumpMessagesUntil (
        [&] { return host.blocks.load() >= blocks && host.steps.load() >= steps && rendered->load(); }, stepTimeoutMs))
        << "audio blocks " << host.blocks.load() << ", automation steps " << host.steps.load() << ", a frame drawn "
        << rendered->load();
}
} // namespace

TEST (LiveEditor, OpensResizesSwitchesThemeAndClosesWhileAudioRunsAndParametersMove)
{
    PluginProcessor processor;
    setStoredWidth (571.0f);
    setHints (false);
    setTheme (0);
    RunningHost host (processor);

    for (int round = 0; round < 2; ++round)
    {
        auto editor = openEditor (processor);
        ASSERT_TRUE (editor->isShowing());
        // This display offers OpenGL, so the meters' render thread runs beside the audio.
        EXPECT_TRUE (editor->getOpenGLContext().isAttached());
        waitForProgress (host, *editor);

        for (const auto width : { 800, 571 })
        {
            editor->setSize (width, juce::roundToInt (width * 1013.0 / 1427.0));
            EXPECT_EQ (editor->getWidth(), width);
            waitForProgress (host, *editor);
            EXPECT_EQ (editor->getWidth(), width);
        }

        editor->getHeader()->getThemeButton().triggerClick();
        EXPECT_TRUE (
            BV::Test::pumpMessagesUntil ([&] { return editor->getThemeIndex() == (round + 1) % 2; }, stepTimeoutMs));
        // Let the meters and the automation reach the rebuilt sections.
        waitForProgress (host, *editor);

        editor.reset();
        const auto blocks = host.blocks.load() + 8;
        EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return host.blocks.load() >= blocks; }, stepTimeoutMs));
    }

    EXPECT_GT (host.steps.load(), 0);
    EXPECT_FALSE (host.nonFinite.load());
    std::dynamic_pointer_cast<BV::ChoiceParameter> (setting (R::THEME))->setValue (0);
    setStoredWidth (750.0f);
}

TEST (LiveEditor, TheHostSurvivesAnEditorWhoseOpenGLContextCannotBeCreated)
{
    // CTest also runs this on a display without OpenGL (see the CMakeLists); on a display with it,
    // the editor opens as usual.
    PluginProcessor processor;
    setStoredWidth (571.0f);
    RunningHost host (processor);

    auto editor = openEditor (processor);
    waitForProgress (host, *editor);
    editor->setSize (800, 568);
    waitForProgress (host, *editor);
    EXPECT_EQ (editor->getWidth(), 800);
    editor.reset();
    const auto blocks = host.blocks.load() + 8;
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return host.blocks.load() >= blocks; }, stepTimeoutMs));
    EXPECT_FALSE (host.nonFinite.load());
    setStoredWidth (750.0f);
}

TEST (LiveEditor, TheHostRestoresItsStateOnItsOwnThreadWhileTheEditorOpensSwitchesThemeAndCloses)
{
    PluginProcessor processor;
    setStoredWidth (750.0f);
    setHints (false);
    setTheme (0);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    // Saved states that differ in the internal settings that the editor's widgets are bound to,
    // so that each restore walks those widgets' attachments.
    std::vector<juce::MemoryBlock> states;
    for (int mode = 0; mode < 3; ++mode)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        auto document = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        ASSERT_NE (document, nullptr);
        for (const auto& [group, index] : { std::pair{ "NOT_IN_PRESETS_HIDDEN", R::MID_SIDE_MODE },
                                            std::pair{ "HIDDEN", R::PAN_LAW }, std::pair{ "HIDDEN", R::BALANCE_LAW } })
        {
            auto* element = document->getChildByName (group);
            ASSERT_NE (element, nullptr) << group;
            auto* parameter = element->getChildByAttribute ("id", R::id (index));
            ASSERT_NE (parameter, nullptr) << R::id (index);
            parameter->setAttribute ("value", mode);
        }
        juce::AudioProcessor::copyXmlToBinary (*document, block);
        states.push_back (block);
    }

    std::atomic<bool> stop{ false };
    std::atomic<int> restores{ 0 };
    std::thread host (
        [&]
        {
            for (size_t i = 0; !stop; ++i)
            {
                const auto& state = states[i % states.size()];
                processor.setStateInformation (state.getData(), (int) state.getSize());
                ++restores;
            }
        });

    // Each step waits until the host has restored a few more times meanwhile.
    const auto letTheHostRestore = [&]
    {
        const auto target = restores.load() + 3;
        EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return restores.load() >= target; }, stepTimeoutMs));
    };

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<PluginEditor> editor (static_cast<PluginEditor*> (processor.createEditor()));
        letTheHostRestore();

        editor->getHeader()->getThemeButton().triggerClick();
        EXPECT_TRUE (
            BV::Test::pumpMessagesUntil ([&] { return editor->getThemeIndex() == (round + 1) % 2; }, stepTimeoutMs));
        letTheHostRestore();

        editor.reset();
        letTheHostRestore();
    }

    stop = true;
    host.join();
    BV::Test::pumpMessages();

    // The last restore is what the plug-in holds.
    const auto last = (restores.load() - 1) % 3;
    const auto midSide = std::dynamic_pointer_cast<BV::ChoiceParameter> (
        processor.getNotInPresetsHiddenState().getParameter (R::id (R::MID_SIDE_MODE)));
    ASSERT_NE (midSide, nullptr);
    EXPECT_EQ (midSide->getValue(), last);
    processor.releaseResources();
    setTheme (0);
}
