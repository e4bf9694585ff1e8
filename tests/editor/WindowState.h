#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace BV::Test
{
/** True once the X server shows the component's own window: mapped, with every parent mapped.
    A component that is not on the desktop, or a display that cannot be opened, gives false. */
bool isViewable (juce::Component& onDesktop);
} // namespace BV::Test
