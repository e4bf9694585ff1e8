#pragma once

#include "parameters/internal/InternalParameterAttachment.h"
#include "parameters/internal/InternalParameterBase.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <type_traits>
#include <vector>

namespace BV
{
/** An internal parameter with a value of type T.

    setValue stores the value and then notifies, in this order: the change callback, every
    attachment (in registration order), valueChanged with the value, changed. It does not compare
    with the previous value, so setting the current value again notifies again.

    Threads: setValue runs its notifications on the calling thread. Values of arithmetic types are
    held atomically, so getValue may be called from any thread (the audio thread reads after a
    change flag raised by a slot on changed). Attachments are registered and removed on the
    message thread. */
template <typename T>
class InternalParameter : public InternalParameterBase
{
public:
    /** Construction notifies nobody. The callback may be empty. */
    InternalParameter (juce::String identifier, juce::String displayName, juce::String unitLabel, T defaultValue,
                       std::function<void()> changeCallback = {})
        : InternalParameterBase (std::move (identifier), std::move (displayName), std::move (unitLabel)),
          value (defaultValue), defaultVal (std::move (defaultValue)), callback (std::move (changeCallback))
    {
    }

    T getValue() const { return value; }
    T getDefaultValue() const { return defaultVal; }

    virtual void setValue (T newValue)
    {
        value = newValue;
        const T stored = value;

        if (callback)
            callback();

        for (auto* attachment : attachments)
            attachment->setValue (stored);

        valueChanged.emit (stored);
        changed.emit();
    }

    void resetToDefault() override { setValue (defaultVal); }

    /** Called by an attachment when it is built. */
    void addAttachment (InternalParameterAttachment<T>* attachment) { attachments.push_back (attachment); }

    /** Called by an attachment when it is destroyed: erases its first entry. */
    void removeAttachment (InternalParameterAttachment<T>* attachment)
    {
        if (const auto it = std::find (attachments.begin(), attachments.end(), attachment); it != attachments.end())
            attachments.erase (it);
    }

    /** Fires with the new value after the attachments and before changed. */
    Signal<T> valueChanged;

private:
    using Storage = std::conditional_t<std::is_arithmetic_v<T>, std::atomic<T>, T>;

    Storage value;
    const T defaultVal;
    std::vector<InternalParameterAttachment<T>*> attachments;
    std::function<void()> callback;
};
} // namespace BV
