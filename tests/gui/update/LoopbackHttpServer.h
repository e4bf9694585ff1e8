#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <csignal>

namespace BV::Test
{
/** A one-connection-at-a-time HTTP server on 127.0.0.1 for the update check's tests. It records
    each request and answers as told: a complete reply, nothing at all (a stall), a reply that
    never ends, or raw bytes that are not HTTP. Everything it does is bounded in time and size,
    and it stops with its destructor. */
class LoopbackHttpServer : private juce::Thread
{
public:
    enum class Mode
    {
        reply,   // a 200 reply with the body
        stall,   // reads the request, then sends nothing until stopped
        endless, // a 200 reply without length whose body repeats until the client leaves
        raw,     // the body as it is, without a status line or headers
    };

    explicit LoopbackHttpServer (Mode m = Mode::reply, juce::String replyBody = {})
        : juce::Thread ("Loopback HTTP"), mode (m), body (std::move (replyBody))
    {
        // A client that leaves mid-reply must end a write, not the test process.
        std::signal (SIGPIPE, SIG_IGN);

        if (listener.createListener (0, "127.0.0.1"))
            startThread();
    }

    ~LoopbackHttpServer() override
    {
        signalThreadShouldExit();
        listener.close();
        stopThread (5000);
    }

    int getPort() const { return listener.getBoundPort(); }
    juce::String getAddress() const { return "http://127.0.0.1:" + juce::String (getPort()) + "/"; }

    int getRequestCount() const { return requests.load(); }

    /** The text of the last request, up to the blank line after its headers. */
    juce::String getLastRequest() const
    {
        const juce::ScopedLock sl (lock);
        return lastRequest;
    }

    /** True once the client of an endless reply has gone away. */
    bool clientLeft() const { return leftEarly.load(); }

    /** An address on which nothing listens: connecting there is refused at once. */
    static juce::String refusingAddress()
    {
        juce::StreamingSocket probe;
        probe.createListener (0, "127.0.0.1");
        const auto port = probe.getBoundPort();
        probe.close();
        return "http://127.0.0.1:" + juce::String (port) + "/";
    }

private:
    void run() override
    {
        while (!threadShouldExit())
        {
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());

            if (client == nullptr)
                return;

            serve (*client);
        }
    }

    void serve (juce::StreamingSocket& client)
    {
        juce::String request;
        char buffer[1024];
        const auto end = juce::Time::getMillisecondCounter() + 5000;

        while (!request.contains ("\r\n\r\n") && juce::Time::getMillisecondCounter() < end && !threadShouldExit())
        {
            if (client.waitUntilReady (true, 100) != 1)
                continue;

            const auto got = client.read (buffer, (int) sizeof (buffer), false);

            if (got <= 0)
                break;

            request += juce::String::fromUTF8 (buffer, got);
        }

        {
            const juce::ScopedLock sl (lock);
            lastRequest = request.upToFirstOccurrenceOf ("\r\n\r\n", false, false);
        }
        ++requests;

        switch (mode)
        {
            case Mode::reply:
            {
                const auto bytes = body.toUTF8();
                send (client, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                  + juce::String ((int) bytes.sizeInBytes() - 1) + "\r\nConnection: close\r\n\r\n");
                send (client, body);
                break;
            }

            case Mode::stall:
                // Holds the connection open, sending nothing, for at most 30 s.
                for (int i = 0; i < 300 && !threadShouldExit(); ++i)
                    wait (100);
                break;

            case Mode::endless:
            {
                send (client, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
                const auto chunk = body.isEmpty() ? juce::String::repeatedString ("[", 4096) : body;
                const auto stop = juce::Time::getMillisecondCounter() + 30000;

                // At most 1 GiB or 30 s, whichever comes first.
                for (int i = 0; i < 262144 && !threadShouldExit() && juce::Time::getMillisecondCounter() < stop; ++i)
                {
                    if (!send (client, chunk))
                    {
                        leftEarly = true;
                        break;
                    }
                }
                break;
            }

            case Mode::raw:
                send (client, body);
                break;
        }

        client.close();
    }

    static bool send (juce::StreamingSocket& client, const juce::String& text)
    {
        const auto utf8 = text.toUTF8();
        const auto size = (int) utf8.sizeInBytes() - 1;
        return client.write (utf8.getAddress(), size) == size;
    }

    const Mode mode;
    const juce::String body;
    juce::StreamingSocket listener;
    juce::CriticalSection lock;
    juce::String lastRequest;
    std::atomic<int> requests{ 0 };
    std::atomic<bool> leftEarly{ false };
};
} // namespace BV::Test
