#pragma once

#include "brenvo_plugins_opengl/analysis/CircularAudioBuffer.h"

#include <juce_dsp/juce_dsp.h>

/** The stereo correlation shown by the editor: the mean sign agreement of left and right over the
    newest max (1024, block size) samples; 0 while that history is nearly silent.

    The sum of signs and the count of audible samples are kept up to date as samples enter and
    leave the history, so a block costs its own length, not the history's.

    Audio thread, after prepare. */
class StereoCorrelation
{
public:
    /** Allocates; clears the history. */
    void prepare (int maximumBlockSize);
    void reset() noexcept;

    /** Adds a stereo block to the history and returns the correlation over it, in [-1, 1]. */
    float process (const juce::dsp::AudioBlock<float>& stereo) noexcept;

private:
    BV::CircularAudioBuffer history;
    int signSum = 0;
    int audibleCount = 0;
};
