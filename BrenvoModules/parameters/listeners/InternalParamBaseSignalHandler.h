#pragma once

#include "parameters/internal/InternalParameterBase.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace BV
{
/** Connects callbacks to internal parameters' changed signals and disconnects them all when it
    is destroyed. It shares ownership of every parameter it registered with, so disconnecting is
    always safe.

    The callbacks run inside the parameter's setValue, on whatever thread set the value.
    Register and destroy on the owner's thread. */
class InternalParamBaseSignalHandler
{
public:
    InternalParamBaseSignalHandler();
    virtual ~InternalParamBaseSignalHandler();

    InternalParamBaseSignalHandler (const InternalParamBaseSignalHandler&) = delete;
    InternalParamBaseSignalHandler& operator= (const InternalParamBaseSignalHandler&) = delete;

    /** Registering a parameter again adds a further connection; every one is undone on
        destruction. */
    virtual void registerToSignal (std::shared_ptr<InternalParameterBase> parameter,
                                   const std::function<void()>& callback);

protected:
    void recordConnection (std::shared_ptr<InternalParameterBase> parameter, int connectionId);

private:
    std::map<std::shared_ptr<InternalParameterBase>, std::vector<int>> connections;
};
} // namespace BV
