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

    // Written once only: a state may be reading it meanwhile on the audio thread.
    if (!redirect)
        if (auto made = makeRedirect())
            redirect = std::move (made);

    auto entry = std::make_shared<const Entry> (Entry{ state, std::move (callback) });
    table.modify ([&] (Table& t) { t.insert_or_assign (identifier, std::move (entry)); });

    // The state keeps one registration per listener and identifier, so a repeat adds nothing.
    state->addParameterListener (identifier, &forwarder);
}

void ParamListenersHandler::addParamListener (const juce::String& identifier, juce::AudioProcessorValueTreeState* state,
                                              std::function<void()> callback)
{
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
    callback();
}

void ParamListenersHandler::addParamsListener (const juce::StringArray& identifiers,
                                               juce::AudioProcessorValueTreeState* state,
                                               std::function<void()> callback)
{
    for (const auto& identifier : identifiers)
        addParamListener (identifier, state, callback);
}

void ParamListenersHandler::addParamsListenerAndInit (const juce::StringArray& identifiers,
                                                      juce::AudioProcessorValueTreeState* state,
                                                      std::function<void()> callback)
{
    addParamsListener (identifiers, state, callback);
    callback();
}

void ParamListenersHandler::clearParamListeners() { table.replace (nullptr); }

void ParamListenersHandler::deliver (const juce::String& identifier, float newValue) const
{
    if (redirect)
    {
        if (hasListener (identifier))
            redirect (identifier, newValue);
    }
    else
    {
        callListener (identifier, newValue);
    }
}

bool ParamListenersHandler::hasListener (const juce::String& identifier) const
{
    const CopyOnWrite<Table>::Reader reader (table);
    const auto* entries = reader.get();
    return entries != nullptr && entries->find (identifier) != entries->end();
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

    it->second->callback (newValue);
    return true;
}
} // namespace BV
