// The bundle's editor opened the way a VST3 host on Linux opens it, through the plug-in's own
// interfaces: the view is made and given its frame on the host's thread, the host takes its time
// building its window, and only then attaches the view to it. Until the host attaches, the plug-in
// runs its timers and messages on a thread of its own; from then on, on the host's run loop.

#include "host/HostedPlugin.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using namespace Steinberg;

/** The plug-in's module as a host keeps it: loaded once, and left loaded for the process. */
IPluginFactory* pluginFactory()
{
    struct Module
    {
        juce::DynamicLibrary library;
        IPluginFactory* factory = nullptr;
    };

    static Module* const module = []
    {
        auto* m = new Module;
        const auto binary =
            juce::File (TOLVANE_VST3_BUNDLE).getChildFile ("Contents/x86_64-linux/Tolvane.so").getFullPathName();

        if (!m->library.open (binary))
            return m;

        using Entry = bool (*) (void*);
        using GetFactory = IPluginFactory* (*) ();
        const auto entry = reinterpret_cast<Entry> (m->library.getFunction ("ModuleEntry"));
        const auto getFactory = reinterpret_cast<GetFactory> (m->library.getFunction ("GetPluginFactory"));

        if (entry != nullptr && getFactory != nullptr && entry (m->library.getNativeHandle()))
            m->factory = getFactory();

        return m;
    }();
    return module->factory;
}

template <typename Interface>
IPtr<Interface> createFromFactory (IPluginFactory& factory, const TUID cid)
{
    Interface* object = nullptr;
    if (factory.createInstance (cid, Interface::iid, reinterpret_cast<void**> (&object)) != kResultOk)
        return {};

    return owned (object);
}

/** The processor and its controller, made, initialised and connected to each other. */
struct Instance
{
    IPtr<Vst::IComponent> component;
    IPtr<Vst::IEditController> controller;
    FUnknownPtr<Vst::IConnectionPoint> componentPoint, controllerPoint;

    explicit Instance (IPluginFactory& factory)
    {
        for (int32 i = 0; i < factory.countClasses() && component == nullptr; ++i)
        {
            PClassInfo info;
            if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                component = createFromFactory<Vst::IComponent> (factory, info.cid);
        }

        if (component == nullptr || component->initialize (nullptr) != kResultOk)
            return;

        TUID controllerId;
        if (component->getControllerClassId (controllerId) != kResultOk)
            return;

        controller = createFromFactory<Vst::IEditController> (factory, controllerId);
        if (controller == nullptr || controller->initialize (nullptr) != kResultOk)
            return;

        componentPoint = FUnknownPtr<Vst::IConnectionPoint> (component);
        controllerPoint = FUnknownPtr<Vst::IConnectionPoint> (controller);
        if (componentPoint && controllerPoint)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
    }

    ~Instance()
    {
        if (componentPoint && controllerPoint)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }

        if (controller != nullptr)
            controller->terminate();
        if (component != nullptr)
            component->terminate();
    }
};

/** The host's side of the view: the frame that takes the view's resize requests, and the run
    loop of the host's thread, which it lends to the view. Records every resize request, from
    which thread it came and whether the view had been attached; answers each as a host does, by
    taking the size and telling the view. */
// The SDK's interfaces have no virtual destructors: objects are released, never deleted through them.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")
class HostFrame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    struct Request
    {
        int width = 0, height = 0;
        bool beforeAttached = false, onHostThread = false;
    };

    HostFrame() = default;

    ~HostFrame()
    {
        const std::lock_guard lock (mutex);
        for (const auto& h : handlers)
            juce::LinuxEventLoop::unregisterFdCallback (h.fd);
    }

    /** Called by the host just before it attaches the view. */
    void attaching() { attachCalled = true; }

    std::vector<Request> getRequests() const
    {
        const std::lock_guard lock (mutex);
        return requests;
    }

    /** The size of the host's window: the last size a request gave it. Host thread only. */
    ViewRect getWindowSize() const { return windowSize; }

    juce::WaitableEvent requested;

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        if (view == nullptr || newSize == nullptr)
            return kInvalidArgument;

        {
            const std::lock_guard lock (mutex);
            requests.push_back (
                { newSize->getWidth(), newSize->getHeight(), !attachCalled, std::this_thread::get_id() == hostThread });
        }
        requested.signal();

        // Window state of the host's thread, as a toolkit keeps it: no lock.
        windowSize = *newSize;
        auto confirmed = *newSize;
        view->onSize (&confirmed);
        return kResultTrue;
    }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return kInvalidArgument;

        const std::lock_guard lock (mutex);
        handlers.push_back ({ handler, fd });
        juce::LinuxEventLoop::registerFdCallback (fd, [handler] (int descriptor) { handler->onFDIsSet (descriptor); });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        if (handler == nullptr)
            return kInvalidArgument;

        const std::lock_guard lock (mutex);
        for (auto it = handlers.begin(); it != handlers.end();)
        {
            if (it->handler == handler)
            {
                juce::LinuxEventLoop::unregisterFdCallback (it->fd);
                it = handlers.erase (it);
            }
            else
            {
                ++it;
            }
        }
        return kResultTrue;
    }

    // The plug-in's framework keeps its timers on its own message queue.
    tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override { return kNotImplemented; }
    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return kNotImplemented; }

    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            *object = static_cast<Linux::IRunLoop*> (this);
        else if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            *object = static_cast<IPlugFrame*> (this);
        else
        {
            *object = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }

    // Lives on the test's stack, longer than the view.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    struct Handler
    {
        Linux::IEventHandler* handler;
        Linux::FileDescriptor fd;
    };

    const std::thread::id hostThread = std::this_thread::get_id();
    std::atomic<bool> attachCalled{ false };
    mutable std::mutex mutex;
    std::vector<Request> requests;
    std::vector<Handler> handlers;
    ViewRect windowSize;
};
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

/** The settings a user left behind, with a stored width wider than the screen allows. Written
    where the plug-in reads them, before it loads: it reads them once per process, and CTest runs
    every case in a process of its own. */
void writeSettings (int width)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("Brenvo/Tolvane/settings.prefs");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<SETTINGS><PREFS><PARAM id=\"HINTS\" value=\"0\"/><PARAM id=\"PLG_W\" value=\""
                                       + juce::String (width)
                                       + "\"/><PARAM id=\"THEME\" value=\"0\"/></PREFS></SETTINGS>"));
}
} // namespace

// The stored width does not fit the screen, so the editor's first display check resizes it. That
// request must wait for the host's window: a host builds it on its own thread after asking for
// the view, and on a loaded machine that takes longer than the check's first interval.
TEST (HostedEditor, AHostThatAttachesLateGetsNoResizeBeforeAttachingAndThenOnlyOnItsOwnThread)
{
    constexpr int storedWidth = 2000;
    constexpr int firstCheckMs = 300;
    // The editor's design size.
    constexpr double designWidth = 1427.0, designHeight = 1013.0;
    writeSettings (storedWidth);

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    // The rules: the design's aspect, at most 0.88 of the usable height (at this display's
    // render scale of 1), at most the usable width.
    const auto maxHeight = juce::roundToInt (0.88 * display->userArea.getHeight());
    const auto expectedWidth = juce::roundToInt (maxHeight * designWidth / designHeight);
    ASSERT_GT (juce::roundToInt (storedWidth * designHeight / designWidth), maxHeight)
        << "this display holds the stored size";
    ASSERT_LE (expectedWidth, display->userArea.getWidth());

    auto* factory = pluginFactory();
    ASSERT_NE (factory, nullptr) << "the bundle's module does not load";
    Instance instance (*factory);
    ASSERT_NE (instance.controller, nullptr);

    HostFrame frame;
    juce::Component window;
    {
        // The host's thread asks for the view and gives it its frame.
        auto view = owned (instance.controller->createView (Vst::ViewType::kEditor));
        ASSERT_NE (view, nullptr);
        ASSERT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
        ASSERT_EQ (view->setFrame (&frame), kResultOk);
        ViewRect size;
        ASSERT_EQ (view->getSize (&size), kResultOk);
        ASSERT_EQ (size.getWidth(), storedWidth) << "the plug-in had read its settings before this case";
        ASSERT_EQ (size.getHeight(), juce::roundToInt (storedWidth * designHeight / designWidth));

        // It builds its window meanwhile and delivers none of its messages: several intervals of
        // the first display check pass before it attaches. A request ends the wait at once.
        EXPECT_FALSE (frame.requested.wait (5 * firstCheckMs)) << "a resize request reached the frame before attached";

        window.setSize (size.getWidth(), size.getHeight());
        window.addToDesktop (0);
        window.setVisible (true);
        frame.attaching();
        ASSERT_EQ (view->attached (window.getWindowHandle(), kPlatformTypeX11EmbedWindowID), kResultTrue);

        // Shown on the host's run loop, the display check brings the editor within the limits.
        const auto settled = [&]
        {
            const auto requests = frame.getRequests();
            return !requests.empty() && requests.back().width == expectedWidth && requests.back().height == maxHeight;
        };
        EXPECT_TRUE (BV::Test::pumpMessagesUntil (settled, 60000));

        for (const auto& r : frame.getRequests())
        {
            EXPECT_FALSE (r.beforeAttached) << "a request for " << r.width << " x " << r.height << " before attached";
            EXPECT_TRUE (r.onHostThread) << "a request for " << r.width << " x " << r.height << " from another thread";
        }

        ASSERT_EQ (view->getSize (&size), kResultOk);
        EXPECT_EQ (size.getWidth(), expectedWidth);
        EXPECT_EQ (size.getHeight(), maxHeight);
        EXPECT_EQ (frame.getWindowSize().getWidth(), expectedWidth);
        EXPECT_EQ (frame.getWindowSize().getHeight(), maxHeight);

        EXPECT_EQ (view->removed(), kResultOk);
        view->setFrame (nullptr);
    }
    window.removeFromDesktop();
    BV::Test::pumpMessages();
}

#endif
