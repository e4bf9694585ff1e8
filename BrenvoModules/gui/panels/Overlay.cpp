/*
 * Dims the area behind a popup, using the component's alpha for the fade and dimAlpha for the
 * strength of the colour; the two multiply, so halfway through a fade 0.4 covers like 0.2.
 */
#include "gui/panels/Overlay.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace BV
{
namespace
{
constexpr int fadeMs = 150;
}

Overlay::Overlay() = default;

void Overlay::fadeIn()
{
    toFront (true);
    setAlwaysOnTop (true);

    // The editor stays resizable while the overlay is up.
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (getParentComponent()))
        if (editor->resizableCorner != nullptr)
            editor->resizableCorner->toFront (false);

    // Set before the overlay becomes visible, so that the first paint finds it and starts the
    // animation.
    fadePending = true;
    setAlpha (1.0f);
    setVisible (true);
}

void Overlay::setOpacity (float newOpacity)
{
    dimAlpha = juce::jlimit (0.0f, 1.0f, newOpacity);
    repaint();
}

void Overlay::fadeOut() { juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeMs); }

void Overlay::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void Overlay::paint (juce::Graphics& g)
{
    if (fadePending)
    {
        fadePending = false;
        // The animator skips a fade-in for a component already visible at full alpha, so it is
        // dropped to 0 first.
        setAlpha (0.0f);
        juce::Desktop::getInstance().getAnimator().fadeIn (this, fadeMs);
        return;
    }

    g.fillAll (colour.withAlpha (dimAlpha));
}
} // namespace BV
