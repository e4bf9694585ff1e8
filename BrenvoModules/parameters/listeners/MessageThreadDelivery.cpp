#include "parameters/listeners/MessageThreadDelivery.h"

#include <mutex>
#include <thread>
#include <utility>

namespace BV
{
/** The process's one flusher: the list of waiting deliveries, the flush message and the timer
    that flushes for changes made off the message thread, which runs while any delivery exists.
    Made on first use and never destroyed, so that nothing a delivery touches can go while a
    thread is inside it: a timer callback may still be running on the message thread when the
    last delivery goes on another (a host may build and drop an editor on its own thread before
    it lends the plug-in its loop). It holds a few bytes and, while no delivery exists, no timer. */
class MessageThreadDelivery::Flusher final : private juce::Timer
{
public:
    static Flusher& get()
    {
        static Flusher* const instance = new Flusher();
        return *instance;
    }

    /** A delivery was made (the first one starts the timer) or is gone (the last one stops it). */
    void deliveryMade()
    {
        const std::scoped_lock lock (countLock);
        if (++deliveries == 1)
            startTimer (flushIntervalMs);
    }

    void deliveryGone()
    {
        const std::scoped_lock lock (countLock);
        if (--deliveries == 0)
            stopTimer();
    }

    /** Any thread: `delivery`, which is not waiting yet, waits from now on. */
    void add (MessageThreadDelivery& delivery) noexcept
    {
        // The list's own reference, let go of by the flush; the caller holds one meanwhile.
        delivery.incReferenceCount();
        waitingCount.fetch_add (1);

        auto* head = waitingList.load();
        do
            delivery.nextWaiting = head;
        while (!waitingList.compare_exchange_weak (head, &delivery));

        if (isMessageThread())
            postFlush();
    }

    bool isMessageThread() const noexcept { return std::this_thread::get_id() == messageThread.load(); }

    void flush()
    {
        messageThread.store (std::this_thread::get_id());
        flushPosted.store (false);

        // Taken whole, so that a delivery arranged meanwhile waits for the next flush.
        auto* taken = waitingList.exchange (nullptr);

        if (taken == nullptr)
            return;

        // In the order in which they were arranged.
        MessageThreadDelivery* ordered = nullptr;
        while (taken != nullptr)
        {
            auto* next = taken->nextWaiting;
            taken->nextWaiting = ordered;
            ordered = taken;
            taken = next;
        }

        while (ordered != nullptr)
        {
            auto* delivery = std::exchange (ordered, ordered->nextWaiting);
            delivery->nextWaiting = nullptr;
            waitingCount.fetch_sub (1);
            delivery->deliver();
            delivery->decReferenceCount();
        }
    }

    static int waiting() noexcept { return waitingCount.load(); }

private:
    /** Made once: posting it again allocates nothing of its own. */
    struct FlushMessage final : juce::MessageManager::MessageBase
    {
        explicit FlushMessage (Flusher& f) : flusher (f) {}
        void messageCallback() override { flusher.flush(); }
        Flusher& flusher;
    };

    Flusher() : message (new FlushMessage (*this)) { messageThread.store (std::this_thread::get_id()); }

    /** On the message thread, so JUCE's allocation stays there. */
    void postFlush()
    {
        if (!flushPosted.exchange (true) && !message->post())
            flushPosted.store (false);
    }

    void timerCallback() override { flush(); }

    static inline std::atomic<int> waitingCount{ 0 };

    std::mutex countLock;
    int deliveries = 0;

    const juce::ReferenceCountedObjectPtr<FlushMessage> message;
    std::atomic<MessageThreadDelivery*> waitingList{ nullptr };
    std::atomic<bool> flushPosted{ false };
    // The thread that last flushed, that is the message thread (a host may change which thread
    // that is: until the next flush, changes on the new one wait for the timer).
    std::atomic<std::thread::id> messageThread;
};

MessageThreadDelivery::Ptr MessageThreadDelivery::make (Target target)
{
    return new MessageThreadDelivery (std::move (target), Flusher::get());
}

MessageThreadDelivery::MessageThreadDelivery (Target t, Flusher& f) : target (std::move (t)), flusher (f)
{
    flusher.deliveryMade();
}

MessageThreadDelivery::~MessageThreadDelivery() { flusher.deliveryGone(); }

void MessageThreadDelivery::notify (float value) noexcept
{
    latest.store (value);

    if (!waiting.exchange (true))
        flusher.add (*this);
}

void MessageThreadDelivery::deliver()
{
    // Cleared first: a change from now on arranges the next delivery, and one made before is
    // in the value read next.
    waiting.store (false);
    const auto value = latest.load();

    if (target)
        target (value);
}

int MessageThreadDelivery::waitingInProcess() noexcept { return Flusher::waiting(); }

bool MessageThreadDelivery::isMessageThread() noexcept { return Flusher::get().isMessageThread(); }
} // namespace BV
