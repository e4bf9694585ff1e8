/*
 * Binds a drop-down box to a parameter and lays out its text and arrow from resource values. Sizes
 * are stored as fractions, the arrow's size and top of the height and the margins and gap of the
 * width, so the layout follows the box. resized places the text label and getArrowBounds the
 * arrow; both round in the same way and must agree on the space they share. Justification is
 * stored as a resource value and reaches the label in resized.
 */
#include "gui/widgets/ComboBox.h"

#include "gui/widgets/HostType.h"
#include "gui/widgets/Label.h"
#include "presets/resources/ResourceIds.h"

namespace BV
{
namespace
{
int nearest (float v) { return juce::roundToInt (v); }
} // namespace

ComboBox::ComboBox (const juce::String& name) : ComponentBase<juce::ComboBox> (name)
{
    setValue (Ids::ComboBox::justification, juce::Justification::centred);
}

ComboBox::ComboBox (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
    : ComponentBase<juce::ComboBox> (juce::String())
{
    auto* parameter = state.getParameter (parameterId);
    jassert (parameter != nullptr); // the identifier must name a parameter of the state
    setName (parameter->getName (1024));
    // Items come before the attachment, which selects one of them at once. Identifiers start at 1
    // because JUCE reserves 0 for no selection.
    addItemList (parameter->getAllValueStrings(), 1);
    // A host's automation may change the parameter in every block: the attachment keeps what
    // that sends the message thread bounded. It gives the box the value at once; so does this.
    hostAttachment = std::make_unique<HostComboBoxAttachment> (*parameter, *this, state.undoManager);
    // The normalised value is turned back into an index: with four choices, 1/3 becomes 1, the
    // second item. Rounding absorbs float error.
    setSelectedItemIndex (juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue())),
                          juce::dontSendNotification);
    setComponentID (parameterId);
}

ComboBox::ComboBox (std::shared_ptr<ChoiceParameter> parameter) : ComponentBase<juce::ComboBox> (parameter->getName())
{
    choiceAttachment = std::make_shared<ChoiceParameterAttachment> (*parameter, *this);
}

ComboBox::~ComboBox()
{
    // The attachments refer to this box, so they are released while it is still complete.
    choiceAttachment.reset();
    hostAttachment.reset();
}

// Stores the flags only; the label takes them over at the next resized.
void ComboBox::setJustificationType (juce::Justification justification)
{
    setValue (Ids::ComboBox::justification, justification.getFlags());
}

juce::Justification ComboBox::getJustificationType() const
{
    if (isValueSpecified (Ids::ComboBox::justification))
        return juce::Justification (findIntValue (Ids::ComboBox::justification));

    return juce::ComboBox::getJustificationType();
}

// juce::ComboBox keeps its label private, so it is looked for among the children; null when there
// is none.
juce::Label* ComboBox::findTextLabel() const
{
    for (auto* child : getChildren())
        if (auto* textLabel = dynamic_cast<juce::Label*> (child))
            return textLabel;

    return nullptr;
}

void ComboBox::resized()
{
    using namespace Ids::ComboBox;
    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());
    const auto arrow = findBoolValue (arrowShown);
    const auto a = arrow ? nearest (findFloatValue (arrowSize) * height) : 0;
    const auto g = arrow ? nearest (findFloatValue (arrowGap) * width) : 0;
    const auto l = nearest (findFloatValue (leftMargin) * width);
    const auto r = nearest (findFloatValue (rightMargin) * width);

    auto* textLabel = findTextLabel();
    if (textLabel == nullptr)
        return;

    textLabel->setMinimumHorizontalScale (1.0f);
    // A box of 200 x 20 with both margins 0.05, arrow size 0.5 and gap 0.02 leaves the text 200 -
    // 10 - 10 - 10 - 4 = 166 pixels, starting at 10.
    textLabel->setBounds (l, 0, getWidth() - r - l - a - g, getHeight());

    const auto justification = getJustificationType();
    const auto font = getLookAndFeel().getComboBoxFont (*this);

    // The setters of juce::Label are not virtual, so the cast is needed to reach versions that
    // Label declares itself.
    if (auto* own = dynamic_cast<Label*> (textLabel))
    {
        own->setJustificationType (justification);
        own->setFont (font);
    }
    else
    {
        textLabel->setJustificationType (justification);
        textLabel->setFont (font);
    }

    textLabel->setMinimumHorizontalScale (1.0f);
    // Clicks on the text must reach the box, whose mouseDown opens the menu.
    textLabel->setInterceptsMouseClicks (false, false);
}

// The base call replaces the text label with one from the new look-and-feel, so the layout, font
// and justification are applied again after it.
void ComboBox::lookAndFeelChanged()
{
    juce::ComboBox::lookAndFeelChanged();
    resized();
}

juce::Rectangle<int> ComboBox::getArrowBounds() const
{
    using namespace Ids::ComboBox;
    const auto height = static_cast<float> (getHeight());
    const auto arrow = findBoolValue (arrowShown);
    const auto a = arrow ? nearest (findFloatValue (arrowSize) * height) : 0;
    const auto t = arrow ? nearest (findFloatValue (arrowTop) * height) : 0;
    const auto r = nearest (findFloatValue (rightMargin) * static_cast<float> (getWidth()));
    // In the example of 200 x 20 the arrow starts at 200 - 10 - 10 = 180, 4 pixels after the text
    // ends at 176. A hidden arrow has no size.
    return { getWidth() - r - a, t, a, a };
}

void ComboBox::paint (juce::Graphics& g)
{
    const auto arrow = getArrowBounds();
    getLookAndFeel().drawComboBox (g, getWidth(), getHeight(), isMouseButtonDown(), arrow.getX(), arrow.getY(),
                                   arrow.getWidth(), arrow.getHeight(), *this);
}

void ComboBox::mouseEnter (const juce::MouseEvent& e)
{
    juce::ComboBox::mouseEnter (e);
    repaint();
}

void ComboBox::mouseExit (const juce::MouseEvent& e)
{
    juce::ComboBox::mouseExit (e);
    repaint();
}

void ComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (isHostGesture (e.mods))
        return;

    juce::ComboBox::mouseDown (e);
}
} // namespace BV
