#include "presets/document/StateReading.h"

#include <cmath>
#include <optional>
#include <set>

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

    std::set<juce::String> done;

    for (const auto& child : current)
    {
        // Only the state's own parameters: anything else that an earlier document brought along
        // goes with the tree it came in.
        const auto id = child.getProperty (idAttribute).toString();
        auto* parameter = state.getParameter (id);
        if (!child.hasType (parameterType) || parameter == nullptr || !done.insert (id).second)
            continue;

        const auto carriesId = [&id] (const juce::ValueTree& c)
        { return c.hasType (parameterType) && c.getProperty (idAttribute).toString() == id; };

        // A damaged child counts as absent: the last valid one wins, and without one the value
        // the parameter holds stays (taken from the parameter, since a document may have left
        // stale copies of its child in the tree).
        juce::var value ((double) parameter->convertFrom0to1 (parameter->getValue()));

        if (keepCurrent == nullptr || !keepCurrent (id))
            for (const auto& c : next)
                if (carriesId (c) && isFiniteNumber (c.getProperty (valueAttribute)))
                    value = c.getProperty (valueAttribute);

        // The state applies every child with the id, the last one winning, so each gets the value.
        bool found = false;

        for (auto c : next)
        {
            if (!carriesId (c))
                continue;

            found = true;
            c.setProperty (valueAttribute, value, nullptr);
        }

        // Without a child JUCE would set the parameter to its default.
        if (!found)
        {
            juce::ValueTree added (parameterType);
            added.setProperty (idAttribute, id, nullptr);
            added.setProperty (valueAttribute, value, nullptr);
            next.appendChild (added, nullptr);
        }
    }

    state.replaceState (next);
}
} // namespace BV::StateReading
