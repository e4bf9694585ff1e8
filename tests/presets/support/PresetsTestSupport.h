#pragma once

#include "parameters/internal/InternalParametersState.h"
#include "support/BareProcessor.h"
#include "support/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <vector>

namespace BV::Test
{
/** A small processor with one parameter of each kind that the product uses, in a state named
    like the product's, and a "HIDDEN" group of two choices. */
class TinyProcessor : public BareProcessor
{
public:
    TinyProcessor()
        : BareProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo())),
          state (*this, nullptr, "Tolvane", makeLayout())
    {
        hidden.addParameter (balanceLaw);
        hidden.addParameter (panLaw);
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID{ "GAIN", 1 }, "Gain", juce::NormalisableRange<float> (-60.0f, 24.0f, 0.1f), 0.0f));
        layout.add (std::make_unique<juce::AudioParameterChoice> (
            juce::ParameterID{ "HP_SLOPE", 1 }, "Highpass Slope",
            juce::StringArray{ "6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct" }, 1));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID{ "HP_ENABLED", 1 },
                                                                "Highpass Enabled", false));
        return layout;
    }

    float value (const char* id) const { return state.getRawParameterValue (id)->load(); }

    void set (const char* id, float plainValue)
    {
        auto* parameter = state.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    juce::AudioProcessorValueTreeState state;
    InternalParametersState hidden{ "HIDDEN" };
    std::shared_ptr<ChoiceParameter> balanceLaw = std::make_shared<ChoiceParameter> (
        "BALANCE_LAW", "Stereo Balance Law", juce::StringArray{ "0dB", "3dB", "4.5dB", "6dB" }, 0);
    std::shared_ptr<ChoiceParameter> panLaw = std::make_shared<ChoiceParameter> (
        "PAN_LAW", "Stereo Pan Law", juce::StringArray{ "-2.5 dB", "-3 dB", "-4.5 dB", "-6 dB" }, 1);
};

/** An alert as it was asked for. */
struct ShownAlert
{
    juce::String title, message;
    juce::StringArray buttons;
    juce::MessageBoxIconType icon;
};

/** Records every alert window that JUCE builds through the default look-and-feel. */
class RecordingLookAndFeel : public juce::LookAndFeel_V4
{
public:
    RecordingLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (this); }
    ~RecordingLookAndFeel() override
    {
        closeAll();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType icon, int numButtons,
                                          juce::Component* associated) override
    {
        juce::StringArray buttons{ button1, button2, button3 };
        buttons.removeRange (numButtons, 3);
        shown.push_back ({ title, message, buttons, icon });
        return juce::LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, icon, numButtons,
                                                        associated);
    }

    /** Delivers what is queued and returns the alerts shown since the last call. */
    std::vector<ShownAlert> take()
    {
        pumpMessages();
        auto result = std::move (shown);
        shown.clear();
        return result;
    }

    /** Presses the button with this text on the open alert window; false when there is none. */
    bool press (const juce::String& text)
    {
        pumpMessages();
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* window = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                for (auto* child : window->getChildren())
                    if (auto* button = dynamic_cast<juce::TextButton*> (child);
                        button && button->getButtonText() == text)
                    {
                        button->triggerClick();
                        pumpMessages();
                        return true;
                    }
        return false;
    }

    void closeAll()
    {
        pumpMessages();
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* window = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                window->exitModalState (0);
        pumpMessages();
    }

private:
    std::vector<ShownAlert> shown;
};

/** A limit on the size of files this process writes, for the length of a scope; a write past it
    fails (with the signal that would end the process ignored), as on a full disk. */
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limit);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
};

/** A fresh folder below the temporary folder, removed at the end of the test. */
class ScratchFolder
{
public:
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("presets-test", "", false))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File operator/ (const juce::String& path) const { return folder.getChildFile (path); }
    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

/** Writes a file with its folders. */
inline juce::File writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
    return file;
}
} // namespace BV::Test
