/*
 * Guards the current preset's path with the callback lock, so that a reader copies a whole string
 * during a replacement.
 */
#include "presets/legacy/LegacyProcessor.h"

namespace BV
{
juce::String LegacyProcessor::getCurrentPreset() const
{
    const juce::ScopedLock lock (getCallbackLock());
    return currentPreset;
}

void LegacyProcessor::setCurrentPreset (const juce::String& path)
{
    const juce::ScopedLock lock (getCallbackLock());
    currentPreset = path;
}
} // namespace BV
