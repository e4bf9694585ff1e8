#pragma once

#include "parameters/internal/ButtonParameter.h"
#include "parameters/internal/ChoiceParameter.h"
#include "parameters/internal/SliderParameter.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <unordered_map>

namespace BV
{
/** A named group of internal parameters, stored and restored as one XML element, that announces
    through memberChanged the identifier of any member whose value is set.

    The element has the group's name as its tag and one child per member, in the order the members
    were added: <PARAM id="PAN_LAW" value="1"/>, the value in the member's plain text form.

    Not locked: fill it while its owner is built; write and read it on one thread at a time.
    memberChanged runs inside the member's setValue, on whatever thread set the value. */
class InternalParametersState
{
public:
    explicit InternalParametersState (juce::String groupName);
    ~InternalParametersState();

    InternalParametersState (const InternalParametersState&) = delete;
    InternalParametersState& operator= (const InternalParametersState&) = delete;

    const juce::String& getName() const noexcept { return name; }

    /** Adds the parameter unless a member already has its identifier, in which case the new one
        is ignored entirely (not stored, not written, not listened to). */
    void addParameter (std::shared_ptr<SliderParameter> parameter) { add (std::move (parameter)); }
    void addParameter (std::shared_ptr<ChoiceParameter> parameter) { add (std::move (parameter)); }
    void addParameter (std::shared_ptr<ButtonParameter> parameter) { add (std::move (parameter)); }

    /** The member with this identifier, or an empty pointer. */
    std::shared_ptr<InternalParameterBase> getParameter (const juce::String& identifier) const;

    /** Resets every member in the order they were added; each notifies as for any change. */
    void resetToDefaults();

    /** Appends the group's element to the parent and returns it. */
    juce::XmlElement* addToXml (juce::XmlElement& parent) const;

    /** Reads the first child of the parent whose tag is the group's name in any letter case. For
        each member, the first child of that element whose "id" equals the member's identifier
        exactly gives the text of its "value" attribute to the member's fromString (so a missing
        or empty value changes nothing). Anything else in the document is ignored. */
    void loadFromXml (const juce::XmlElement& parent);

    /** Emitted with the member's identifier after the member's attachments and before the
        member's own changed. */
    Signal<const juce::String&> memberChanged;

private:
    struct Connection
    {
        const SignalBase* signal;
        int id;
    };

    template <typename Parameter>
    void add (std::shared_ptr<Parameter> parameter)
    {
        if (parameter == nullptr)
            return;

        const auto identifier = parameter->getId();

        if (members.find (identifier) != members.end())
            return;

        members.emplace (identifier, parameter);
        order.add (identifier);

        const auto connectionId =
            parameter->valueChanged.connect ([this, identifier] (auto) { memberChanged.emit (identifier); });
        connections[identifier] = Connection{ &parameter->valueChanged, connectionId };
    }

    juce::String name;
    std::unordered_map<juce::String, std::shared_ptr<InternalParameterBase>> members;
    juce::StringArray order;
    std::map<juce::String, Connection> connections;
};
} // namespace BV
