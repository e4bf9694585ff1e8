#include "dsp/parameters/CustomAudioParameterGeneral.h"

namespace juce::vexa
{
CustomAudioParameterGeneral::CustomAudioParameterGeneral (const String& id, const String& parameterName,
                                                          bool isDiscrete, bool isBoolean, float normalisedDefault,
                                                          const Options& parameterOptions)
    : parameterID (id), name (parameterName), discrete (isDiscrete), boolean (isBoolean),
      storedDefault (normalisedDefault), options (parameterOptions)
{
}
} // namespace juce::vexa
