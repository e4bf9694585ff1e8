/*
 * Files each connection id under the parameter whose signal issued it, so that the destructor can
 * undo them one by one.
 */
#include "parameters/listeners/InternalParamBaseSignalHandler.h"

namespace BV
{
InternalParamBaseSignalHandler::InternalParamBaseSignalHandler() = default;

InternalParamBaseSignalHandler::~InternalParamBaseSignalHandler()
{
    for (const auto& [parameter, ids] : connections)
        for (const auto id : ids)
            parameter->changed.disconnect (id);
}

void InternalParamBaseSignalHandler::registerToSignal (std::shared_ptr<InternalParameterBase> parameter,
                                                       const std::function<void()>& callback)
{
    jassert (parameter != nullptr);
    const auto id = parameter->changed.connect (callback);
    // The move comes last because connect is called through this pointer, which is null once moved
    // from.
    recordConnection (std::move (parameter), id);
}

void InternalParamBaseSignalHandler::recordConnection (std::shared_ptr<InternalParameterBase> parameter,
                                                       int connectionId)
{
    // A parameter's first id creates its vector; later ones append.
    connections[std::move (parameter)].push_back (connectionId);
}
} // namespace BV
