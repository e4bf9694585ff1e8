/*
 * Keeps widgets and parameters in step in both directions. The attachments for internal parameters
 * register with the parameter and as a widget listener; a parameter change is queued through
 * AttachmentUpdater and applied to the widget later. The host attachments instead own a
 * HostParameterAttachment, which brings host changes to the message thread, converts them to real
 * values and wraps user edits in gestures. In both groups a flag set during a programmatic widget
 * update stops the widget's callback from writing the value back. Widgets and parameters are held
 * by reference, so both must outlive their attachment.
 */
#include "parameters/attachments/ParameterAttachments.h"

namespace BV
{
// The token's content is irrelevant; only its lifetime counts. Queued updates hold weak references
// to it, so they expire with this object.
AttachmentUpdater::AttachmentUpdater() : alive (std::make_shared<char>()) {}

AttachmentUpdater::~AttachmentUpdater() = default;

// Queues the update for the message thread, even when called from that thread, so the widget
// changes only after the caller has returned. Updates may capture their owner's raw pointer
// because the token is checked first.
void AttachmentUpdater::post (std::function<void()> update) const
{
    juce::MessageManager::callAsync (
        [token = std::weak_ptr<char> (alive), update = std::move (update)]
        {
            // The token is held only for the check, not while the update runs, so the owner has to
            // be destroyed on the message thread too.
            if (token.lock() != nullptr)
                update();
        });
}

namespace
{
/** Runs a widget update with the guard flag set, restoring its previous value afterwards. */
template <typename Update>
void guarded (bool& flag, Update&& update)
{
    // Restoring the previous value instead of plain false keeps the flag set for an outer update
    // when guarded calls nest.
    const juce::ScopedValueSetter<bool> guard (flag, true);
    update();
}

/** One of a slider range's three mappings, made from the parameter's range moved onto whatever
    range the slider asks about. Each mapping keeps a copy of its own, so that a call copies
    nothing. */
template <typename Map>
auto onSliderRange (juce::NormalisableRange<float> range, Map map)
{
    // The lambda is mutable because each call overwrites the ends of its own range copy; interval,
    // skew and custom conversions stay the parameter's. With a linear 0 to 1 parameter range and a
    // slider range of 0 to 10, mapping 0.5 from normalised gives 5.
    return [range, map] (double start, double end, double value) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) map (range, (float) value);
    };
}
} // namespace

//==================================================================================================
SliderParameterAttachment::SliderParameterAttachment (SliderParameter& p, juce::Slider& s) : parameter (p), slider (s)
{
    parameter.addAttachment (this);
    // JUCE clamps this to the slider's range, so the range should be set before attaching. The
    // listener is added afterwards, and a clamped value is not written back to the parameter.
    slider.setValue (static_cast<double> (parameter.getValue()), juce::dontSendNotification);
    slider.addListener (this);
}

// Updates still queued at this point are dropped, since their token expires together with the
// updater.
SliderParameterAttachment::~SliderParameterAttachment()
{
    parameter.removeAttachment (this);
    slider.removeListener (this);
}

void SliderParameterAttachment::setValue (float newValue)
{
    updater.post (
        [this, newValue] {
            // The synchronous notification lets the slider's other listeners hear of the change
            // while the flag is still set. An asynchronous one would arrive after the flag was
            // restored and be taken for a user edit.
            guarded (updatingWidget,
                     [&] { slider.setValue (static_cast<double> (newValue), juce::sendNotificationSync); });
        });
}

void SliderParameterAttachment::sliderValueChanged (juce::Slider*)
{
    if (!updatingWidget)
        parameter.setValue (static_cast<float> (slider.getValue()));
}

//==================================================================================================
SliderChoiceParameterAttachment::SliderChoiceParameterAttachment (ChoiceParameter& p, juce::Slider& s)
    : parameter (p), slider (s)
{
    parameter.addAttachment (this);
    // Installed before the initial value so that the text made for it is already a choice name.
    // The function captures the parameter, not this attachment, and stays on the slider after the
    // attachment is gone.
    slider.textFromValueFunction = [&param = parameter] (double value)
    {
        // The cast drops the fraction, so 2.7 shows choice 2. An index outside the list gives
        // empty text.
        const auto index = static_cast<int> (value);
        const auto& choices = param.getChoices();
        return juce::isPositiveAndBelow (index, choices.size()) ? choices[index] : juce::String();
    };
    slider.setValue (static_cast<double> (parameter.getValue()), juce::dontSendNotification);
    slider.addListener (this);
}

SliderChoiceParameterAttachment::~SliderChoiceParameterAttachment()
{
    parameter.removeAttachment (this);
    slider.removeListener (this);
}

void SliderChoiceParameterAttachment::setValue (int newValue)
{
    updater.post (
        [this, newValue] {
            guarded (updatingWidget,
                     [&] { slider.setValue (static_cast<double> (newValue), juce::sendNotificationSync); });
        });
}

void SliderChoiceParameterAttachment::sliderValueChanged (juce::Slider*)
{
    if (!updatingWidget)
        parameter.setValue (static_cast<int> (slider.getValue())); // truncated toward zero
}

//==================================================================================================
ChoiceParameterAttachment::ChoiceParameterAttachment (ChoiceParameter& p, juce::ComboBox& box)
    : parameter (p), comboBox (box)
{
    const auto choices = parameter.getChoices();

    if (!choices.isEmpty())
    {
        // JUCE reserves item id 0 for no selection, so ids are the choice index plus one: choice 2
        // has id 3. The items are appended to what the box already holds, whose ids must not
        // collide with these.
        for (int i = 0; i < choices.size(); ++i)
            comboBox.addItem (choices[i], i + 1);

        comboBox.setSelectedId (parameter.getValue() + 1, juce::dontSendNotification);
    }

    parameter.addAttachment (this);
    comboBox.removeListener (this);
    comboBox.addListener (this);
}

ChoiceParameterAttachment::~ChoiceParameterAttachment()
{
    parameter.removeAttachment (this);
    comboBox.removeListener (this);
}

void ChoiceParameterAttachment::setValue (int newValue)
{
    updater.post (
        [this, newValue]
        { guarded (updatingWidget, [&] { comboBox.setSelectedId (newValue + 1, juce::sendNotificationSync); }); });
}

void ChoiceParameterAttachment::comboBoxChanged (juce::ComboBox*)
{
    // Undoes the id offset: id 3 writes choice 2.
    if (!updatingWidget)
        parameter.setValue (comboBox.getSelectedId() - 1);
}

//==================================================================================================
RadioChoiceParameterAttachment::RadioChoiceParameterAttachment (InternalParameter<int>& p, juce::Button& b, int index,
                                                                bool offSelects)
    : parameter (p), button (b), choiceIndex (index), offSelectsFirst (offSelects)
{
    parameter.addAttachment (this);
    button.setToggleState (parameter.getValue() == choiceIndex, juce::dontSendNotification);
    button.addListener (this);
}

RadioChoiceParameterAttachment::~RadioChoiceParameterAttachment()
{
    parameter.removeAttachment (this);
    button.removeListener (this);
}

void RadioChoiceParameterAttachment::setValue (int newValue)
{
    updater.post (
        [this, newValue] {
            // JUCE's synchronous notification for a toggle change also calls the click listeners,
            // even when the button goes off. Without the guard, a button for choice 2 told that
            // the value is now 1 would switch off and write 2 back.
            guarded (updatingWidget,
                     [&] { button.setToggleState (newValue == choiceIndex, juce::sendNotificationSync); });
        });
}

void RadioChoiceParameterAttachment::buttonClicked (juce::Button*)
{
    if (updatingWidget)
        return;

    // With choiceIndex 2, switching on writes 2. Switching off writes 0 if offSelectsFirst is set
    // and otherwise writes 2 again, so a plain radio button cannot deselect its choice.
    parameter.setValue (!offSelectsFirst || button.getToggleState() ? choiceIndex : 0);
}

//==================================================================================================
ButtonParameterAttachment::ButtonParameterAttachment (ButtonParameter& p, juce::Button& b) : parameter (p), button (b)
{
    parameter.addAttachment (this);
    button.removeListener (this);
    button.addListener (this);
    // The listener is already registered here, but without a notification buttonClicked does not
    // run, so the initial state is not written back.
    button.setToggleState (parameter.getValue(), juce::dontSendNotification);
}

ButtonParameterAttachment::~ButtonParameterAttachment()
{
    parameter.removeAttachment (this);
    button.removeListener (this);
}

void ButtonParameterAttachment::setValue (bool newValue)
{
    updater.post ([this, newValue]
                  { guarded (updatingWidget, [&] { button.setToggleState (newValue, juce::sendNotificationSync); }); });
}

void ButtonParameterAttachment::buttonClicked (juce::Button*)
{
    if (!updatingWidget)
        parameter.setValue (button.getToggleState());
}

//==================================================================================================
//==================================================================================================
HostParameterAttachment::HostParameterAttachment (juce::RangedAudioParameter& p, std::function<void (float)> callback,
                                                  juce::UndoManager* um)
    : parameter (p), undoManager (um), setValue (std::move (callback))
{
    // The weak reference is made here, where the widget is built; the delivery runs on the
    // message thread, where the attachment is destroyed.
    delivery = MessageThreadDelivery::make (
        [self = juce::WeakReference<HostParameterAttachment> (this)] (float latestValue)
        {
            // Null once the attachment's destructor has cleared its master reference, so a late
            // delivery does nothing.
            if (auto* attachment = self.get())
                attachment->apply (latestValue);
        });

    parameter.addListener (this);
}

HostParameterAttachment::~HostParameterAttachment()
{
    // Waits for a notification in progress; none arrives after it.
    parameter.removeListener (this);
    // Cleared explicitly so that weak references held by pending deliveries turn null before the
    // members, including the callback, are destroyed.
    masterReference.clear();
}

// Runs the callback synchronously. Owners call it from their constructor body, when the members
// the callback uses have been initialised.
void HostParameterAttachment::sendInitialUpdate() { apply (parameter.getValue()); }

// The listener callback can come from whichever thread changed the parameter, while the widget
// callback must run on the message thread. The value passed is normalised, 0 to 1.
void HostParameterAttachment::parameterValueChanged (int, float newValue)
{
    if (delivery->onMessageThread())
    {
        // A delivery still waiting from another thread's change then brings this value again.
        delivery->store (newValue);
        apply (newValue);
    }
    else
    {
        delivery->notify (newValue);
    }
}

void HostParameterAttachment::apply (float normalisedValue)
{
    if (setValue != nullptr)
        setValue (parameter.convertFrom0to1 (normalisedValue));
}

// For one-shot edits such as a click or a menu choice. The value is in the parameter's own units.
void HostParameterAttachment::setValueAsCompleteGesture (float newDenormalisedValue)
{
    // Compared in normalised form, as the parameter stores it. An unchanged value opens no gesture
    // and starts no undo transaction.
    if (parameter.getValue() == parameter.convertTo0to1 (newDenormalisedValue))
        return;

    beginGesture();
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (newDenormalisedValue));
    endGesture();
}

void HostParameterAttachment::beginGesture()
{
    // Starting a transaction per gesture makes the whole gesture one undo step, however many
    // values it sets.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    parameter.beginChangeGesture();
}

// Opens no gesture itself: the caller brackets a run of these calls with beginGesture and
// endGesture. Repeats of the current value are not sent to the host.
void HostParameterAttachment::setValueAsPartOfGesture (float newDenormalisedValue)
{
    const auto normalised = parameter.convertTo0to1 (newDenormalisedValue);

    if (parameter.getValue() != normalised)
        parameter.setValueNotifyingHost (normalised);
}

void HostParameterAttachment::endGesture() { parameter.endChangeGesture(); }

//==================================================================================================
HostButtonAttachment::HostButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& b,
                                            juce::UndoManager* undoManager)
    : button (b), attachment (
                      parameter, [this] (float v) { setValue (v); }, undoManager)
{
    attachment.sendInitialUpdate();
    button.addListener (this);
}

HostButtonAttachment::~HostButtonAttachment() { button.removeListener (this); }

void HostButtonAttachment::setValue (float newValue)
{
    // The button's own state hook runs (buttonStateChanged); what a click runs (onClick and the
    // listeners) is for the user's own clicks, and a host's change runs none of it.
    const juce::ScopedValueSetter<bool> guard (ignoreCallbacks, true);
    button.setToggleState (newValue >= 0.5f, juce::dontSendNotification);
}

void HostButtonAttachment::buttonClicked (juce::Button*)
{
    if (!ignoreCallbacks)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}

//==================================================================================================
HostSliderAttachment::HostSliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& s,
                                            juce::UndoManager* undoManager)
    : slider (s), attachment (
                      parameter, [this] (float v) { setValue (v); }, undoManager)
{
    // Typed text goes through the parameter's own parser, which yields a normalised value, and is
    // then converted to the real value the slider works in. Both text functions refer to the
    // parameter directly, so it must outlive their use by the slider.
    slider.valueFromTextFunction = [&parameter] (const juce::String& text)
    { return (double) parameter.convertFrom0to1 (parameter.getValueForText (text)); };
    slider.textFromValueFunction = [&parameter] (double value)
    { return parameter.getText (parameter.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));

    // The parameter's own mapping, over whatever range the slider is later given.
    const auto range = parameter.getNormalisableRange();
    juce::NormalisableRange<double> sliderRange{
        (double) range.start, (double) range.end,
        onSliderRange (range, [] (const auto& r, float normalised) { return r.convertFrom0to1 (normalised); }),
        onSliderRange (range, [] (const auto& r, float mapped) { return r.convertTo0to1 (mapped); }),
        onSliderRange (range, [] (const auto& r, float mapped) { return r.snapToLegalValue (mapped); })
    };
    // The conversions above do the mapping, but JUCE's slider also reads these fields; for
    // example, an interval of 0.01 makes it show two decimals.
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    // Must come before the initial update, which would otherwise be clamped to the slider's old
    // range. The listener is not yet registered, so an adjustment of the slider's old value here
    // does not reach the parameter.
    slider.setNormalisableRange (sliderRange);

    attachment.sendInitialUpdate();
    // Called by hand because setValue notifies nobody when the initial value equals the one the
    // slider already holds.
    slider.valueChanged();
    slider.addListener (this);
}

HostSliderAttachment::~HostSliderAttachment() { slider.removeListener (this); }

void HostSliderAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> guard (ignoreCallbacks, true);
    // Unlike the button attachment, this does notify the slider's other listeners; the flag only
    // keeps this attachment from echoing the value to the host.
    slider.setValue (newValue, juce::sendNotificationSync);
}

void HostSliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (!ignoreCallbacks)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
}

//==================================================================================================
HostComboBoxAttachment::HostComboBoxAttachment (juce::RangedAudioParameter& p, juce::ComboBox& box,
                                                juce::UndoManager* undoManager)
    : comboBox (box), parameter (p), attachment (
                                         p, [this] (float v) { setValue (v); }, undoManager)
{
    // The box must already hold its items, because their count decides which one the value
    // selects.
    attachment.sendInitialUpdate();
    comboBox.addListener (this);
}

HostComboBoxAttachment::~HostComboBoxAttachment() { comboBox.removeListener (this); }

void HostComboBoxAttachment::setValue (float newValue)
{
    // Spreads the normalised range evenly over the items: with four items, a normalised 0.667
    // times 3 rounds to index 2. A single item gives index 0.
    const auto index = juce::roundToInt (parameter.convertTo0to1 (newValue) * (float) (comboBox.getNumItems() - 1));

    if (index == comboBox.getSelectedItemIndex())
        return;

    const juce::ScopedValueSetter<bool> guard (ignoreCallbacks, true);
    comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void HostComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;

    const auto items = comboBox.getNumItems();
    const auto selected = (float) comboBox.getSelectedItemIndex();
    // The inverse of the mapping in setValue: index 2 of four items gives 2 / 3. The check on the
    // item count avoids dividing by zero with a single item.
    const auto normalised = items > 1 ? selected / (float) (items - 1) : 0.0f;
    attachment.setValueAsCompleteGesture (parameter.convertFrom0to1 (normalised));
}

namespace APVT::RadioButtonAttachment
{
RadioButtonParameterAttachment::RadioButtonParameterAttachment (juce::RangedAudioParameter& parameter, juce::Button& b,
                                                                int value, juce::UndoManager* undoManager)
    : button (b), attachment (
                      parameter, [this] (float v) { parameterChanged (v); }, undoManager),
      buttonValue (static_cast<float> (value))
{
    button.addListener (this);
    attachment.sendInitialUpdate();
}

RadioButtonParameterAttachment::~RadioButtonParameterAttachment() { button.removeListener (this); }

void RadioButtonParameterAttachment::buttonClicked (juce::Button*)
{
    // Writes the button's value whatever its toggle state. Clicking the button that is already
    // selected therefore changes nothing, as the equal value is dropped before a gesture begins.
    if (!updatingButton)
        attachment.setValueAsCompleteGesture (buttonValue);
}

void RadioButtonParameterAttachment::parameterChanged (float newValue)
{
    // As for HostButtonAttachment: no click callback runs for a host's change.
    const juce::ScopedValueSetter<bool> guard (updatingButton, true);
    // The half-open window gives neighbouring integer values no overlap: a button for 2 is on from
    // 1.5 up to but not including 2.5, where the button for 3 takes over.
    button.setToggleState (newValue >= buttonValue - 0.5f && newValue < buttonValue + 0.5f, juce::dontSendNotification);
}
} // namespace APVT::RadioButtonAttachment
} // namespace BV
