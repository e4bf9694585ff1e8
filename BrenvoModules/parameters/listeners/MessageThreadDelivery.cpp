#include "parameters/listeners/MessageThreadDelivery.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>

namespace BV
{
namespace
{
/** What the list of arrivals holds once its lifetime of JUCE has ended: an address that no
    delivery has, never read through. */
MessageThreadDelivery* closedList() noexcept
{
    static char mark = 0;
    return reinterpret_cast<MessageThreadDelivery*> (&mark);
}

double steadyMilliseconds() { return juce::Time::getMillisecondCounterHiRes(); }

/** Deliveries that wait, as a list that any thread adds to without a lock and the message thread
    takes whole; once closed it takes no more. */
class WaitingList
{
public:
    /** Any thread: adds `delivery`, unless the list is closed; returns whether it did. */
    bool push (MessageThreadDelivery& delivery, MessageThreadDelivery*& next) noexcept
    {
        auto* head = list.load();
        do
        {
            if (head == closedList())
                return false;
            next = head;
        } while (!list.compare_exchange_weak (head, &delivery));
        return true;
    }

    /** Takes what waits, newest first; closing takes it for good. */
    MessageThreadDelivery* take() noexcept
    {
        auto* head = list.load();
        do
        {
            if (head == nullptr || head == closedList())
                return nullptr;
        } while (!list.compare_exchange_weak (head, nullptr));
        return head;
    }

    MessageThreadDelivery* close() noexcept
    {
        auto* taken = list.exchange (closedList());
        return taken == closedList() ? nullptr : taken;
    }

private:
    std::atomic<MessageThreadDelivery*> list{ nullptr };
};
} // namespace

/** The flusher of one lifetime of JUCE. A delivery arranged on the message thread waits for the
    flush message, which delivers everything arranged there once the current message has run. One
    arranged on another thread waits for the timer, which runs while any delivery of the lifetime
    exists and paces its flushes (see the class's comment in the header).

    The lifetime and every delivery made in it hold the flusher, so nothing a delivery touches goes
    while a thread is inside it: a timer callback may still be running on the message thread when
    the last delivery goes on another (a host may build and drop an editor on its own thread before
    it lends the plug-in its loop). Closed when JUCE shuts down: its timer stopped and its message
    detached, whether JUCE's timer thread and queue still exist or are already gone, and its
    waiting deliveries let go without running; from then on it arranges nothing. */
class MessageThreadDelivery::Flusher final : public juce::ReferenceCountedObject, private juce::Timer
{
public:
    Flusher() : message (new FlushMessage (*this))
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            messageThread.store (std::this_thread::get_id());
    }

    ~Flusher() override { jassert (closed.load()); }

    /** A delivery was made (the first one starts the timer) or is gone (the last one stops it). */
    void deliveryMade()
    {
        const std::scoped_lock lock (countLock);
        if (++deliveries == 1 && !closed.load())
            startTimer (flushIntervalMs);
    }

    void deliveryGone()
    {
        const std::scoped_lock lock (countLock);
        if (--deliveries == 0 && !closed.load())
            stopTimer();
    }

    /** Any thread: `delivery`, which is not waiting yet, waits from now on, unless this lifetime
        of JUCE has ended. */
    void add (MessageThreadDelivery& delivery) noexcept
    {
        const auto here = onMessageThread();

        // The list's own reference, let go of by the flush; the caller holds one meanwhile.
        delivery.incReferenceCount();
        waitingCount.fetch_add (1);

        if (!(here ? prompt : paced).push (delivery, delivery.nextWaiting))
        {
            waitingCount.fetch_sub (1);
            delivery.decReferenceCountWithoutDeleting();
            return;
        }

        if (here)
            postFlush();
    }

    bool onMessageThread() const noexcept
    {
        // The audio thread is never the one last seen, so it never reaches JUCE's lock.
        return std::this_thread::get_id() == messageThread.load() && juce::MessageManager::existsAndIsCurrentThread();
    }

    /** JUCE shuts down: see the class's comment. */
    void close()
    {
        {
            const std::scoped_lock lock (countLock);
            closed.store (true);
            stopTimer();
        }

        message->flusher.store (nullptr);
        letGo (prompt.close());
        letGo (paced.close());
        letGo (std::exchange (carriedHead, nullptr));
        carriedTail = nullptr;
        messageThread.store ({});
    }

    int waiting() const noexcept { return waitingCount.load(); }

    /** Message thread. */
    void setClock (Clock newClock) { clock = newClock ? std::move (newClock) : Clock (steadyMilliseconds); }

private:
    /** Made once: posting it again allocates nothing of its own. Detached when its flusher closes,
        as JUCE's queue may keep it longer. */
    struct FlushMessage final : juce::MessageManager::MessageBase
    {
        explicit FlushMessage (Flusher& f) : flusher (&f) {}

        void messageCallback() override
        {
            if (auto* f = flusher.load())
                f->flushPrompt();
        }

        std::atomic<Flusher*> flusher;
    };

    /** Message thread: what was arranged on the message thread, all of it. */
    void flushPrompt()
    {
        if (closed.load())
            return;

        // Reached from inside a flush (a target that runs the loop): once that flush is over.
        if (flushing)
        {
            flushPosted.store (false);
            postFlush();
            return;
        }

        const juce::ScopedValueSetter<bool> guard (flushing, true);
        noteMessageThread();
        flushPosted.store (false);

        for (auto* delivery = inOrder (prompt.take()); delivery != nullptr;)
            deliverAndLetGo (std::exchange (delivery, delivery->nextWaiting));
    }

    /** Message thread: what was arranged elsewhere, unless the rest after the last such flush is
        still running, when the timer is set to its end. */
    void timerCallback() override
    {
        if (closed.load() || flushing)
            return;

        const auto start = clock();

        if (start < restUntil)
        {
            rearm (restUntil - start);
            return;
        }

        const juce::ScopedValueSetter<bool> guard (flushing, true);
        noteMessageThread();

        // What earlier flushes left goes first; what is arranged from now on waits for the next.
        if (auto* taken = paced.take())
        {
            auto* oldest = inOrder (taken);
            (carriedTail != nullptr ? carriedTail->nextWaiting : carriedHead) = oldest;
            carriedTail = taken;
        }

        if (carriedHead == nullptr)
        {
            // Nothing waits: the next change waits one interval at most.
            if (getTimerInterval() != flushIntervalMs)
                rearm (flushIntervalMs);
            return;
        }

        auto now = start;
        for (int delivered = 0; carriedHead != nullptr && (delivered == 0 || now - start < flushBudgetMs); ++delivered)
        {
            auto* delivery = std::exchange (carriedHead, carriedHead->nextWaiting);
            if (carriedHead == nullptr)
                carriedTail = nullptr;

            deliverAndLetGo (delivery);
            now = clock();
        }

        const auto rest = restFactor * (now - start);
        restUntil = now + rest;
        rearm (std::max (rest, (double) flushIntervalMs));
    }

    void noteMessageThread() { messageThread.store (std::this_thread::get_id()); }

    void deliverAndLetGo (MessageThreadDelivery* delivery)
    {
        delivery->nextWaiting = nullptr;
        waitingCount.fetch_sub (1);
        delivery->deliver();
        delivery->decReferenceCount();
    }

    /** Turns a list taken newest first round, so that the one it returns is the oldest and the one
        it was given the newest. */
    static MessageThreadDelivery* inOrder (MessageThreadDelivery* newestFirst) noexcept
    {
        MessageThreadDelivery* ordered = nullptr;
        while (newestFirst != nullptr)
        {
            auto* next = newestFirst->nextWaiting;
            newestFirst->nextWaiting = ordered;
            ordered = newestFirst;
            newestFirst = next;
        }
        return ordered;
    }

    void letGo (MessageThreadDelivery* list)
    {
        while (list != nullptr)
        {
            auto* delivery = std::exchange (list, list->nextWaiting);
            delivery->nextWaiting = nullptr;
            waitingCount.fetch_sub (1);
            delivery->decReferenceCount();
        }
    }

    /** Starts the timer anew for `ms`, while deliveries exist. */
    void rearm (double ms)
    {
        const std::scoped_lock lock (countLock);
        if (deliveries > 0 && !closed.load())
            startTimer (std::max (1, (int) std::ceil (ms)));
    }

    /** On the message thread, so JUCE's allocation stays there. */
    void postFlush()
    {
        if (!flushPosted.exchange (true) && !message->post())
            flushPosted.store (false);
    }

    std::mutex countLock;
    int deliveries = 0;
    std::atomic<bool> closed{ false };

    const juce::ReferenceCountedObjectPtr<FlushMessage> message;
    WaitingList prompt, paced;
    std::atomic<int> waitingCount{ 0 };
    std::atomic<bool> flushPosted{ false };
    // The thread last seen to be JUCE's message thread: the one that made the flusher, when it
    // was, then the one that ran the last flush. Only that one asks JUCE whether it still is.
    std::atomic<std::thread::id> messageThread{};

    // Message thread only: what paced flushes left, oldest first, and their pace.
    MessageThreadDelivery* carriedHead = nullptr;
    MessageThreadDelivery* carriedTail = nullptr;
    Clock clock{ steadyMilliseconds };
    double restUntil = 0.0;
    bool flushing = false;
};

/** The present lifetime of JUCE, as far as deliveries go: made with the first delivery after JUCE
    has started, and deleted, closing its flusher, when JUCE shuts down. */
class MessageThreadDelivery::Lifetime final : private juce::DeletedAtShutdown
{
public:
    Lifetime() = default;

    ~Lifetime() override
    {
        clearSingletonInstance();
        flusher->close();
    }

    const FlusherPtr flusher{ new Flusher() };

    JUCE_DECLARE_SINGLETON (Lifetime, false)
};

JUCE_IMPLEMENT_SINGLETON (MessageThreadDelivery::Lifetime)

MessageThreadDelivery::Ptr MessageThreadDelivery::make (Target target)
{
    return new MessageThreadDelivery (std::move (target), Lifetime::getInstance()->flusher);
}

MessageThreadDelivery::MessageThreadDelivery (Target t, FlusherPtr f) : target (std::move (t)), flusher (std::move (f))
{
    flusher->deliveryMade();
}

MessageThreadDelivery::~MessageThreadDelivery() { flusher->deliveryGone(); }

void MessageThreadDelivery::notify (float value) noexcept
{
    latest.store (value);

    if (!waiting.exchange (true))
        flusher->add (*this);
}

bool MessageThreadDelivery::onMessageThread() const noexcept { return flusher->onMessageThread(); }

void MessageThreadDelivery::deliver()
{
    // Cleared first: a change from now on arranges the next delivery, and one made before is
    // in the value read next.
    waiting.store (false);
    const auto value = latest.load();

    if (target)
        target (value);
}

int MessageThreadDelivery::waitingInProcess() noexcept
{
    const auto* lifetime = Lifetime::getInstanceWithoutCreating();
    return lifetime != nullptr ? lifetime->flusher->waiting() : 0;
}

void MessageThreadDelivery::setClock (Clock clock) { Lifetime::getInstance()->flusher->setClock (std::move (clock)); }
} // namespace BV
