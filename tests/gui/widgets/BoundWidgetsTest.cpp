#include "gui/widgets/Buttons.h"
#include "gui/widgets/ComboBox.h"
#include "gui/widgets/Slider.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout layout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout l;
    l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("TRIM", 1), "Trim",
                                                        juce::NormalisableRange<float> (0.0f, 100.0f, 0.1f), 100.0f),
           std::make_unique<juce::AudioParameterBool> (juce::ParameterID ("LINK", 1), "Link", true),
           std::make_unique<juce::AudioParameterChoice> (juce::ParameterID ("MODE", 1), "Mode",
                                                         juce::StringArray{ "Stereo", "Left", "Right", "Swap" }, 2));
    return l;
}
} // namespace

// A VST3 host on Linux builds the plug-in's editor on its own thread while it holds the message
// manager's lock, and JUCE's attachments then only post their first value. Whatever the editor
// reads or lays out before that post arrives must already see the parameter's value.
TEST (BoundWidgets, BuiltOffTheMessageThreadUnderItsLockShowTheParameterAtOnce)
{
    BV::Test::ParameterHost host{ layout() };
    double trim = -1.0;
    bool link = false;
    int mode = -1;
    std::atomic<bool> done{ false };

    std::thread builder (
        [&]
        {
            const juce::MessageManagerLock lock;
            {
                BV::Slider slider (host.state, "TRIM", juce::Slider::LinearHorizontal);
                BV::Button button (&host.state, "LINK", "Link");
                BV::ComboBox box (host.state, "MODE");
                // Read before any posted message can have been delivered: this thread holds the lock.
                trim = slider.getValue();
                link = button.getToggleState();
                mode = box.getSelectedItemIndex();
            }
            done = true;
        });
    BV::Test::pumpMessagesUntil ([&] { return done.load(); }, 60000);
    builder.join();
    BV::Test::pumpMessages();

    EXPECT_EQ (trim, 100.0);
    EXPECT_TRUE (link);
    EXPECT_EQ (mode, 2);
}
