/*
 * Gives the editor tests a prepared processor with an open editor, plus helpers that write the
 * shared settings. The settings belong to a singleton and outlast a rig, so the rig writes width,
 * hints and theme before it creates the editor. Parameter changes made through the rig pump the
 * message queue, so widgets have caught up when the call returns.
 */
#pragma once

#include "editor/HeaderSection.h"
#include "editor/MainSection.h"
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "resources/Resources.h"

#include "presets/settings/SettingsManager.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace EditorTest
{
// A processor registers the settings, so one must have been built before this lookup.
inline std::shared_ptr<BV::InternalParameterBase> setting (Resources::ParamIndex index)
{
    return BV::SettingsManager::getInstance()->prefs.getParameter (Resources::id (index));
}

inline void setStoredWidth (float width)
{
    std::dynamic_pointer_cast<BV::SliderParameter> (setting (Resources::PLG_W))->setValue (width);
}

// Pumps because an open editor rebuilds its sections through the message queue.
inline void setTheme (int index)
{
    std::dynamic_pointer_cast<BV::ChoiceParameter> (setting (Resources::THEME))->setValue (index);
    BV::Test::pumpMessages();
}

inline void setHints (bool shown)
{
    std::dynamic_pointer_cast<BV::ButtonParameter> (setting (Resources::HINTS))->setValue (shown);
}

/** A processor in the given bus layout and its editor, at a known width with the hints hidden. */
struct EditorRig
{
    explicit EditorRig (int inputs = 2, int outputs = 2, float width = 750.0f, bool hints = false)
    {
        setStoredWidth (width);
        setHints (hints);
        setTheme (0);

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (inputs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        layout.outputBuses.add (outputs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        // GoogleTest's fatal assertions cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE (processor.setBusesLayout (layout));
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        editor.reset (static_cast<PluginEditor*> (processor.createEditor()));
        BV::Test::pumpMessages();
    }

    ~EditorRig()
    {
        // The editor goes first, and messages it leaves behind are delivered while the processor
        // still exists.
        editor.reset();
        BV::Test::pumpMessages();
    }

    MainSection& main() { return *editor->getMainSection(); }
    juce::AudioProcessorValueTreeState& state() { return processor.getValueTreeState(); }
    juce::RangedAudioParameter& parameter (Resources::ParamIndex index)
    {
        return *state().getParameter (Resources::id (index));
    }
    void set (Resources::ParamIndex index, float normalised)
    {
        parameter (index).setValueNotifyingHost (normalised);
        BV::Test::pumpMessages();
    }

    // Declared before the editor, so it is built first and destroyed last.
    PluginProcessor processor;
    std::unique_ptr<PluginEditor> editor;
};
} // namespace EditorTest
