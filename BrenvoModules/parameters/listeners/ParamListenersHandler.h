#pragma once

#include "parameters/listeners/MessageThreadDelivery.h"
#include "parameters/signals/CopyOnWrite.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <memory>

namespace BV
{
/** Listens to host parameters of juce::AudioProcessorValueTreeState objects and calls one
    callback per parameter identifier. A later registration of an identifier replaces its
    callback. Derived classes decide where the callback runs (ParamListenersHandlerSync,
    ParamListenersHandlerAsync).

    Threads: register, clear and destroy on the owner's thread (the message thread for
    components). A state notifies on the thread that changed the parameter, the audio thread
    included, possibly while the owner is still registering or being destroyed: the table is
    read there without a lock, an allocation or a free (see CopyOnWrite), and the states reach
    the handler through a member that stays intact until the destructor has unregistered it. An
    entry's delivery to the message thread lives in the entry, and so is kept by the same
    reading; once arranged it keeps itself until it has run, and its target holds no pointer into
    the handler that it has not checked on the message thread.

    Every identifier belongs to one state, and the states outlive the handler unless
    clearParamListeners is called first; the destructor unregisters from each state. */
class ParamListenersHandler : public juce::AudioProcessorValueTreeState::Listener
{
public:
    ParamListenersHandler();
    ~ParamListenersHandler() override;

    ParamListenersHandler (const ParamListenersHandler&) = delete;
    ParamListenersHandler& operator= (const ParamListenersHandler&) = delete;

    void addParamListener (const juce::String& identifier, juce::AudioProcessorValueTreeState* state,
                           std::function<void()> callback);

    void addParamValueListener (const juce::String& identifier, juce::AudioProcessorValueTreeState* state,
                                std::function<void (float)> callback);

    /** Registers, then calls the callback once at once on this thread. The identifier must name
        a parameter of the state. */
    void addParamListenerAndInit (const juce::String& identifier, juce::AudioProcessorValueTreeState* state,
                                  std::function<void()> callback);

    /** The same callback for every identifier, without an initial call. */
    void addParamsListener (const juce::StringArray& identifiers, juce::AudioProcessorValueTreeState* state,
                            std::function<void()> callback);

    /** Registers every identifier, then calls the callback once. */
    void addParamsListenerAndInit (const juce::StringArray& identifiers, juce::AudioProcessorValueTreeState* state,
                                   std::function<void()> callback);

    /** Forgets every registration without unregistering from the states: for an owner whose
        states die with it, before they do. Later notifications find no entry and do nothing. */
    void clearParamListeners();

protected:
    /** Delivers a notification as the states do: to the identifier's delivery to the message
        thread when it has one, otherwise to its callback on the calling thread. Safe on the audio
        thread: no lock, no allocation. */
    void deliver (const juce::String& identifier, float newValue) const;

    /** Calls the callback registered for the identifier, if any, on the calling thread. Safe on
        the audio thread: no lock, no allocation. Returns whether there was one. */
    bool callListener (const juce::String& identifier, float newValue) const;

    /** Called on the registering thread when an identifier is registered for the first time;
        returns the delivery that its notifications go to instead of straight to the callback, or
        none. A later registration of the identifier keeps the delivery. */
    virtual MessageThreadDelivery::Ptr makeDelivery (const juce::String& /*identifier*/) { return nullptr; }

private:
    struct Entry
    {
        juce::AudioProcessorValueTreeState* state;
        std::function<void (float)> callback;
        MessageThreadDelivery::Ptr delivery;
    };

    using Table = std::map<juce::String, std::shared_ptr<const Entry>>;

    /** What the states hold. The handler's own vtable changes while its derived parts are
        destroyed; this one's does not, so a notification arriving meanwhile is still sound. */
    class Forwarder final : public juce::AudioProcessorValueTreeState::Listener
    {
    public:
        explicit Forwarder (const ParamListenersHandler& handlerToCall) : handler (handlerToCall) {}
        void parameterChanged (const juce::String& identifier, float newValue) override
        {
            handler.deliver (identifier, newValue);
        }

    private:
        const ParamListenersHandler& handler;
    };

    void registerEntry (const juce::String& identifier, juce::AudioProcessorValueTreeState* state,
                        std::function<void (float)> callback);

    CopyOnWrite<Table> table;
    Forwarder forwarder{ *this };
};
} // namespace BV
