#pragma once

#include "parameters/listeners/InternalParamBaseSignalHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace BV
{
/** For a component T that derives from juce::Component and from this handler: each change of a
    registered parameter posts the callback to the message thread, where it runs only while the
    component still exists. Posting allocates.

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
        // one is not safe on another thread, copying it is.
        juce::WeakReference<juce::Component> target (dynamic_cast<T*> (this));

        const auto id = parameter->changed.connect (
            [target, callback]
            {
                juce::MessageManager::callAsync (
                    [target, callback]
                    {
                        if (dynamic_cast<T*> (target.get()) != nullptr)
                            callback();
                    });
            });

        recordConnection (std::move (parameter), id);
    }
};
} // namespace BV
