#include "editor/WindowState.h"

#include <X11/Xlib.h>

namespace BV::Test
{
bool isViewable (juce::Component& onDesktop)
{
    auto* peer = onDesktop.getPeer();
    if (peer == nullptr)
        return false;

    // A connection of its own, so that the question never waits behind the editor's queue.
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    XWindowAttributes attributes{};
    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    const auto viewable =
        XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    XCloseDisplay (display);
    return viewable;
}
} // namespace BV::Test
