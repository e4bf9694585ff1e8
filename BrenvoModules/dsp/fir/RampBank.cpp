#include "dsp/fir/RampBank.h"

namespace juce::vexa
{
RampBank::RampBank (double rate, double seconds, int numRamps)
    : sampleRate (rate), rampSeconds (seconds), count (jmax (0, numRamps))
{
    for (int i = 0; i < count; ++i)
    {
        linearRamps.add (new LinearRamp());
        logRamps.add (new LogRamp());
    }
}

void RampBank::reset() noexcept
{
    if (sampleRate == 0.0)
        return;

    for (int i = 0; i < count; ++i)
    {
        logRamps[i]->reset (sampleRate, rampSeconds);
        linearRamps[i]->reset (sampleRate, rampSeconds);
    }
}
} // namespace juce::vexa
