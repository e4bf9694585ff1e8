#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace BV
{
/** A value that readers on any thread, the audio thread included, use without locking,
    allocating or freeing, while other threads replace it.

    A change copies the newest version, edits the copy and publishes it; changes are serialised by
    a lock that readers never take. A replaced version stays alive while any Reader exists, and is
    freed by a later change (or the destructor) once none does, so no reader ever frees one.
    Versions are immutable once published.

    The owner destroys it only when no Reader exists. */
template <typename Value>
class CopyOnWrite
{
public:
    CopyOnWrite() = default;
    explicit CopyOnWrite (std::unique_ptr<Value> initial) : current (initial.release()) {}

    ~CopyOnWrite()
    {
        delete current.load();
        retired.clear();
    }

    CopyOnWrite (const CopyOnWrite&) = delete;
    CopyOnWrite& operator= (const CopyOnWrite&) = delete;

    /** While it exists, every version that get() returned stays valid. get() returns the newest
        version, or nullptr when there is none; call it again to see later changes. */
    class Reader
    {
    public:
        explicit Reader (const CopyOnWrite& source) noexcept : owner (source) { owner.readers.fetch_add (1); }
        ~Reader() { owner.readers.fetch_sub (1); }

        Reader (const Reader&) = delete;
        Reader& operator= (const Reader&) = delete;

        const Value* get() const noexcept { return owner.current.load(); }

    private:
        const CopyOnWrite& owner;
    };

    /** Edits a copy of the newest version (a default-built one when there is none) and publishes
        it. Allocates; never on the audio thread. */
    template <typename Change>
    void modify (Change&& change)
    {
        const std::scoped_lock lock (writeLock);

        const auto* newest = current.load();
        auto next = newest != nullptr ? std::make_unique<Value> (*newest) : std::make_unique<Value>();
        change (*next);

        publish (std::move (next));
    }

    /** Publishes the given version, or none. */
    void replace (std::unique_ptr<Value> next)
    {
        const std::scoped_lock lock (writeLock);
        publish (std::move (next));
    }

private:
    // Called with the write lock held.
    void publish (std::unique_ptr<Value> next)
    {
        if (const auto* old = current.exchange (next.release()))
            retired.emplace_back (old);

        // A reader that starts after the exchange sees only the new version (both are sequentially
        // consistent), so once no reader is running every retired version is unreachable.
        if (readers.load() == 0)
            retired.clear();
    }

    std::atomic<Value*> current{ nullptr };
    mutable std::atomic<int> readers{ 0 };
    std::mutex writeLock;
    std::vector<std::unique_ptr<const Value>> retired;
};
} // namespace BV
