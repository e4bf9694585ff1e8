#pragma once

#include "parameters/listeners/InternalParamBaseSignalHandler.h"
#include "parameters/listeners/MessageThreadDelivery.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace BV
{
/** For a component T that derives from juce::Component and from this handler: a change of a
    registered parameter reaches the callback later, on the message thread, only while the
    component still exists. Each registration has one MessageThreadDelivery: however many changes
    come before the message thread runs, at most one call waits, and a change allocates nothing on
    the thread that made it.

    Register on the message thread, from T's constructor or later. */
template <typename T>
class InternalParamBaseSignalHandlerAsync : public InternalParamBaseSignalHandler
{
public:
    void registerToSignal (std::shared_ptr<InternalParameterBase> parameter,
                           const std::function<void()>& callback) override
    {
        jassert (parameter != nullptr);

        // The weak reference is made here, on the message thread: building a component's first
        // one is not safe on another thread.
        auto delivery = MessageThreadDelivery::make (
            [target = juce::WeakReference<juce::Component> (dynamic_cast<T*> (this)), callback] (float)
            {
                if (dynamic_cast<T*> (target.get()) != nullptr)
                    callback();
            });

        // The slot holds the delivery. A signal may still run a slot that was disconnected while it
        // emitted, and keeps it alive until then; the delivery is all it touches.
        const auto id = parameter->changed.connect ([delivery] { delivery->notify (0.0f); });

        recordConnection (std::move (parameter), id);
    }
};
} // namespace BV
