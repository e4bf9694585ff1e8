/*
 * Implements the shared button behaviour and two concrete buttons, one drawn as text and one from
 * SVG drawables. An attachment ties the toggle state to a parameter; a change of that state
 * arrives in buttonStateChanged, which emits the signal and may start a cross-fade. The fade's
 * progress lives in the component's own resource values, advanced by one of two timers whose
 * number is the new toggle state. Since painting goes through a cached image, changes of state or
 * colour have to invalidate that cache.
 */
#include "gui/widgets/Buttons.h"

#include "gui/widgets/HostType.h"
#include "presets/resources/ResourceIds.h"

namespace BV
{
namespace
{
/** The background colour id of a button for its state: a down or over colour counts only when
    set on the button itself, else JUCE's text-button colour for the toggle state. */
int backgroundColourId (const juce::Button& button, bool highlighted, bool down)
{
    const auto on = button.getToggleState();
    const auto downId = on ? Ids::Button::backgroundOnDownColour : Ids::Button::backgroundOffDownColour;
    const auto overId = on ? Ids::Button::backgroundOnOverColour : Ids::Button::backgroundOffOverColour;

    if (down && button.isColourSpecified (downId))
        return downId;

    // A pressed button without a down colour goes straight to the base colour: the over colour is
    // left out even though the mouse is over it.
    if (!down && highlighted && button.isColourSpecified (overId))
        return overId;

    return on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId;
}
} // namespace

template <typename T>
ButtonBase<T>::ButtonBase (const juce::String& name) : ComponentBase<T> (name)
{
    this->setComponentID (name);
    this->setBufferedToImage (true);
}

template <typename T>
ButtonBase<T>::ButtonBase (juce::AudioProcessorValueTreeState* state, const juce::String& parameterId,
                           const juce::String& name)
    : ComponentBase<T> (name)
{
    jassert (state != nullptr);
    this->setBufferedToImage (true);
    this->setClickingTogglesState (true);
    this->setComponentID (parameterId);

    // An unknown identifier leaves the button unbound. A host's automation may flip the
    // parameter in every block: the attachment keeps what that sends the message thread bounded.
    if (auto* parameter = state->getParameter (parameterId))
    {
        hostAttachment = std::make_unique<HostButtonAttachment> (*parameter, *this, state->undoManager);
        // The parameter's value is normalised, so 0.5 is the border between off and on. Nobody is
        // notified, because taking over the present value is not a click.
        this->setToggleState (parameter->getValue() >= 0.5f, juce::dontSendNotification);
    }
}

template <typename T>
ButtonBase<T>::ButtonBase (std::shared_ptr<ButtonParameter> parameter,
                           const juce::String& name) requires std::is_same_v<T, juce::TextButton>
    : ComponentBase<T> (name), parameterShare (std::move (parameter))
{
    // As in the host-bound constructor, clicks toggle even when the parameter is null; the button
    // then simply has no attachment.
    this->setBufferedToImage (true);
    this->setClickingTogglesState (true);

    // The argument has been moved from by now, so the member must be used. It keeps the parameter
    // alive for the attachment, which is given a reference and is destroyed first.
    if (parameterShare != nullptr)
        internalAttachment = std::make_shared<ButtonParameterAttachment> (*parameterShare, *this);
}

template <typename T>
ButtonBase<T>::~ButtonBase()
{
    // Timers stop first and the attachments go next, while the button they refer to still exists
    // in full.
    stopTimer (0);
    stopTimer (1);
    internalAttachment.reset();
    hostAttachment.reset();
}

template <typename T>
void ButtonBase<T>::mouseUp (const juce::MouseEvent& e)
{
    if (isHostGesture (e.mods))
        return;

    T::mouseUp (e);
}

// Lets a click through only when the off image shows that the pixel is transparent enough. Each
// case in which that cannot be decided, such as no image or a size of zero, counts as a hit, so
// the button stays clickable.
template <typename T>
bool ButtonBase<T>::hitTest (int x, int y)
{
    if (!T::hitTest (x, y))
        return false;

    using namespace Ids::Button;

    if (!this->findBoolValue (alphaHitTest))
        return true;

    if (!this->isImageSpecified (offImage))
        return true;

    // The mapping below assumes an image stretched over the whole button. With a kept aspect ratio
    // or margins the pixel under the mouse would be a different one, so the bounds alone decide.
    if ((this->isValueSpecified (keepImageAspect) && this->findBoolValue (keepImageAspect))
        || this->isValueSpecified (imageMarginX) || this->isValueSpecified (imageMarginY))
        return true;

    const auto image = this->findImage (offImage);
    const auto w = this->getWidth(), h = this->getHeight();

    if (!image.isValid() || w <= 0 || h <= 0)
        return true;

    // Scales the position to image pixels: x = 50 on a button 200 wide with an image 400 wide
    // gives 100. The 64-bit product cannot overflow for int operands.
    const auto px = static_cast<int> (static_cast<juce::int64> (x) * image.getWidth() / w);
    const auto py = static_cast<int> (static_cast<juce::int64> (y) * image.getHeight() / h);
    int alpha = 0;

    if (juce::isPositiveAndBelow (px, image.getWidth()) && juce::isPositiveAndBelow (py, image.getHeight()))
        alpha = image.getPixelAt (px, py).getAlpha();

    // Alpha runs from 0 to 255 and must exceed the threshold: with a threshold of 0 a fully
    // transparent pixel misses and one of alpha 1 hits.
    return static_cast<float> (alpha) > this->findFloatValue (alphaThreshold);
}

template <typename T>
juce::MouseCursor ButtonBase<T>::getMouseCursor()
{
    // The number is cast without a range check, so the resource must hold a valid
    // StandardCursorType.
    if (this->isValueSpecified (Ids::Button::cursor))
        return juce::MouseCursor (
            static_cast<juce::MouseCursor::StandardCursorType> (this->findIntValue (Ids::Button::cursor)));

    return T::getMouseCursor();
}

template <typename T>
void ButtonBase<T>::colourChanged()
{
    // Without this the cached image would go on showing the old colours.
    if (auto* cache = this->getCachedComponentImage())
        cache->invalidateAll();
}

// JUCE calls this for hover and press changes too, so the toggle state is compared with the last
// one seen. The signal and the fade depend on that comparison, whereas the cache is dropped each
// time.
template <typename T>
void ButtonBase<T>::buttonStateChanged()
{
    const auto s = this->getToggleState() ? 1 : 0;

    if (s != lastToggleState)
    {
        // The starting value -1 means that no state has been seen yet: the first call records the
        // state without a signal or a fade.
        if (lastToggleState != -1)
        {
            toggleStateChanged.emit();

            using namespace Ids::Button;
            if (this->isValueSpecified (crossFadeEnabled) && this->findBoolValue (crossFadeEnabled))
            {
                // Ends a fade that may still be running the other way and puts the opacities at
                // the start of the new one. It also clears the running flag, so the flag must be
                // set after it.
                stopAnimation();
                this->setValue (crossFadeRunning, true);

                // A fade without steps has no interval: it shows the new state at once.
                const auto steps = this->findIntValue (crossFadeSteps);
                // The check also avoids a division by zero. A fade of 200 ms in 10 steps ticks
                // every 20 ms; timer 1 fades towards on, timer 0 towards off.
                if (steps > 0)
                    startTimer (s, juce::roundToInt (this->findFloatValue (crossFadeMs) / static_cast<float> (steps)));
                else
                    stopAnimation();
            }
        }

        lastToggleState = s;
    }

    if (auto* cache = this->getCachedComponentImage())
        cache->invalidateAll();
}

// A button that is on gets an on opacity of 0 and an off opacity of 1, the point from which timer
// 1 counts up; an off button gets the reverse. Both timers stop, as either may be running.
template <typename T>
void ButtonBase<T>::stopAnimation()
{
    using namespace Ids::Button;
    this->setValue (crossFadeRunning, false);

    if (this->getToggleState())
    {
        this->setValue (crossFadeOnOpacity, 0.0);
        this->setValue (crossFadeOffOpacity, 1.0);
    }
    else
    {
        this->setValue (crossFadeOnOpacity, 1.0);
        this->setValue (crossFadeOffOpacity, 0.0);
    }

    stopTimer (1);
    stopTimer (0);
}

// Moves both opacities by one step in opposite directions. With 4 steps, a fade to on takes the on
// opacity through 0.25, 0.5, 0.75 and 1.0; the fifth tick finds it at 1.0 and calls stopAnimation.
template <typename T>
void ButtonBase<T>::timerCallback (int timerID)
{
    using namespace Ids::Button;

    if (timerID != 0 && timerID != 1)
        return;

    const auto a = static_cast<double> (this->findFloatValue (crossFadeOnOpacity));
    const auto b = static_cast<double> (this->findFloatValue (crossFadeOffOpacity));
    const auto n = this->findIntValue (crossFadeSteps);
    const auto step = n > 0 ? 1.0 / n : 1.0;

    if (timerID == 1)
    {
        if (a < 1.0)
        {
            // The limits keep both opacities within 0 to 1 when the rounded steps do not add up
            // exactly.
            this->setValue (crossFadeOnOpacity, juce::jmin (1.0, a + step));
            this->setValue (crossFadeOffOpacity, juce::jmax (0.0, b - step));
        }
        else
        {
            stopAnimation();
        }
    }
    else
    {
        if (b < 1.0)
        {
            this->setValue (crossFadeOnOpacity, juce::jmax (0.0, a - step));
            this->setValue (crossFadeOffOpacity, juce::jmin (1.0, b + step));
        }
        else
        {
            stopAnimation();
        }
    }

    // Needed because setValue only reports to valueOverrideChanged, which does nothing in this
    // class.
    this->repaint();
}

// A true value stops clicks from toggling the button and a false one allows it again.
template <typename T>
void ButtonBase<T>::valueChanged (juce::Value& value)
{
    this->setClickingTogglesState (!static_cast<bool> (value.getValue()));
}

// The member templates are defined in this source file, so other sources can link only against the
// bases instantiated here. A further base needs a line here and an extern declaration in the
// header.
template class ButtonBase<juce::TextButton>;
template class ButtonBase<juce::Button>;

//==================================================================================================
Button::Button (const juce::String& name) : ButtonBase<juce::TextButton> (name) {}

Button::Button (juce::AudioProcessorValueTreeState* state, const juce::String& parameterId, const juce::String& name)
    : ButtonBase<juce::TextButton> (state, parameterId, name)
{
}

Button::Button (std::shared_ptr<ButtonParameter> parameter, const juce::String& name)
    : ButtonBase<juce::TextButton> (std::move (parameter), name)
{
}

void Button::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto& lf = getLookAndFeel();
    lf.drawButtonBackground (g, *this, findColour (backgroundColourId (*this, highlighted, down)), highlighted, down);
    lf.drawButtonText (g, *this, highlighted, down);
}

//==================================================================================================
SVGButton::SVGButton (const juce::String& name) : ButtonBase<juce::Button> (name) {}

SVGButton::SVGButton (juce::AudioProcessorValueTreeState* state, const juce::String& parameterId,
                      const juce::String& name)
    : ButtonBase<juce::Button> (state, parameterId, name)
{
}

void SVGButton::paintButton (juce::Graphics& g, bool highlighted, bool pressed)
{
    using namespace Ids::SvgButton;
    const auto disabled = !isEnabled();
    const auto on = getToggleState();

    // Tries the drawables in the order disabled, pressed, highlighted, normal and skips those not
    // set. A pressed button that is on but has no down drawable shows the over drawable if
    // highlighted, then the on drawable, and at last the off drawable.
    const auto pick = [&] (int disabledId, int downId, int overId, int normalId)
    {
        if (disabled && isSVGSpecified (disabledId))
            return disabledId;
        if (pressed && isSVGSpecified (downId))
            return downId;
        if (highlighted && isSVGSpecified (overId))
            return overId;
        if (normalId != offDrawable && isSVGSpecified (normalId))
            return normalId;
        return static_cast<int> (offDrawable);
    };

    const auto drawableId = on ? pick (onDisabledDrawable, onDownDrawable, onOverDrawable, onDrawable)
                               : pick (offDisabledDrawable, offDownDrawable, offOverDrawable, offDrawable);

    getLookAndFeel().drawButtonBackground (g, *this, findColour (backgroundColourId (*this, highlighted, pressed)),
                                           highlighted, pressed);

    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());
    // Insets are fractions of the button's size, applied on both sides: 0.1 of a width of 200
    // leaves 160. Above 0.5 nothing would remain, so the size is held at 0.
    const auto insetXValue = isValueSpecified (insetX) ? findFloatValue (insetX) * width : 0.0f;
    const auto insetYValue = isValueSpecified (insetY) ? findFloatValue (insetY) * height : 0.0f;
    const juce::Rectangle<float> area (insetXValue, insetYValue, juce::jmax (0.0f, width - 2.0f * insetXValue),
                                       juce::jmax (0.0f, height - 2.0f * insetYValue));

    if (auto* drawable = findSVG (drawableId))
    {
        using namespace Ids::Button;
        // The opacity follows the state and not the drawable found: a button with just an off
        // drawable still shows it with opacityOffDown while pressed.
        const auto opacity = on ? (disabled      ? findFloatValue (opacityOnDisabled)
                                   : pressed     ? findFloatValue (opacityOnDown)
                                   : highlighted ? findFloatValue (opacityOnOver)
                                                 : 1.0f)
                                : (disabled      ? findFloatValue (opacityOffDisabled)
                                   : pressed     ? findFloatValue (opacityOffDown)
                                   : highlighted ? findFloatValue (opacityOffOver)
                                                 : 1.0f);
        drawable->drawWithin (g, area, juce::RectanglePlacement (findIntValue (placement)), opacity);
    }

    if (findIntValue (textShown) != 0)
    {
        g.setColour (findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
        g.setFont (findFont (Ids::Button::font));
        // One line at a minimum scale of 1.0: long text is shortened rather than squeezed.
        g.drawFittedText (getButtonText(), area.toNearestInt(), juce::Justification (findIntValue (textJustification)),
                          1, 1.0f);
    }
}
} // namespace BV
