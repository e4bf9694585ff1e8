#include "presets/document/StateReading.h"

#include <cmath>
#include <optional>

namespace BV::StateReading
{
namespace
{
const juce::Identifier idAttribute ("id");
const juce::Identifier valueAttribute ("value");
const juce::Identifier parameterType ("PARAM"); // the type of the state's parameter children

/** The leading decimal integer, as the parameters read it, or nothing when it has more digits
    than any list can have entries (so the reading cannot overflow). */
std::optional<juce::int64> leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    juce::int64 value = 0;
    int digits = 0;

    for (; juce::CharacterFunctions::isDigit (*p); ++p)
    {
        if (++digits > 9)
            return {};

        value = value * 10 + (juce::int64) (*p - '0');
    }

    return negative ? -value : value;
}

/** Empty text, like a missing value, leaves the parameter as it is. */
bool isFiniteNumber (const juce::var& value)
{
    if (value.isVoid() || value.isUndefined() || value.toString().trim().isEmpty())
        return false;

    return std::isfinite (value.toString().getDoubleValue());
}
} // namespace

const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
{
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}

void loadGroup (InternalParametersState& group, const juce::XmlElement& parent)
{
    const auto* element = findChildIgnoringCase (parent, group.getName());

    if (element == nullptr)
        return;

    auto checked = std::make_unique<juce::XmlElement> (*element);

    for (auto* child : checked->getChildIterator())
    {
        const auto choice =
            std::dynamic_pointer_cast<ChoiceParameter> (group.getParameter (child->getStringAttribute (idAttribute)));
        const auto text = child->getStringAttribute (valueAttribute);

        if (choice == nullptr || text.isEmpty())
            continue;

        const auto index = leadingInteger (text);

        if (!index.has_value() || *index < 0 || *index >= choice->getChoices().size())
            child->setAttribute (valueAttribute, choice->getDefaultValue());
    }

    juce::XmlElement wrapper (parent.getTagName());
    wrapper.addChildElement (checked.release());
    group.loadFromXml (wrapper);
}

void replaceParameterState (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& element,
                            const std::function<bool (const juce::String&)>& keepCurrent)
{
    const auto current = state.copyState();
    const auto incoming = juce::ValueTree::fromXml (element);

    // The state keeps its own type whatever the letter case of the element's tag.
    juce::ValueTree next (current.getType());
    if (incoming.isValid())
        next.copyPropertiesAndChildrenFrom (incoming, nullptr);

    // JUCE gives a parameter every child that carries its id, whatever the child's tag, so each
    // such child is checked as a "PARAM" child, and kept as one where it stands.
    for (int i = 0; i < next.getNumChildren(); ++i)
    {
        const auto child = next.getChild (i);

        if (child.hasType (parameterType) || state.getParameter (child.getProperty (idAttribute).toString()) == nullptr)
            continue;

        juce::ValueTree retagged (parameterType);
        retagged.copyPropertiesFrom (child, nullptr);
        next.removeChild (i, nullptr);
        next.addChild (retagged, i, nullptr);
    }

    for (const auto& parameter : current)
    {
        // Only the state's own parameters: anything else that an earlier document brought along
        // goes with the tree it came in.
        const auto id = parameter.getProperty (idAttribute).toString();
        if (!parameter.hasType (parameterType) || state.getParameter (id) == nullptr)
            continue;

        const auto currentValue = parameter.getProperty (valueAttribute);
        const bool keep = keepCurrent != nullptr && keepCurrent (id);
        bool found = false;

        // Every child with the id is looked at: the state applies them all, the last one winning.
        for (auto child : next)
        {
            if (!child.hasType (parameterType) || child.getProperty (idAttribute).toString() != id)
                continue;

            found = true;

            if (keep || !isFiniteNumber (child.getProperty (valueAttribute)))
                child.setProperty (valueAttribute, currentValue, nullptr);
        }

        // Without a child JUCE would set the parameter to its default.
        if (!found)
            next.appendChild (parameter.createCopy(), nullptr);
    }

    state.replaceState (next);
}
} // namespace BV::StateReading
