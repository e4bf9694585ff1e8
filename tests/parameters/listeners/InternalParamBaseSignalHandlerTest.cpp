#include "parameters/listeners/InternalParamBaseSignalHandler.h"
#include "parameters/internal/ButtonParameter.h"
#include "parameters/listeners/InternalParamBaseSignalHandlerAsync.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
std::shared_ptr<BV::ButtonParameter> makeHints()
{
    return std::make_shared<BV::ButtonParameter> ("HINTS", "Hints", true, nullptr, "ON", "OFF");
}

class Editor : public juce::Component, public BV::InternalParamBaseSignalHandlerAsync<Editor>
{
public:
    Editor (std::shared_ptr<BV::ButtonParameter> hints, std::vector<std::thread::id>& sink)
    {
        registerToSignal (hints, [&sink] { sink.push_back (std::this_thread::get_id()); });
    }
};
} // namespace

TEST (InternalParamBaseSignalHandler, CallsBackInsideSetValueAndDisconnectsWhenDestroyed)
{
    auto hints = makeHints();
    int calls = 0;
    {
        BV::InternalParamBaseSignalHandler handler;
        handler.registerToSignal (hints, [&calls] { ++calls; });
        EXPECT_EQ (hints.use_count(), 2); // the handler keeps the parameter alive

        hints->setValue (false);
        EXPECT_EQ (calls, 1);
    }

    EXPECT_EQ (hints.use_count(), 1);
    EXPECT_TRUE (hints->changed.isEmpty());
    hints->setValue (true);
    EXPECT_EQ (calls, 1);
}

TEST (InternalParamBaseSignalHandler, ARepeatedRegistrationIsUndoneToo)
{
    auto hints = makeHints();
    int calls = 0;
    {
        BV::InternalParamBaseSignalHandler handler;
        handler.registerToSignal (hints, [&calls] { ++calls; });
        handler.registerToSignal (hints, [&calls] { calls += 10; });
        hints->setValue (false);
        EXPECT_EQ (calls, 11);
    }

    hints->setValue (true);
    EXPECT_EQ (calls, 11);
    EXPECT_TRUE (hints->changed.isEmpty());
}

TEST (InternalParamBaseSignalHandlerAsync, PostsEachChangeToTheMessageThread)
{
    auto hints = makeHints();
    std::vector<std::thread::id> calls;
    Editor editor (hints, calls);

    std::thread host ([&] { hints->setValue (false); });
    host.join();
    hints->setValue (true);
    EXPECT_TRUE (calls.empty());

    BV::Test::pumpMessages();
    const auto messageThread = std::this_thread::get_id();
    EXPECT_EQ (calls, (std::vector<std::thread::id>{ messageThread, messageThread }));
}

TEST (InternalParamBaseSignalHandlerAsync, AComponentDestroyedBeforeDeliveryReceivesNothing)
{
    auto hints = makeHints();
    std::vector<std::thread::id> calls;
    {
        Editor editor (hints, calls);
        hints->setValue (false);
    }

    BV::Test::pumpMessages();
    EXPECT_TRUE (calls.empty());
    EXPECT_TRUE (hints->changed.isEmpty());
}
