#pragma once

#include "parameters/internal/InternalParameterAttachment.h"
#include "parameters/internal/InternalParameterBase.h"
#include "parameters/signals/CopyOnWrite.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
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
    message thread while setValue may run on another (the host's, when it restores its state): the
    list is walked without a lock (see CopyOnWrite), and once removeAttachment has returned the
    attachment is not called again, nor still running, on any thread. */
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

        {
            const typename CopyOnWrite<Links>::Reader reader (attachments);

            if (const auto* links = reader.get())
                for (const auto& link : *links)
                    link->call (stored);
        }

        valueChanged.emit (stored);
        changed.emit();
    }

    void resetToDefault() override { setValue (defaultVal); }

    /** Called by an attachment when it is built. Allocates. */
    void addAttachment (InternalParameterAttachment<T>* attachment)
    {
        auto link = std::make_shared<Link> (attachment);
        attachments.modify ([&] (Links& links) { links.push_back (std::move (link)); });
    }

    /** Called by an attachment when it is destroyed: erases its first entry, waiting for a call
        to it that another thread is making. Allocates. */
    void removeAttachment (InternalParameterAttachment<T>* attachment)
    {
        std::shared_ptr<Link> removed;

        attachments.modify (
            [&] (Links& links)
            {
                const auto it = std::find_if (links.begin(), links.end(),
                                              [&] (const auto& link) { return link->target == attachment; });
                if (it != links.end())
                {
                    removed = *it;
                    links.erase (it);
                }
            });

        // A walk that began before the erasure may still hold the link; cutting it waits for a
        // call in progress.
        if (removed != nullptr)
            removed->cut();
    }

    /** Fires with the new value after the attachments and before changed. */
    Signal<T> valueChanged;

private:
    using Storage = std::conditional_t<std::is_arithmetic_v<T>, std::atomic<T>, T>;

    /** One registration, shared by every version of the list that holds it. A call to the
        attachment and the cutting of the link exclude each other, so the attachment is never
        called once it is cut. The lock is recursive: an attachment may set its parameter again,
        or remove itself, while it is called. */
    class Link
    {
    public:
        explicit Link (InternalParameterAttachment<T>* attachment) : target (attachment) {}

        void call (T newValue)
        {
            const std::scoped_lock lock (mutex);

            if (target != nullptr)
                target->setValue (newValue);
        }

        void cut()
        {
            const std::scoped_lock lock (mutex);
            target = nullptr;
        }

        /** Changed only by cut, once the link has left the newest list, so removeAttachment may
            compare it without the lock. */
        InternalParameterAttachment<T>* target;

    private:
        std::recursive_mutex mutex;
    };

    using Links = std::vector<std::shared_ptr<Link>>;

    Storage value;
    const T defaultVal;
    CopyOnWrite<Links> attachments;
    std::function<void()> callback;
};
} // namespace BV
