#pragma once

namespace BV
{
/** A component that holds links into the processor (attachments to host parameters, connections
    to the presets manager's signals) and must drop them before it goes. The deriving component
    calls unlinkProcessor at the start of its destructor. */
class ProcessorLinkBase
{
public:
    virtual ~ProcessorLinkBase() = default;

    /** Drops everything that refers into the processor. */
    virtual void releaseProcessorLinks() = 0;

    /** Calls releaseProcessorLinks the first time only. */
    void unlinkProcessor()
    {
        if (linked)
        {
            linked = false;
            releaseProcessorLinks();
        }
    }

private:
    bool linked = true;
};
} // namespace BV
