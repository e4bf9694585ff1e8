#pragma once

#include "gui/widgets/ComponentBase.h"
#include "parameters/attachments/ParameterAttachments.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace BV
{
/** The drop-down selector, bound to a host or an internal choice parameter. Its text and arrow
    are laid out from resource values, its justification is a resource of its own, it repaints on
    hover, and in Pro Tools a press with Ctrl held belongs to the host. Message thread only. */
class ComboBox : public ComponentBase<juce::ComboBox>
{
public:
    /** Unbound; items are added by the owner. Justification: centred, as the box's own value. */
    explicit ComboBox (const juce::String& name);

    /** The identifier must name a choice parameter of the state. */
    ComboBox (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    explicit ComboBox (std::shared_ptr<ChoiceParameter> parameter);

    ~ComboBox() override;

    void setJustificationType (juce::Justification);
    juce::Justification getJustificationType() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    /** The arrow rectangle that paint hands to the look-and-feel. */
    juce::Rectangle<int> getArrowBounds() const;

private:
    juce::Label* findTextLabel() const;

    std::unique_ptr<HostComboBoxAttachment> hostAttachment;
    std::shared_ptr<ChoiceParameterAttachment> choiceAttachment;
};
} // namespace BV
