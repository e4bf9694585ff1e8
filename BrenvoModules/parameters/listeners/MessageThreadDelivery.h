#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace BV
{
/** One registration's way to the message thread: however often it is notified, at most one
    delivery is waiting at any time, and that delivery hands the target the latest value
    notified, on the message thread.

    notify may run on any thread, the audio thread included. Off the message thread it takes no
    lock, allocates nothing, frees nothing, makes no system call and leaves JUCE's queue alone
    (JUCE's own posting does all of these in JUCE 7: its queue's storage is freed whenever the
    queue empties and allocated again by the next post): the delivery waits for the flush that a
    timer makes on the message thread. On the message thread, notify posts a flush message made in
    advance, which delivers everything arranged on the message thread once the current message has
    run.

    The timer's flushes are paced so that they never take the whole message thread, however fast
    other threads make changes and however long a target takes: a flush stops delivering once it
    has run for flushBudgetMs (it always delivers one), and the next one waits at least restFactor
    times as long as the last one took, and at least flushIntervalMs. What a flush leaves waits,
    in its order, for the next. A delivery already waiting for the timer when the message thread
    notifies it again stays where it is, with the newer value.

    Every lifetime of JUCE (a plug-in's copy of JUCE shuts down when its last instance goes, and
    starts again for the next, while the host keeps the module loaded) has a flusher of its own,
    made when the first delivery of that lifetime is made and closed when JUCE shuts down: a
    delivery made later belongs to the new lifetime, and what was still waiting at the shutdown is
    let go without running.

    Make deliveries, and let go of them, off the audio thread (a waiting delivery keeps itself
    until it has run). The target decides whether its owner is still there: it is called on the
    message thread, with no lock held, and may itself let go of deliveries, its own included. */
class MessageThreadDelivery final : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MessageThreadDelivery>;
    using Target = std::function<void (float latestValue)>;
    /** Milliseconds on a steady clock. */
    using Clock = std::function<double()>;

    /** How long a change off the message thread waits at least for the next flush, in ms. */
    static constexpr int flushIntervalMs = 15;
    /** How long a flush delivers before it gives the message thread back, in ms. */
    static constexpr int flushBudgetMs = 5;
    /** The rest after a flush, in multiples of the time it took: flushes take at most a quarter
        of the message thread. */
    static constexpr int restFactor = 3;

    static Ptr make (Target target);
    ~MessageThreadDelivery() override;

    MessageThreadDelivery (const MessageThreadDelivery&) = delete;
    MessageThreadDelivery& operator= (const MessageThreadDelivery&) = delete;

    /** Any thread. Stores the value and, unless a delivery is already waiting, arranges one. */
    void notify (float value) noexcept;

    /** Any thread. Stores the value that a waiting delivery brings, without arranging one: for a
        change that its owner has handled at once on the message thread. */
    void store (float value) noexcept { latest.store (value); }

    /** Any thread: whether this is the thread that JUCE takes for the message thread now, and on
        which this delivery runs. Without a lock on any thread but the one last seen to be the
        message thread (the audio thread never is): that one asks JUCE, any other is taken for
        another thread. So for a moment after a host has made another thread the message thread
        (until the next flush), changes on the new one take the way of the others. */
    bool onMessageThread() const noexcept;

    /** How many deliveries of this lifetime of JUCE are waiting. */
    static int waitingInProcess() noexcept;

    /** Message thread: replaces the clock that paces the flushes of this lifetime of JUCE (for
        tests); an empty one restores the steady clock. */
    static void setClock (Clock clock);

private:
    class Flusher;
    class Lifetime;
    using FlusherPtr = juce::ReferenceCountedObjectPtr<Flusher>;

    MessageThreadDelivery (Target, FlusherPtr);

    /** Message thread, from the flusher. */
    void deliver();

    const Target target;
    const FlusherPtr flusher;
    std::atomic<float> latest{ 0.0f };
    std::atomic<bool> waiting{ false };
    // The next waiting delivery, while this one waits: written by the thread that arranges the
    // delivery before it publishes it, then by the flusher once it has taken the list.
    MessageThreadDelivery* nextWaiting = nullptr;
};
} // namespace BV
