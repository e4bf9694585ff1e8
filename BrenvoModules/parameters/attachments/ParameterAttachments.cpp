#include "parameters/attachments/ParameterAttachments.h"

namespace BV
{
AttachmentUpdater::AttachmentUpdater() : alive (std::make_shared<char>()) {}

AttachmentUpdater::~AttachmentUpdater() = default;

void AttachmentUpdater::post (std::function<void()> update) const
{
    juce::MessageManager::callAsync (
        [token = std::weak_ptr<char> (alive), update = std::move (update)]
        {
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
    const juce::ScopedValueSetter<bool> guard (flag, true);
    update();
}
} // namespace

//==================================================================================================
SliderParameterAttachment::SliderParameterAttachment (SliderParameter& p, juce::Slider& s) : parameter (p), slider (s)
{
    parameter.addAttachment (this);
    slider.setValue (static_cast<double> (parameter.getValue()), juce::dontSendNotification);
    slider.addListener (this);
}

SliderParameterAttachment::~SliderParameterAttachment()
{
    parameter.removeAttachment (this);
    slider.removeListener (this);
}

void SliderParameterAttachment::setValue (float newValue)
{
    updater.post (
        [this, newValue] {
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
    slider.textFromValueFunction = [&param = parameter] (double value)
    {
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
            guarded (updatingWidget,
                     [&] { button.setToggleState (newValue == choiceIndex, juce::sendNotificationSync); });
        });
}

void RadioChoiceParameterAttachment::buttonClicked (juce::Button*)
{
    if (updatingWidget)
        return;

    parameter.setValue (!offSelectsFirst || button.getToggleState() ? choiceIndex : 0);
}

//==================================================================================================
ButtonParameterAttachment::ButtonParameterAttachment (ButtonParameter& p, juce::Button& b) : parameter (p), button (b)
{
    parameter.addAttachment (this);
    button.removeListener (this);
    button.addListener (this);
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
    if (!updatingButton)
        attachment.setValueAsCompleteGesture (buttonValue);
}

void RadioButtonParameterAttachment::parameterChanged (float newValue)
{
    const juce::ScopedValueSetter<bool> guard (updatingButton, true);
    button.setToggleState (newValue >= buttonValue - 0.5f && newValue < buttonValue + 0.5f, juce::sendNotificationSync);
}
} // namespace APVT::RadioButtonAttachment
} // namespace BV
