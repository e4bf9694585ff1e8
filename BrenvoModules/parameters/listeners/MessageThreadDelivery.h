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
    timer makes on the message thread every flushIntervalMs. So however fast a thread changes
    what is listened to, the message thread gets at most one round of deliveries per interval,
    and a message loop that runs until its queue is empty gets there. On the message thread,
    notify posts the process's one flush message, made in advance, so that the delivery follows
    once the current message has run.

    Make deliveries, and let go of them, off the audio thread (a waiting delivery keeps itself
    until it has run). The target decides whether its owner is still there: it is called on the
    message thread, with no lock held, and may itself let go of deliveries, its own included. */
class MessageThreadDelivery final : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MessageThreadDelivery>;
    using Target = std::function<void (float latestValue)>;

    /** How long a change off the message thread waits at most for the next flush, in ms. */
    static constexpr int flushIntervalMs = 15;

    static Ptr make (Target target);
    ~MessageThreadDelivery() override;

    MessageThreadDelivery (const MessageThreadDelivery&) = delete;
    MessageThreadDelivery& operator= (const MessageThreadDelivery&) = delete;

    /** Any thread. Stores the value and, unless a delivery is already waiting, arranges one. */
    void notify (float value) noexcept;

    /** Any thread. Stores the value that a waiting delivery brings, without arranging one: for a
        change that its owner has handled at once on the message thread. */
    void store (float value) noexcept { latest.store (value); }

    /** Any thread: whether this is the thread on which deliveries run. No lock: it compares with
        the thread of the last flush, so for a moment after a host has made another thread the
        message thread, that one's changes still take the way of the others. */
    static bool isMessageThread() noexcept;

    /** How many deliveries of the whole process are waiting. */
    static int waitingInProcess() noexcept;

private:
    class Flusher;

    MessageThreadDelivery (Target, Flusher&);

    /** Message thread, from the flusher. */
    void deliver();

    const Target target;
    Flusher& flusher;
    std::atomic<float> latest{ 0.0f };
    std::atomic<bool> waiting{ false };
    // The next waiting delivery, while this one waits: written by the thread that arranges the
    // delivery before it publishes it, read by the flusher after it has taken the list.
    MessageThreadDelivery* nextWaiting = nullptr;
};
} // namespace BV
