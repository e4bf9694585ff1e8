#pragma once

#include "parameters/signals/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace BV
{
/** The base of every panel that opens over the editor as a child component: it grows out of its
    own centre when shown and shrinks back into it when hidden, through the desktop's shared
    component animator. A show or hide first completes every animation the animator is running,
    so that states never overlap. Always on top of its siblings. Message thread only. */
class Popup : public juce::Component, private juce::Timer
{
public:
    explicit Popup (const juce::String& name);
    ~Popup() override;

    /** Grows from a 1x1 rectangle at the centre of the current bounds to them, fading in. */
    void show (int durationMs);

    /** Shrinks a snapshot into the centre while the popup itself is hidden at once; when the
        duration has passed the popup gets its bounds and alpha back, ready to be shown again. */
    void hide (int durationMs);

    /** Emitted by derived popups when the user asks to close; the owner hides the popup. */
    Signal<>& getCloseSignal() noexcept { return closeSignal; }

protected:
    Signal<> closeSignal;

private:
    void timerCallback() override;
    juce::Rectangle<int> centrePixel() const;

    juce::ComponentAnimator& animator;
    juce::Rectangle<int> hiddenBounds, shownBounds;
    float savedAlpha = 1.0f;
};
} // namespace BV
