/*
 * Animates a popup between its full bounds and the pixel at its centre. hide() saves bounds and
 * alpha, and the timer puts them back once the animation's time is over.
 */
#include "gui/panels/Popup.h"

#include "gui/widgets/ComponentPlacement.h"

namespace BV
{
Popup::Popup (const juce::String& name) : juce::Component (name), animator (juce::Desktop::getInstance().getAnimator())
{
    setAlwaysOnTop (true);
}

Popup::~Popup()
{
    // A look-and-feel set on the popup itself may die before it.
    setLookAndFeel (nullptr);

    stopTimer();
}

juce::Rectangle<int> Popup::centrePixel() const
{
    return { getX() + (getWidth() - 1) / 2, getY() + (getHeight() - 1) / 2, 1, 1 };
}

void Popup::show (int durationMs)
{
    animator.cancelAllAnimations (true);
    // A timer left from an earlier hide would otherwise hide the popup that is now being shown.
    stopTimer();

    // A hide cut short leaves the popup collapsed to its centre pixel.
    if (getWidth() == 1)
        setBounds (shownBounds);

    shownBounds = getBounds();
    Utils::setBoundsFloat (*this, centrePixel().toFloat());
    setAlpha (0.0f);
    setVisible (true);
    animator.animateComponent (this, shownBounds, 1.0f, durationMs, false, 0.5, 0.5);
}

void Popup::hide (int durationMs)
{
    // Completing a running show first means the full bounds and alpha are saved below, not values
    // from halfway through.
    animator.cancelAllAnimations (true);
    stopTimer();

    savedAlpha = getAlpha();
    hiddenBounds = getBounds();
    animator.animateComponent (this, centrePixel(), 0.0f, durationMs, true, 0.5, 0.5);
    // At least 1 ms, so a duration of 0 still reaches timerCallback() and its restore.
    startTimer (juce::jmax (1, durationMs));
}

void Popup::timerCallback()
{
    stopTimer();
    animator.cancelAllAnimations (true);
    setVisible (false);
    Utils::setBoundsFloat (*this, hiddenBounds.toFloat());
    setAlpha (savedAlpha);
}
} // namespace BV
