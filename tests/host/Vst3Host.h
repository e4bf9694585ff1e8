#pragma once

// A host's side of the VST3 interfaces, for the cases that speak to the bundle through them
// rather than through JUCE's hosting: the module, an instance, the frame and run loop that a
// Linux host lends to the view, and the audio processing that a host drives, with the parameter
// changes that its automation gives each block.

#include "support/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#if JUCE_LINUX

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace BV::Test::Vst3
{
using namespace Steinberg;

/** The plug-in's module as a host keeps it: loaded once, and left loaded for the process. */
inline IPluginFactory* pluginFactory()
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
inline IPtr<Interface> createFromFactory (IPluginFactory& factory, const TUID cid)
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

/** The run loop of the host's thread, as a Linux host lends it to its plug-ins' views: each view
    may have one of its own, or several share one, as a host's editors share its one loop. Watches
    the descriptors that a plug-in registers through the test's own message loop, so that pumping
    that loop runs the plug-in's handlers on this thread. */
// The SDK's interfaces have no virtual destructors: objects are released, never deleted through them.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")
class HostRunLoop final : public Linux::IRunLoop
{
public:
    HostRunLoop() = default;

    ~HostRunLoop()
    {
        const std::lock_guard lock (mutex);
        for (const auto& h : handlers)
            juce::LinuxEventLoop::unregisterFdCallback (h.fd);
    }

    HostRunLoop (const HostRunLoop&) = delete;
    HostRunLoop& operator= (const HostRunLoop&) = delete;

    /** The descriptors that plug-ins have asked this run loop to watch, and not taken back. */
    std::vector<Linux::FileDescriptor> getDescriptors() const
    {
        const std::lock_guard lock (mutex);
        std::vector<Linux::FileDescriptor> descriptors;
        for (const auto& h : handlers)
            descriptors.push_back (h.fd);
        return descriptors;
    }

    /** The messages waiting in the plug-in's own message queue, read from its wake-up socket
        among the descriptors it gave this run loop (see BV::Test::messagesWaitingOn); -1 when
        it gave none. */
    int pluginMessagesWaiting() const
    {
        for (const auto fd : getDescriptors())
            if (const auto waiting = messagesWaitingOn (fd); waiting >= 0)
                return waiting;
        return -1;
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

    tresult PLUGIN_API queryInterface (const TUID wanted, void** object) override
    {
        if (FUnknownPrivate::iidEqual (wanted, Linux::IRunLoop::iid)
            || FUnknownPrivate::iidEqual (wanted, FUnknown::iid))
        {
            *object = static_cast<Linux::IRunLoop*> (this);
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }

    // Lives on the test's stack, longer than every view that it is lent to.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    struct Handler
    {
        Linux::IEventHandler* handler;
        Linux::FileDescriptor fd;
    };

    mutable std::mutex mutex;
    std::vector<Handler> handlers;
};

/** The host's side of the view: the frame that takes the view's resize requests, and lends the
    view the run loop of the host's thread, one of its own or one shared with other views. Records
    every resize request, from which thread it came and whether the view had been attached;
    answers each as a host does, by taking the size and telling the view. */
class HostFrame final : public IPlugFrame
{
public:
    struct Request
    {
        int width = 0, height = 0;
        bool beforeAttached = false, onHostThread = false;
    };

    /** Lends the view `sharedLoop`, which outlives the frame, or else a run loop of its own. */
    explicit HostFrame (HostRunLoop* sharedLoop = nullptr) : loop (sharedLoop != nullptr ? *sharedLoop : ownLoop) {}

    /** Called by the host just before it attaches the view. */
    void attaching() { attachCalled = true; }

    std::vector<Request> getRequests() const
    {
        const std::lock_guard lock (mutex);
        return requests;
    }

    HostRunLoop& getRunLoop() noexcept { return loop; }

    /** The descriptors that the view asked the run loop to watch. */
    std::vector<Linux::FileDescriptor> getDescriptors() const { return loop.getDescriptors(); }

    /** See HostRunLoop::pluginMessagesWaiting. */
    int pluginMessagesWaiting() const { return loop.pluginMessagesWaiting(); }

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

    tresult PLUGIN_API queryInterface (const TUID wanted, void** object) override
    {
        if (FUnknownPrivate::iidEqual (wanted, Linux::IRunLoop::iid))
            *object = static_cast<Linux::IRunLoop*> (&loop);
        else if (FUnknownPrivate::iidEqual (wanted, IPlugFrame::iid)
                 || FUnknownPrivate::iidEqual (wanted, FUnknown::iid))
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
    HostRunLoop ownLoop;
    HostRunLoop& loop;
    const std::thread::id hostThread = std::this_thread::get_id();
    std::atomic<bool> attachCalled{ false };
    mutable std::mutex mutex;
    std::vector<Request> requests;
    ViewRect windowSize;
};
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

/** An editor's view attached to a window of the host's, on this thread, as a Linux host attaches
    it: made, given its frame, sized, and attached to the window once that is on the desktop.
    remove and release take it down in two steps, as reference counting lets a host do with other
    releases in between; the destructor does what they have not. */
struct HostWindowView
{
    /** The host's window is placed at `at` on the screen; the view is lent `sharedLoop` (see
        HostFrame). */
    explicit HostWindowView (Vst::IEditController& controller, HostRunLoop* sharedLoop = nullptr,
                             juce::Point<int> at = {})
        : frame (sharedLoop)
    {
        view = owned (controller.createView (Vst::ViewType::kEditor));
        if (view == nullptr || view->setFrame (&frame) != kResultOk)
            return;

        ViewRect size;
        view->getSize (&size);
        window.setBounds (at.x, at.y, std::max (1, size.getWidth()), std::max (1, size.getHeight()));
        window.addToDesktop (0);
        window.setVisible (true);
        attach();
    }

    ~HostWindowView()
    {
        remove();
        release();
    }

    HostWindowView (const HostWindowView&) = delete;
    HostWindowView& operator= (const HostWindowView&) = delete;

    /** Attaches the view to the host's window: at first, or again after remove. */
    void attach()
    {
        if (view == nullptr || attached)
            return;
        frame.attaching();
        attached = view->attached (window.getWindowHandle(), kPlatformTypeX11EmbedWindowID) == kResultTrue;
    }

    /** Takes the view off the host's window. */
    void remove()
    {
        if (attached)
            view->removed();
        attached = false;
    }

    /** Lets go of the view object, and takes the host's window off the desktop. */
    void release()
    {
        if (view != nullptr)
        {
            view->setFrame (nullptr);
            view = nullptr;
        }
        window.removeFromDesktop();
    }

    HostFrame frame;
    juce::Component window;
    IPtr<IPlugView> view;
    bool attached = false;
};

/** The identifiers of the instance's switches: the parameters of two steps, bypass included. */
inline std::vector<Vst::ParamID> switchesOf (Vst::IEditController& controller)
{
    std::vector<Vst::ParamID> switches;
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        if (controller.getParameterInfo (i, info) == kResultOk && info.stepCount == 1)
            switches.push_back (info.id);
    }
    return switches;
}

/** What a host's automation gives the processor for one block: one point, at the block's start,
    for each parameter of a fixed list. */
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")
class BlockChanges final : public Vst::IParameterChanges
{
public:
    explicit BlockChanges (const std::vector<Vst::ParamID>& ids)
    {
        for (const auto id : ids)
            queues.push_back (Queue (id));
    }

    void setAll (Vst::ParamValue value)
    {
        for (auto& q : queues)
            q.value = value;
    }

    int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < (int32) queues.size() ? &queues[(size_t) index] : nullptr;
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }

    tresult PLUGIN_API queryInterface (const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    struct Queue final : Vst::IParamValueQueue
    {
        explicit Queue (Vst::ParamID parameter) : id (parameter) {}

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return 1; }

        tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& point) override
        {
            if (index != 0)
                return kResultFalse;
            sampleOffset = 0;
            point = value;
            return kResultTrue;
        }

        tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }

        tresult PLUGIN_API queryInterface (const TUID, void** object) override
        {
            *object = nullptr;
            return kNoInterface;
        }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        Vst::ParamID id;
        Vst::ParamValue value = 0.0;
    };

    std::vector<Queue> queues;
};
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

/** The instance's processor as a host plays it: stereo in and out, 48 kHz, active and
    processing from construction to destruction. Play from one thread at a time. */
class Player
{
public:
    Player (Instance& instance, int32 blockSizeToUse)
        : component (instance.component), audio (instance.component), blockSize (blockSizeToUse),
          samples (4, std::vector<float> ((size_t) blockSizeToUse, 0.0f))
    {
        if (!audio)
            return;

        Vst::ProcessSetup setup{ Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };
        Vst::SpeakerArrangement in = Vst::SpeakerArr::kStereo, out = Vst::SpeakerArr::kStereo;
        ready = audio->setBusArrangements (&in, 1, &out, 1) == kResultTrue
                && audio->setupProcessing (setup) == kResultOk
                && component->activateBus (Vst::kAudio, Vst::kInput, 0, true) == kResultOk
                && component->activateBus (Vst::kAudio, Vst::kOutput, 0, true) == kResultOk
                && component->setActive (true) == kResultOk;
        if (ready)
            audio->setProcessing (true);
    }

    ~Player()
    {
        if (ready)
        {
            audio->setProcessing (false);
            component->setActive (false);
        }
    }

    bool isReady() const noexcept { return ready; }

    /** Plays `blocks` blocks, each with every parameter of `changes` set to 1 in even blocks and
        0 in odd ones (counted from `firstBlock`). */
    void play (int blocks, BlockChanges& changes, int firstBlock = 0)
    {
        float* inputs[]{ samples[0].data(), samples[1].data() };
        float* outputs[]{ samples[2].data(), samples[3].data() };
        Vst::AudioBusBuffers in{}, out{};
        in.numChannels = 2;
        in.channelBuffers32 = inputs;
        out.numChannels = 2;
        out.channelBuffers32 = outputs;

        Vst::ProcessData data{};
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        data.inputParameterChanges = &changes;

        for (int b = firstBlock; b < firstBlock + blocks; ++b)
        {
            changes.setAll (b % 2 == 0 ? 1.0 : 0.0);
            audio->process (data);
        }
    }

private:
    IPtr<Vst::IComponent> component;
    FUnknownPtr<Vst::IAudioProcessor> audio;
    int32 blockSize;
    std::vector<std::vector<float>> samples;
    bool ready = false;
};
} // namespace BV::Test::Vst3

#endif
