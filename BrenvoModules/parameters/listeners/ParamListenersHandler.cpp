/*
 * Maps each parameter identifier to an immutable entry that holds its state, its callback and
 * perhaps a delivery. The add methods all end in registerEntry, which publishes the entry and then
 * hooks the forwarder to the state. A notification comes back through the forwarder to deliver,
 * which notifies the entry's delivery or else runs its callback. callListener looks the table up
 * afresh, so a delivery that ends there runs the callback registered by then.
 */
#include "parameters/listeners/ParamListenersHandler.h"

namespace BV
{
ParamListenersHandler::ParamListenersHandler() = default;

ParamListenersHandler::~ParamListenersHandler()
{
    const CopyOnWrite<Table>::Reader reader (table);

    // A state's removal waits for a notification in progress, so none arrives after this.
    if (const auto* entries = reader.get())
        for (const auto& [identifier, entry] : *entries)
            entry->state->removeParameterListener (identifier, &forwarder);
}

void ParamListenersHandler::registerEntry (const juce::String& identifier, juce::AudioProcessorValueTreeState* state,
                                           std::function<void (float)> callback)
{
    jassert (state != nullptr);

    // One delivery per identifier, however often it is registered, so that at most one waits.
    MessageThreadDelivery::Ptr delivery;
    {
        // This scope ends the reading before the table is modified below; the copied pointer keeps
        // the delivery by its own reference.
        const CopyOnWrite<Table>::Reader reader (table);
        if (const auto* entries = reader.get())
            if (const auto it = entries->find (identifier); it != entries->end())
                delivery = it->second->delivery;
    }
    if (delivery == nullptr)
        delivery = makeDelivery (identifier);

    // An entry is replaced whole, never edited, so a thread still reading the old one cannot meet
    // a half-assigned callback.
    auto entry = std::make_shared<const Entry> (Entry{ state, std::move (callback), std::move (delivery) });
    // Published before the listener is added: the other way round, a change arriving in between
    // would find no entry and be lost.
    table.modify ([&] (Table& t) { t.insert_or_assign (identifier, std::move (entry)); });

    // The state keeps one registration per listener and identifier, so a repeat adds nothing.
    state->addParameterListener (identifier, &forwarder);
}

void ParamListenersHandler::addParamListener (const juce::String& identifier, juce::AudioProcessorValueTreeState* state,
                                              std::function<void()> callback)
{
    // The wrapper calls the callback unchecked, so it must not be empty.
    registerEntry (identifier, state, [callback = std::move (callback)] (float) { callback(); });
}

void ParamListenersHandler::addParamValueListener (const juce::String& identifier,
                                                   juce::AudioProcessorValueTreeState* state,
                                                   std::function<void (float)> callback)
{
    registerEntry (identifier, state, std::move (callback));
}

void ParamListenersHandler::addParamListenerAndInit (const juce::String& identifier,
                                                     juce::AudioProcessorValueTreeState* state,
                                                     std::function<void()> callback)
{
    jassert (state->getParameter (identifier) != nullptr);
    addParamListener (identifier, state, callback);
    // Called directly, not through a delivery, so the initial call has finished on return. That is
    // why the callback was copied, not moved, above.
    callback();
}

void ParamListenersHandler::addParamsListener (const juce::StringArray& identifiers,
                                               juce::AudioProcessorValueTreeState* state,
                                               std::function<void()> callback)
{
    // Each identifier gets its own entry and copy of the callback: if three of them change, it may
    // run three times.
    for (const auto& identifier : identifiers)
        addParamListener (identifier, state, callback);
}

void ParamListenersHandler::addParamsListenerAndInit (const juce::StringArray& identifiers,
                                                      juce::AudioProcessorValueTreeState* state,
                                                      std::function<void()> callback)
{
    addParamsListener (identifiers, state, callback);
    // Runs even when the array is empty.
    callback();
}

// Without a table the destructor's loop has nothing to visit, so it leaves the state pointers
// alone.
void ParamListenersHandler::clearParamListeners() { table.replace (nullptr); }

void ParamListenersHandler::deliver (const juce::String& identifier, float newValue) const
{
    const CopyOnWrite<Table>::Reader reader (table);
    const auto* entries = reader.get();

    if (entries == nullptr)
        return;

    const auto it = entries->find (identifier);

    if (it == entries->end())
        return;

    // The entry, and with it the delivery, stays alive while the reader exists.
    if (const auto& delivery = it->second->delivery)
        delivery->notify (newValue);
    else
        it->second->callback (newValue);
}

bool ParamListenersHandler::callListener (const juce::String& identifier, float newValue) const
{
    const CopyOnWrite<Table>::Reader reader (table);
    const auto* entries = reader.get();

    if (entries == nullptr)
        return false;

    const auto it = entries->find (identifier);

    if (it == entries->end())
        return false;

    // The callback lives in the entry, so the reader must outlast this call.
    it->second->callback (newValue);
    return true;
}
} // namespace BV
