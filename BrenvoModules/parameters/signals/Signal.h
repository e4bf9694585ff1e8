#pragma once

#include "parameters/signals/CopyOnWrite.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>

namespace BV
{
/** Lets code that does not know a signal's argument types drop its connections. */
class SignalBase
{
public:
    virtual ~SignalBase() = default;
    virtual void disconnect (int connectionId) const = 0;
    virtual void disconnectAll() const = 0;
};

/** An observer list: callables connected under increasing ids (1, 2, 3 ...), called in id order
    by emit on the emitting thread.

    Threads: emit may run on any thread, the audio thread included, while other threads connect
    and disconnect. emit takes no lock, allocates nothing and frees nothing: it walks an immutable
    version of the slot table (see CopyOnWrite) and re-reads the newest one after every call. So a
    slot connected during an emission is called later in that emission, a slot disconnected before
    it is reached is not called, and a slot may disconnect itself or clear the signal while it
    runs; a slot that is running stays alive until it returns. Connecting and disconnecting
    allocate. The owner destroys the signal only when no emission is running. */
template <typename... Args>
class Signal : public SignalBase
{
public:
    using Slot = std::function<void (Args...)>;

    Signal() = default;

    /** Copies the slots (same ids, copies of the callables) and the id counter, which the copy
        continues from. */
    Signal (const Signal& other) : slots (other.copySlots()), counter (other.counter.load()) {}

    Signal& operator= (const Signal& other)
    {
        if (this != &other)
        {
            slots.replace (other.copySlots());
            counter.store (other.counter.load());
        }

        return *this;
    }

    ~Signal() override { disconnectAll(); }

    /** Returns the connection id. Should the counter ever wrap onto an id still connected, the
        older slot is kept and the new one dropped. */
    int connect (Slot slot) const
    {
        const auto id = ++counter;
        auto shared = std::make_shared<const Slot> (std::move (slot));

        slots.modify ([&] (Table& t) { t.emplace (id, std::move (shared)); });
        return id;
    }

    /** Calls the method on the object; the object must disconnect before it is destroyed. */
    template <typename T>
    int connect (T* object, void (T::*method)()) const
    {
        return connect ([object, method] (Args...) { (object->*method)(); });
    }

    /** An id that is not connected is ignored. */
    void disconnect (int connectionId) const override
    {
        slots.modify ([&] (Table& t) { t.erase (connectionId); });
    }

    /** Removes every slot; the next connection gets id 1 again. */
    void disconnectAll() const override
    {
        slots.replace (nullptr);
        counter.store (0);
    }

    /** Calls every slot in id order. A by-value argument is copied for each slot, so a slot that
        changes its copy does not change what the next one receives. */
    void emit (Args... args) const
    {
        const typename CopyOnWrite<Table>::Reader reader (slots);

        const auto* table = reader.get();
        if (table == nullptr)
            return;

        for (auto it = table->begin(); it != table->end();)
        {
            const auto id = it->first;
            (*it->second) (args...);

            table = reader.get();
            if (table == nullptr)
                return;

            it = table->upper_bound (id);
        }
    }

    bool isEmpty() const
    {
        const typename CopyOnWrite<Table>::Reader reader (slots);
        const auto* table = reader.get();
        return table == nullptr || table->empty();
    }

private:
    // Slots are shared between successive versions, so a change copies pointers, not callables.
    using Table = std::map<int, std::shared_ptr<const Slot>>;

    std::unique_ptr<Table> copySlots() const
    {
        const typename CopyOnWrite<Table>::Reader reader (slots);
        auto copy = std::make_unique<Table>();

        if (const auto* table = reader.get())
            for (const auto& [id, slot] : *table)
                copy->emplace (id, std::make_shared<const Slot> (*slot));

        return copy;
    }

    mutable CopyOnWrite<Table> slots;
    mutable std::atomic<int> counter{ 0 };
};
} // namespace BV
