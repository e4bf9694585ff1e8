#pragma once

#include <juce_events/juce_events.h>

#include <functional>

#if JUCE_LINUX
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <sys/ioctl.h>
#include <sys/socket.h>
#endif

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

#if JUCE_LINUX
/** How many messages wait in a JUCE message queue on Linux, read from the queue's wake-up socket
    (the read end `fd` of an unnamed socket pair, to which each posted message writes one byte
    while fewer than 128 are unread), without taking any: exact below 128, where it stops. -1
    when `fd` is not such a socket. */
inline int messagesWaitingOn (int fd)
{
    int domain = 0;
    socklen_t length = sizeof (domain);
    if (getsockopt (fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) != 0 || domain != AF_UNIX)
        return -1;

    // A connection to a named socket (the display's) has a peer address; a socket pair has none.
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof (peer);
    if (getpeername (fd, reinterpret_cast<sockaddr*> (&peer), &peerLength) != 0 || peerLength > sizeof (sa_family_t))
        return -1;

    int unread = 0;
    return ioctl (fd, FIONREAD, &unread) == 0 ? unread : -1;
}

/** The messages waiting in this program's own JUCE queue (see messagesWaitingOn); -1 if it has
    none. */
inline int queuedMessageCount()
{
    for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        if (const auto waiting = messagesWaitingOn (fd); waiting >= 0)
            return waiting;

    return -1;
}
#endif
} // namespace BV::Test
