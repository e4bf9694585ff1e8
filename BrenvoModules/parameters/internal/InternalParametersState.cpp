#include "parameters/internal/InternalParametersState.h"

namespace BV
{
InternalParametersState::InternalParametersState (juce::String groupName) : name (std::move (groupName)) {}

InternalParametersState::~InternalParametersState()
{
    // Members may outlive the group through other holders; they must no longer reach it.
    for (const auto& [identifier, connection] : connections)
        connection.signal->disconnect (connection.id);

    connections.clear();
    members.clear();
    memberChanged.disconnectAll();
}

std::shared_ptr<InternalParameterBase> InternalParametersState::getParameter (const juce::String& identifier) const
{
    const auto it = members.find (identifier);
    return it != members.end() ? it->second : nullptr;
}

void InternalParametersState::resetToDefaults()
{
    for (const auto& identifier : order)
        members.at (identifier)->resetToDefault();
}

juce::XmlElement* InternalParametersState::addToXml (juce::XmlElement& parent) const
{
    auto* group = parent.createNewChildElement (name);

    for (const auto& identifier : order)
    {
        auto* element = group->createNewChildElement ("PARAM");
        element->setAttribute ("id", identifier);
        element->setAttribute ("value", members.at (identifier)->toString (false));
    }

    return group;
}

void InternalParametersState::loadFromXml (const juce::XmlElement& parent)
{
    const juce::XmlElement* group = nullptr;

    // XmlElement::getChildByName would match any case too, but asserts when the case differs.
    for (const auto* child : parent.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (name))
        {
            group = child;
            break;
        }
    }

    if (group == nullptr)
        return;

    for (const auto& identifier : order)
    {
        for (const auto* child : group->getChildIterator())
        {
            if (child->getStringAttribute ("id") == identifier)
            {
                members.at (identifier)->fromString (child->getStringAttribute ("value"));
                break;
            }
        }
    }
}
} // namespace BV
