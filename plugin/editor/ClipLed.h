#pragma once

#include "gui/widgets/Buttons.h"

class PluginEditor;

/** The clip indicator of one output channel: shown while that channel of the level analyser has
    clipped since the last reset; a click resets the maxima and clip flags of every channel.

    The analyser's clip signal may fire on the audio thread. The callback there only copies a weak
    reference and posts; the visibility changes on the message thread, from the flag as it is when
    the posted task runs. */
class ClipLed : public BV::Button
{
public:
    ClipLed (PluginEditor&, int channel);
    ~ClipLed() override;

    void resized() override;

    int getChannel() const noexcept { return channel; }

private:
    void followClipFlag();

    PluginEditor& editor;
    int channel;
    int connection = 0;
};
