#pragma once

#include "gui/widgets/ComponentBase.h"
#include "parameters/attachments/ParameterAttachments.h"
#include "parameters/signals/Signal.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace BV
{
/** What every button of the widget set shares: binding to a host or internal parameter, a hit test
    that lets clicks through where the off-state image is transparent, a cursor from a resource
    value, a cross-fade between the off and on images when the toggle state changes, and a
    signal for toggle changes. In Pro Tools a release with Ctrl held is the host's and does not
    click. Each button paints into a cached image. Message thread only. */
template <typename T>
class ButtonBase : public ComponentBase<T>, public juce::Value::Listener, public juce::MultiTimer
{
public:
    /** Not bound; a click does not toggle. The component ID is the name. */
    explicit ButtonBase (const juce::String& name);

    /** Bound to the host parameter when the state holds it; a click toggles. The component ID is
        the parameter ID either way. The state must not be null. */
    ButtonBase (juce::AudioProcessorValueTreeState* state, const juce::String& parameterId, const juce::String& name);

    /** Bound to an internal button parameter, whose share the button keeps; a click toggles. */
    ButtonBase (std::shared_ptr<ButtonParameter> parameter,
                const juce::String& name) requires std::is_same_v<T, juce::TextButton>;

    ~ButtonBase() override;

    /** Emitted when the toggle state differs from the last one seen (not for the first). */
    Signal<> toggleStateChanged;

    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    juce::MouseCursor getMouseCursor() override;
    void colourChanged() override;
    void buttonStateChanged() override;
    void timerCallback (int timerID) override;
    void valueChanged (juce::Value&) override;

    /** Ends a running cross-fade, leaving the opacities at the start of a fade to the current
        state. */
    void stopAnimation();

private:
    int lastToggleState = -1;
    std::unique_ptr<HostButtonAttachment> hostAttachment;
    std::shared_ptr<ButtonParameter> parameterShare;
    std::shared_ptr<ButtonParameterAttachment> internalAttachment;
};

/** A text button drawn by the look-and-feel, with state-specific background colours. */
class Button : public ButtonBase<juce::TextButton>
{
public:
    explicit Button (const juce::String& name);
    Button (juce::AudioProcessorValueTreeState* state, const juce::String& parameterId, const juce::String& name);
    Button (std::shared_ptr<ButtonParameter> parameter, const juce::String& name);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

/** A button that draws one of up to eight SVG drawables chosen by its state, and optionally its
    text. */
class SVGButton : public ButtonBase<juce::Button>
{
public:
    explicit SVGButton (const juce::String& name);
    SVGButton (juce::AudioProcessorValueTreeState* state, const juce::String& parameterId, const juce::String& name);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

extern template class ButtonBase<juce::TextButton>;
extern template class ButtonBase<juce::Button>;
} // namespace BV
