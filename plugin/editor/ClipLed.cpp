/*
 * Follows one channel's clip flag: the analyser's signal leads to followClipFlag, which sets the
 * visibility, and a click asks the analyser to clear its flags.
 */
#include "editor/ClipLed.h"

#include "editor/PluginEditor.h"

#include "brenvo_plugins_opengl/analysis/DigitalMeterDSP.h"
#include "presets/resources/ResourceIds.h"

ClipLed::ClipLed (PluginEditor& e, int channelToFollow)
    : BV::Button (juce::String()), editor (e), channel (channelToFollow)
{
    onClick = [this]
    {
        if (auto meter = editor.getProcessor().getMeterDSP())
            meter->resetMaxAndClip();
    };

    if (auto meter = editor.getProcessor().getMeterDSP())
    {
        juce::WeakReference<juce::Component> self (this);
        connection = meter->clipSignals[(size_t) channel].connect (
            [self]
            {
                // The component may be gone when the task runs; the weak reference then gives null
                // and nothing happens.
                juce::MessageManager::callAsync (
                    [self]
                    {
                        if (auto* led = dynamic_cast<ClipLed*> (self.get()))
                            led->followClipFlag();
                    });
            });
    }

    // Read after connecting, so a clip from before the connection shows as well.
    followClipFlag();
}

ClipLed::~ClipLed()
{
    // The analyser may no longer exist; there is then nothing to disconnect from.
    if (auto meter = editor.getProcessor().getMeterDSP())
        meter->clipSignals[(size_t) channel].disconnect (connection);
}

void ClipLed::followClipFlag()
{
    const auto meter = editor.getProcessor().getMeterDSP();
    setVisible (meter != nullptr && meter->isClipping (channel));
}

void ClipLed::resized()
{
    if (const auto* images = editor.getImageSet())
        setImage (BV::Ids::Button::offImage, images->clipLed);
}
