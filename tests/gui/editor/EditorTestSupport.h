#pragma once

#include "BrenvoHints.h"
#include "gui/editor/PluginEditorBase.h"
#include "gui/update/UpdateManager.h"
#include "parameters/internal/ButtonParameter.h"
#include "presets/settings/SettingsManager.h"
#include "update/LoopbackHttpServer.h"

namespace BV::Test
{
inline juce::String productHintsText() { return juce::String::fromUTF8 (Hints::Hints_xml, Hints::Hints_xmlSize); }

/** The settings file is one per user, and CTest runs test cases as processes of their own, perhaps
    at once: a test that writes it holds this for its whole length. */
struct SettingsFileLock
{
    SettingsFileLock() { lock.enter(); }
    ~SettingsFileLock() { lock.exit(); }

    juce::InterProcessLock lock{ "tolvane-test-settings-file" };
};

/** Registers the hints setting once per process, as the product's processor does. */
inline void registerHintsSetting()
{
    SettingsManager::getInstance()->addParameter (
        std::make_shared<ButtonParameter> ("HINTS", "Hints", true, nullptr, "On", "Off"));
}

/** Points the process-wide update check at a loopback address before any editor asks, so that
    no editor of these tests ever reaches for the product's real service. The check keeps the
    first address it is given. */
inline void keepUpdatesOnLoopback (const juce::String& siteRoot = LoopbackHttpServer::refusingAddress())
{
    UpdateManager::getInstance()->init (
        UpdateManager::makeRequestUrl (siteRoot, "10"),
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tolvane-test-skip"), "10", "VST3");
}

/** A product editor as the product builds one: 1000 x 700, 35 more with the hints strip, the
    extra popup 500 wide and at most 500 high in the middle. */
class TestEditor : public PluginEditorBase
{
public:
    TestEditor (juce::AudioProcessor& audioProcessor, juce::AudioProcessorValueTreeState* state,
                const juce::String& siteRoot, const juce::String& hintsKey = "HINTS",
                const juce::String& hints = productHintsText())
        : PluginEditorBase (audioProcessor, hints, "https://brenvo.example/tolvane#download", siteRoot, "10", hintsKey,
                            state)
    {
        updatePluginSize();
    }

    void updatePluginSize() override
    {
        ++sizeUpdates;
        setSize (width, hintsPanel.isVisible() ? height + 35 : height);
    }

    void positionPopup() override
    {
        ++popupPlacements;
        const auto h = juce::roundToInt (juce::jmin (500.0f, (float) getHeight()));
        popup->setBounds ((getWidth() - 500) / 2, (getHeight() - h) / 2, 500, h);
        popup->toFront (true);
    }

    void resized() override
    {
        PluginEditorBase::resized();

        if (hintsPanel.isVisible())
            hintsPanel.setBounds (0, getHeight() - 35, getWidth(), 35);
    }

    using PluginEditorBase::updateStatusChanged;

    int width = 1000, height = 700;
    int sizeUpdates = 0, popupPlacements = 0;
};
} // namespace BV::Test
