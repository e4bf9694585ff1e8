#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// JUCE's own message-loop step on Linux and Windows; the modal-loop helpers that wrap it are
// compiled out of a plug-in build, so the tests drive the queue through this.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace BV::Test
{
/** Delivers every message that is already queued, and those that these post in turn. */
inline void pumpMessages (int maxMessages = 100000)
{
    for (int i = 0; i < maxMessages; ++i)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            break;
}

/** Delivers messages until the condition holds or the time is up; returns the condition. */
inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}
} // namespace BV::Test
