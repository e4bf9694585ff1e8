#pragma once

#include "parameters/listeners/ParamListenersHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace BV
{
/** For a component T that derives from juce::Component and from this handler: a change reaches
    the callback later, on the message thread, with the parameter's latest value, and only while
    the component still exists; it is delivered to the callback then registered for the
    identifier.

    Each identifier has one MessageThreadDelivery, made when it is first registered: however
    many changes come before the message thread runs, at most one delivery per identifier waits,
    and it carries the value of the last change. A change allocates nothing on the thread that
    made it, and one off the message thread does not touch JUCE's queue either (see
    MessageThreadDelivery for when it arrives).

    Register on the message thread, from T's constructor or later. */
template <typename T>
class ParamListenersHandlerAsync : public ParamListenersHandler
{
public:
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        deliver (parameterID, newValue);
    }

protected:
    MessageThreadDelivery::Ptr makeDelivery (const juce::String& identifier) override
    {
        auto* self = dynamic_cast<T*> (this);
        jassert (self != nullptr); // registered before T was built

        if (self == nullptr)
            return nullptr;

        // Made here, on the message thread: building a component's first weak reference is not
        // safe on another thread. The delivery runs on the message thread too, where the
        // component is destroyed, so the reference tells there whether it is still whole.
        return MessageThreadDelivery::make (
            [target = juce::WeakReference<juce::Component> (self), identifier] (float latestValue)
            {
                if (auto* component = dynamic_cast<T*> (target.get()))
                    static_cast<const ParamListenersHandlerAsync&> (*component).callListener (identifier, latestValue);
            });
    }
};
} // namespace BV
