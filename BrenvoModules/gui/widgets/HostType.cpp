/*
 * Detects the plugin host once, on first use, and answers host questions from that object.
 */
#include "gui/widgets/HostType.h"

namespace BV
{
const juce::PluginHostType& getHostType()
{
    static const juce::PluginHostType hostType;
    return hostType;
}

bool isHostGesture (const juce::ModifierKeys& modifiers)
{
    return getHostType().isProTools() && modifiers.isCtrlDown();
}
} // namespace BV
