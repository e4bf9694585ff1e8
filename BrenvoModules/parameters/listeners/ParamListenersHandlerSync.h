#pragma once

#include "parameters/listeners/ParamListenersHandler.h"

namespace BV
{
/** Calls each callback on the thread that changed the parameter, the audio thread included, so
    the callbacks must be safe there (the processor's only raise atomic flags). */
class ParamListenersHandlerSync : public ParamListenersHandler
{
public:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
};
} // namespace BV
