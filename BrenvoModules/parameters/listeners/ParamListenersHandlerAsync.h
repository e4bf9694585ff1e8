#pragma once

#include "parameters/listeners/ParamListenersHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace BV
{
/** For a component T that derives from juce::Component and from this handler: each change is
    posted to the message thread with the value of the moment, and delivered there to the
    callback then registered for the identifier, only while the component still exists. Two
    changes before the message thread runs give two calls, in order.

    Register on the message thread, from T's constructor or later. Posting allocates. */
template <typename T>
class ParamListenersHandlerAsync : public ParamListenersHandler
{
public:
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        deliver (parameterID, newValue);
    }

protected:
    Redirect makeRedirect() override
    {
        auto* self = dynamic_cast<T*> (this);
        jassert (self != nullptr); // registered before T was built

        if (self == nullptr)
            return {};

        // Made here, on the message thread: building a component's first weak reference is not
        // safe on another thread, copying one is.
        return [target = juce::WeakReference<juce::Component> (self)] (const juce::String& identifier, float newValue)
        {
            juce::MessageManager::callAsync (
                [target, identifier, newValue]
                {
                    if (auto* component = dynamic_cast<T*> (target.get()))
                        static_cast<const ParamListenersHandlerAsync&> (*component).callListener (identifier, newValue);
                });
        };
    }
};
} // namespace BV
