#pragma once

namespace BV
{
/** Binds one internal parameter to one widget. The parameter lists its attachments but does not
    own them: an attachment registers itself with the parameter when it is built and removes
    itself when it is destroyed, and the parameter outlives it.

    setValue is called by the parameter for every value change, on the thread that changed the
    value; an implementation only posts the widget update to the message thread. */
template <typename T>
class InternalParameterAttachment
{
public:
    virtual ~InternalParameterAttachment() = default;

    virtual void setValue (T newValue) = 0;

protected:
    /** Set while the widget is being updated from the parameter, so that the widget's own
        notification is not written back. Message thread only. */
    bool updatingWidget = false;
};
} // namespace BV
