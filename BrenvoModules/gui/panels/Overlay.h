#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace BV
{
/** The translucent layer that dims the editor behind an open popup; a press on it runs onClick
    (the editor closes its popups there). Message thread only. */
class Overlay : public juce::Component
{
public:
    Overlay();

    /** Brings the overlay up in front of everything but the editor's resize corner; the fade
        itself starts at its next paint, which draws nothing. */
    void fadeIn();

    /** Hides the overlay at once while a snapshot of it fades out over 150 ms. */
    void fadeOut();

    /** How strongly the colour covers what lies beneath: 0.4 unless changed, 1 hides it wholly. */
    void setOpacity (float newOpacity);
    float getOpacity() const noexcept { return dimAlpha; }

    std::function<void()> onClick;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    bool isFadePending() const noexcept { return fadePending; }

private:
    bool fadePending = false;
    float dimAlpha = 0.4f;
    juce::Colour colour{ 0xff000000 };
};
} // namespace BV
