#pragma once

#include "parameters/internal/ButtonParameter.h"
#include "parameters/internal/ChoiceParameter.h"
#include "parameters/internal/SliderParameter.h"
#include "parameters/listeners/MessageThreadDelivery.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace BV
{
/** Posts widget updates for an attachment and drops those that arrive after it has gone.

    post may be called on any thread; the update runs later on the message thread, with the
    attachment's guard flag set so that the widget's own notification is not written back. */
class AttachmentUpdater
{
public:
    AttachmentUpdater();
    ~AttachmentUpdater();

    AttachmentUpdater (const AttachmentUpdater&) = delete;
    AttachmentUpdater& operator= (const AttachmentUpdater&) = delete;

    /** The update runs only while this updater exists. */
    void post (std::function<void()> update) const;

private:
    std::shared_ptr<char> alive;
};

/** Binds a slider to an internal slider parameter both ways. */
class SliderParameterAttachment : public InternalParameterAttachment<float>, private juce::Slider::Listener
{
public:
    /** The slider takes the parameter's value without notification. */
    SliderParameterAttachment (SliderParameter&, juce::Slider&);
    ~SliderParameterAttachment() override;

    void setValue (float newValue) override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    SliderParameter& parameter;
    juce::Slider& slider;
    AttachmentUpdater updater;
};

/** Binds a slider to a choice parameter: the value is the index, the text the choice's. */
class SliderChoiceParameterAttachment : public InternalParameterAttachment<int>, private juce::Slider::Listener
{
public:
    /** The slider takes the parameter's index without notification. */
    SliderChoiceParameterAttachment (ChoiceParameter&, juce::Slider&);
    ~SliderChoiceParameterAttachment() override;

    void setValue (int newValue) override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    ChoiceParameter& parameter;
    juce::Slider& slider;
    AttachmentUpdater updater;
};

/** Binds a combo box to a choice parameter: item id = index + 1. */
class ChoiceParameterAttachment : public InternalParameterAttachment<int>, private juce::ComboBox::Listener
{
public:
    /** Adds the choices as items 1, 2, 3 ... (to whatever the box holds) and selects the current
        one without notification. */
    ChoiceParameterAttachment (ChoiceParameter&, juce::ComboBox&);
    ~ChoiceParameterAttachment() override;

    void setValue (int newValue) override;

private:
    void comboBoxChanged (juce::ComboBox*) override;

    ChoiceParameter& parameter;
    juce::ComboBox& comboBox;
    AttachmentUpdater updater;
};

/** One of a group of buttons that each stand for a choice index. */
class RadioChoiceParameterAttachment : public InternalParameterAttachment<int>, private juce::Button::Listener
{
public:
    /** When offSelectsFirst, turning the button off selects choice 0. The button takes its state
        from the parameter without notification. */
    RadioChoiceParameterAttachment (InternalParameter<int>&, juce::Button&, int choiceIndex, bool offSelectsFirst);
    ~RadioChoiceParameterAttachment() override;

    void setValue (int newValue) override;

private:
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}

    InternalParameter<int>& parameter;
    juce::Button& button;
    int choiceIndex;
    bool offSelectsFirst;
    AttachmentUpdater updater;
};

/** Binds a toggle button to a button parameter: on is true. */
class ButtonParameterAttachment : public InternalParameterAttachment<bool>, private juce::Button::Listener
{
public:
    /** The button takes the parameter's value without notification. */
    ButtonParameterAttachment (ButtonParameter&, juce::Button&);
    ~ButtonParameterAttachment() override;

    void setValue (bool newValue) override;

private:
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}

    ButtonParameter& parameter;
    juce::Button& button;
    AttachmentUpdater updater;
};

/** What juce::ParameterAttachment does for a widget bound to a host parameter (the callback
    gets the parameter's value in its own units on the message thread; gestures and edits go to
    the parameter and the undo manager), except how a change made off the message thread reaches
    the callback: through a MessageThreadDelivery made in advance, so that however many changes a
    host's automation makes before the message thread runs, at most one call waits, with the
    latest value, and the changing thread allocates nothing and does not touch JUCE's queue
    (JUCE's own re-posts after every call, and a loop that drains the queue until it is empty
    never got its thread back while an automation outran it). A change on the thread that JUCE
    takes for the message thread is passed on at once, as JUCE's is (see
    MessageThreadDelivery::onMessageThread); one on any other thread goes by the delivery. Make and
    destroy it on the message thread. */
class HostParameterAttachment final : private juce::AudioProcessorParameter::Listener
{
public:
    HostParameterAttachment (juce::RangedAudioParameter&, std::function<void (float)> parameterChangedCallback,
                             juce::UndoManager* undoManager = nullptr);
    ~HostParameterAttachment() override;

    HostParameterAttachment (const HostParameterAttachment&) = delete;
    HostParameterAttachment& operator= (const HostParameterAttachment&) = delete;

    /** Calls the callback with the parameter's current value, at once on this thread. */
    void sendInitialUpdate();

    /** Begins a gesture, sets the value if it differs and ends the gesture. */
    void setValueAsCompleteGesture (float newDenormalisedValue);
    void beginGesture();
    /** Sets the value, notifying the host, if it differs. */
    void setValueAsPartOfGesture (float newDenormalisedValue);
    void endGesture();

private:
    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void apply (float normalisedValue);

    juce::RangedAudioParameter& parameter;
    juce::UndoManager* undoManager;
    std::function<void (float)> setValue;
    MessageThreadDelivery::Ptr delivery;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HostParameterAttachment)
};

/** Binds a toggle button to a host parameter both ways, as juce::ButtonParameterAttachment does
    (on is 1, a click sets the value as one gesture), through a HostParameterAttachment, except that
    a change of the parameter runs only the button's own state hook (buttonStateChanged): what a
    click runs (onClick and the listeners) runs for the user's own clicks alone. */
class HostButtonAttachment final : private juce::Button::Listener
{
public:
    /** The button takes the parameter's value at once. */
    HostButtonAttachment (juce::RangedAudioParameter&, juce::Button&, juce::UndoManager* undoManager = nullptr);
    ~HostButtonAttachment() override;

private:
    void setValue (float newValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    HostParameterAttachment attachment;
    bool ignoreCallbacks = false;
};

/** Binds a slider to a host parameter both ways, as juce::SliderParameterAttachment does (the
    slider takes the parameter's range, texts and default; a drag is one gesture), through a
    HostParameterAttachment. */
class HostSliderAttachment final : private juce::Slider::Listener
{
public:
    /** The slider takes the parameter's value at once, with notification. */
    HostSliderAttachment (juce::RangedAudioParameter&, juce::Slider&, juce::UndoManager* undoManager = nullptr);
    ~HostSliderAttachment() override;

private:
    void setValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { attachment.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { attachment.endGesture(); }

    juce::Slider& slider;
    HostParameterAttachment attachment;
    bool ignoreCallbacks = false;
};

/** Binds a combo box to a host parameter both ways, as juce::ComboBoxParameterAttachment does
    (item index i of n stands for the normalised value i / (n - 1); a choice is one gesture),
    through a HostParameterAttachment. */
class HostComboBoxAttachment final : private juce::ComboBox::Listener
{
public:
    /** The box takes the parameter's value at once, with notification. */
    HostComboBoxAttachment (juce::RangedAudioParameter&, juce::ComboBox&, juce::UndoManager* undoManager = nullptr);
    ~HostComboBoxAttachment() override;

private:
    void setValue (float newValue);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& comboBox;
    juce::RangedAudioParameter& parameter;
    HostParameterAttachment attachment;
    bool ignoreCallbacks = false;
};

namespace APVT::RadioButtonAttachment
{
/** A button that stands for one value of a host parameter: a click sets that value as one
    complete gesture; the button is on while the parameter lies within half a unit of it. A change
    of the parameter runs only the button's own state hook, as HostButtonAttachment's does. */
class RadioButtonParameterAttachment : private juce::Button::Listener
{
public:
    /** The button takes the parameter's current state at once. */
    RadioButtonParameterAttachment (juce::RangedAudioParameter&, juce::Button&, int value,
                                    juce::UndoManager* undoManager = nullptr);
    ~RadioButtonParameterAttachment() override;

private:
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}
    void parameterChanged (float newValue);

    juce::Button& button;
    HostParameterAttachment attachment;
    float buttonValue;
    bool updatingButton = false;
};
} // namespace APVT::RadioButtonAttachment
} // namespace BV
