/*
 * Hands each parameter change straight to callListener, without queuing or deferring it.
 */
#include "parameters/listeners/ParamListenersHandlerSync.h"

namespace BV
{
void ParamListenersHandlerSync::parameterChanged (const juce::String& parameterID, float newValue)
{
    callListener (parameterID, newValue);
}
} // namespace BV
