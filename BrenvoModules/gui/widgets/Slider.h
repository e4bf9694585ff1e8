#pragma once

#include "gui/widgets/ComponentBase.h"
#include "gui/widgets/Label.h"
#include "parameters/signals/Signal.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace BV
{
class SliderParameterAttachment;
class HostSliderAttachment;

/** A knob or fader bound to one host parameter, with its value text below the control.

    The text is split by the look-and-feel's pattern into a number, shown in the value box (a
    BV::Label made by the look-and-feel), and a unit (letters and the suffix) in a second label;
    where both sit is decided by resource values. A double-click on either label opens an editor on
    the number. The wheel moves in coarse steps, or in rate-limited fine steps with Ctrl. Only a
    centred part of the component (fractions of its size) reacts to the mouse. A partner slider can
    follow with a fixed offset, optionally mirrored.

    Beside JUCE's own slider it supplies: onTextBoxUpdate, keepPopupDisplay, a popup display that
    can host the look-and-feel's floating text box, and dragging in both directions.

    Message thread only; host automation arrives through JUCE's attachment, which posts there. */
class Slider : public ComponentBase<juce::Slider>, private juce::AudioProcessorValueTreeState::Listener
{
public:
    class FloatingTextBox;

    /** The identifier must name a parameter of the state, which outlives the slider. */
    Slider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, SliderStyle style);
    ~Slider() override;

    using ComponentBase<juce::Slider>::setValue;

    /** The slider's own value setter, beside the resource value setter of the same name. */
    void setValue (double newValue, juce::NotificationType notification = juce::sendNotificationAsync)
    {
        juce::Slider::setValue (newValue, notification);
    }

    //==============================================================================================
    juce::Label* getValueLabel() const noexcept { return valueLabel.getComponent(); }
    juce::String getValueLabelText() const;
    const Label& getUnitLabel() const noexcept { return unitLabel; }

    /** Shows the current value in the two labels and lays them out again. */
    void updateTextBox();

    /** Called by every text refresh instead of the value box's own update, while set. */
    std::function<void()> onTextBoxUpdate;

    /** While set, the popup display stays open past its hide timer. */
    bool keepPopupDisplay = false;

    juce::String getTextFromValue (double value) override;

    /** The suffix lives in the unit label; the value text never carries it. getTextValueSuffix
        gives the unit label's text (the letters of the value text and the suffix), getSuffix the
        suffix alone. */
    void setTextValueSuffix (const juce::String& suffix);
    juce::String getTextValueSuffix() const;
    const juce::String& getSuffix() const noexcept { return suffix; }

    /** Reformats the number part with max (n, 0) decimals (0: whole numbers). */
    void setNumDecimalPlacesToDisplay (int n);

    /** A slider keeps its text box below; this does nothing. */
    void setTextBoxStyle (TextEntryBoxPosition, bool, int, int) {}

    /** A linear slider then follows the sum of its rightward and upward mouse movement. */
    void setDragInBothDirections (bool shouldDragInBothDirections) noexcept
    {
        dragInBothDirections = shouldDragInBothDirections;
    }
    bool isDragInBothDirections() const noexcept { return dragInBothDirections; }

    /** The popup display, shown while dragging and/or hovering. When the look-and-feel's
        floating-box switch is on it hosts the floating text box instead of the value text. */
    void setPopupDisplayEnabled (bool showOnDrag, bool showOnHover, juce::Component* parentComponentToUse,
                                 int hoverTimeout = 2000);
    juce::Component* getCurrentPopupDisplay() const noexcept;

    //==============================================================================================
    // Linking with a partner slider.
    /** The partner follows this slider's user moves by a fixed offset, mirrored when inverted. */
    void setLinkedSlider (Slider* partner, bool invert);
    Slider* getLinkedSlider() const noexcept { return linkedSlider; }
    /** A move that would push the partner out of its range is held back. */
    void setKeepLinkedInRange (bool keep) noexcept { keepLinkedInRange = keep; }
    /** Holding these modifier keys switches the link for one gesture. */
    void setLinkModifiers (int modifierFlags, bool switchesLink) noexcept;
    /** A host parameter that mirrors the link state (non-zero: linked); null for none. */
    void setLinkParameter (juce::RangedAudioParameter* parameter);

    bool isLinked() const noexcept { return linked; }
    void toggleLinked();
    void setLinked (bool shouldBeLinked);
    void updateLinkReference();
    double getLinkedTargetValue() const;
    void keepLinkedPairInRange();
    bool isLinkedInteraction() const;
    bool updateLinkModifier (const juce::ModifierKeys&);

    //==============================================================================================
    /** Owners may bind an internal slider parameter as well; it dies with the slider. */
    void setInternalAttachment (std::unique_ptr<SliderParameterAttachment>);

    /** The wall clock, in milliseconds, that limits fine wheel steps; replaceable for tests. */
    void setClock (std::function<juce::int64()> millisecondClock);

    juce::Rectangle<int> getHitArea() const noexcept { return hitArea; }

    Signal<juce::TextEditor*> editorShown;
    Signal<> editorHidden;
    Signal<Slider*> linkedSliderMoved;

    //==============================================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int x, int y) override;
    void lookAndFeelChanged() override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void resized() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;

    /** Called by the look-and-feel's text-box factory with the value box it made. */
    void setValueLabel (Label*);

private:
    class PopupDisplay;

    void initSlider();
    void layoutValueLabels();
    void handleEditorShown();
    void handleEditorHidden();
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    bool isRotaryStyle() const noexcept;
    void showPopup();
    void hidePopup();

    std::unique_ptr<HostSliderAttachment> hostAttachment;
    std::unique_ptr<SliderParameterAttachment> internalAttachment;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::Component::SafePointer<juce::Label> valueLabel;
    Label unitLabel;
    juce::String suffix;
    juce::String textAtEditStart;
    juce::Rectangle<int> hitArea;
    juce::int64 lastFineWheelTime = 0;
    std::function<juce::int64()> clock;

    juce::RangedAudioParameter* linkParameter = nullptr;
    Slider* linkedSlider = nullptr;
    bool invertLink = false;
    bool linked = true;
    bool keepLinkedInRange = false;
    bool linkModifierHeld = false;
    bool mouseIsDown = false;
    bool wheelTurning = false;
    bool decimalPlacesSet = false;
    double linkReferenceValue = 0.0;
    double partnerReferenceValue = 0.0;
    int linkModifiers = 0;
    bool linkByModifier = false;

    bool updatingTextBox = false;
    bool dragInBothDirections = false;
    juce::Point<float> lastDragPosition;

    bool popupOnDrag = false, popupOnHover = false;
    int popupHoverTimeout = 2000;
    juce::Component* popupParent = nullptr;
    std::unique_ptr<PopupDisplay> popup, retiredPopup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slider)
};

/** The content of a slider's popup bubble: a caption row and an editable value that follows the
    slider. Typed text is read up to its leading number (a trailing "K" is ignored). */
class Slider::FloatingTextBox : public juce::Component, private juce::Slider::Listener
{
public:
    FloatingTextBox (const juce::String& caption, juce::Slider* slider);
    ~FloatingTextBox() override;

    void resized() override;

    const Label& getCaptionLabel() const noexcept { return captionLabel; }
    Label& getValueLabel() noexcept { return valueLabel; }

private:
    void sliderValueChanged (juce::Slider*) override;
    void showValue();

    juce::Slider* slider;
    Label captionLabel, valueLabel;
};
} // namespace BV
