#include "presets/manager/PresetsManager.h"
#include "presets/settings/SettingsManager.h"
#include "processor/PluginProcessor.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
/** Hosts build, restore and destroy instances on threads of their own, several at once. */
TEST (Instances, MayBeCreatedRestoredAndDestroyedOnSeveralThreadsAtOnce)
{
    juce::MemoryBlock saved;
    {
        PluginProcessor processor;
        processor.getValueTreeState().getParameter ("GAIN")->setValueNotifyingHost (0.25f);
        processor.getStateInformation (saved);
    }

    std::atomic<int> restoredRight{ 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
        threads.emplace_back (
            [&]
            {
                for (int i = 0; i < 5; ++i)
                {
                    auto processor = std::make_unique<PluginProcessor>();
                    processor->setStateInformation (saved.getData(), (int) saved.getSize());
                    juce::MemoryBlock again;
                    processor->getStateInformation (again);
                    if (processor->getValueTreeState().getParameter ("GAIN")->getValue() == 0.25f)
                        ++restoredRight;
                }
            });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (restoredRight.load(), 20);

    // However many instances there were, the preferences were added once.
    EXPECT_EQ (BV::SettingsManager::getInstance()->registeredIDs, (juce::StringArray{ "HINTS", "PLG_W", "THEME" }));
    BV::Test::pumpMessages();
}
} // namespace
