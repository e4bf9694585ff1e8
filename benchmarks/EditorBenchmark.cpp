#include "Yardstick.h"

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#if __has_include("parameters/listeners/MessageThreadDelivery.h")
#include "parameters/listeners/MessageThreadDelivery.h"
#define BV_BENCH_HAS_DELIVERIES 1
#else
#define BV_BENCH_HAS_DELIVERIES 0
#endif

namespace juce
{
// JUCE's message-loop step on Linux; the modal loops that wrap it are compiled out.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using BV::Bench::median;

void makeXErrorsNonFatal();
bool displayOffersOpenGL();

/** An editor with nothing in it but an OpenGL context set up as Tolvane's is: what the context
    alone costs a host that opens an editor, so that the rest can be told apart from it. */
struct BareOpenGLEditor final : juce::AudioProcessorEditor
{
    explicit BareOpenGLEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        setSize (750, 532);
        context.setMultisamplingEnabled (true);
        juce::OpenGLPixelFormat format (8, 8, 8, 0);
        format.multisamplingLevel = 2;
        context.setPixelFormat (format);
        context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
        context.attachTo (*this);
    }

    ~BareOpenGLEditor() override { context.detach(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    juce::OpenGLContext context;
};

void deliverQueuedMessages()
{
    for (int i = 0; i < 100000; ++i)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            break;
}

/** Builds the editor, puts it in a window of its own, lets it handle what its construction
    queued, and closes it: what a host does when the user opens and closes it once. */
struct Phases
{
    double build = 0, show = 0, close = 0;
    double total() const { return build + show + close; }
};

template <typename MakeEditor>
Phases openAndClose (MakeEditor&& makeEditor)
{
    using Clock = std::chrono::steady_clock;
    const auto seconds = [] (Clock::time_point from)
    { return std::chrono::duration<double> (Clock::now() - from).count(); };
    Phases phases;

    auto start = Clock::now();
    std::unique_ptr<juce::AudioProcessorEditor> editor (makeEditor());
    phases.build = seconds (start);

    start = Clock::now();
    editor->addToDesktop (0);
    editor->setVisible (true);
    deliverQueuedMessages();
    phases.show = seconds (start);

    start = Clock::now();
    editor.reset();
    deliverQueuedMessages();
    phases.close = seconds (start);
    return phases;
}

/** Opening and closing Tolvane's editor against JUCE's generic editor for the same processor,
    alternately, so that both see the same machine. The first opening, which loads the shared
    bitmaps and fonts, runs before the timing. Needs a display. */
void editorOpening (benchmark::State& state)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("no display");
        return;
    }
    makeXErrorsNonFatal();

    PluginProcessor processor;
    processor.setPlayConfigDetails (2, 2, BV::Bench::sampleRate, 512);
    processor.prepareToPlay (BV::Bench::sampleRate, 512);

    const auto ours = [&] { return processor.createEditor(); };
    const auto generic = [&] { return new juce::GenericAudioProcessorEditor (processor); };
    const auto bare = [&] { return new BareOpenGLEditor (processor); };
    // JUCE's render thread does not survive a context that cannot be created.
    const auto withOpenGL = displayOffersOpenGL();
    openAndClose (ours);
    openAndClose (generic);
    if (withOpenGL)
        openAndClose (bare);

    std::vector<double> ourTimes, genericTimes, bareTimes, buildTimes, showTimes, closeTimes;

    for (auto _ : state)
    {
        const auto phases = openAndClose (ours);
        state.SetIterationTime (phases.total());
        ourTimes.push_back (phases.total());
        buildTimes.push_back (phases.build);
        showTimes.push_back (phases.show);
        closeTimes.push_back (phases.close);
        genericTimes.push_back (openAndClose (generic).total());
        if (withOpenGL)
            bareTimes.push_back (openAndClose (bare).total());
    }

    if (ourTimes.empty())
        return;

    const auto oursMedian = median (ourTimes);
    const auto genericMedian = median (genericTimes);
    state.counters["ms_per_opening"] = 1.0e3 * oursMedian;
    state.counters["generic_ms_per_opening"] = 1.0e3 * genericMedian;
    state.counters["generic_editors"] = oursMedian / genericMedian;
    // Where our time goes: building, the first showing, closing.
    state.counters["build_ms"] = 1.0e3 * median (buildTimes);
    state.counters["show_ms"] = 1.0e3 * median (showTimes);
    state.counters["close_ms"] = 1.0e3 * median (closeTimes);
    // The same with nothing but the OpenGL context: ours less that is what the editor adds.
    if (!bareTimes.empty())
        state.counters["bare_opengl_ms_per_opening"] = 1.0e3 * median (bareTimes);
}
} // namespace

BENCHMARK (editorOpening)->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);

namespace
{
/** Whether deliveries to the editor are still waiting outside JUCE's queue. */
bool deliveriesWaiting()
{
#if BV_BENCH_HAS_DELIVERIES
    return BV::MessageThreadDelivery::waitingInProcess() > 0;
#else
    return false;
#endif
}

/** With the editor open, another thread plays `range(0)` blocks of 256 frames, flipping every
    switch of the plug-in before each as a host's automation does, while the message thread does
    nothing; then the message loop runs until nothing it has to deliver is left. The time of that
    catching up is the figure: about the same after 300 blocks as after 3000 when what waits is
    bounded, ten times as long when every change waits. Needs a display. */
void editorCatchUpAfterSwitchAutomation (benchmark::State& state)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("no display");
        return;
    }
    makeXErrorsNonFatal();

    constexpr int blockSize = 256;
    const auto blocks = (int) state.range (0);

    PluginProcessor processor;
    processor.setPlayConfigDetails (2, 2, BV::Bench::sampleRate, blockSize);
    processor.prepareToPlay (BV::Bench::sampleRate, blockSize);

    std::vector<juce::AudioProcessorParameter*> switches;
    for (auto* p : processor.getParameters())
        if (p->getNumSteps() == 2)
            switches.push_back (p);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->addToDesktop (0);
    editor->setVisible (true);
    deliverQueuedMessages();

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<double> times;

    for (auto _ : state)
    {
        std::thread audio (
            [&]
            {
                for (int b = 0; b < blocks; ++b)
                {
                    for (auto* p : switches)
                        p->setValueNotifyingHost (b % 2 == 0 ? 1.0f : 0.0f);
                    buffer.clear();
                    processor.processBlock (buffer, midi);
                }
            });
        audio.join();

        const auto catchUp = BV::Bench::secondsTaken (
            [&]
            {
                for (;;)
                {
                    if (juce::dispatchNextMessageOnSystemQueue (true))
                        continue;
                    if (!deliveriesWaiting())
                        break;
                    std::this_thread::sleep_for (std::chrono::microseconds (200));
                }
            });
        state.SetIterationTime (catchUp);
        times.push_back (catchUp);
    }

    state.counters["switches"] = (double) switches.size();
    if (!times.empty())
        state.counters["catch_up_ms"] = 1.0e3 * median (times);

    editor.reset();
    deliverQueuedMessages();
}
} // namespace

BENCHMARK (editorCatchUpAfterSwitchAutomation)
    ->Arg (300)
    ->Arg (3000)
    ->UseManualTime()
    ->Iterations (5)
    ->Unit (benchmark::kMillisecond);

#if JUCE_LINUX
#include <X11/Xlib.h>

namespace
{
// Without a window manager, JUCE's windows provoke X errors (BadAtom) that would end the process
// under Xlib's default handler.
int ignoreXError (Display*, XErrorEvent*) { return 0; }

void makeXErrorsNonFatal() { XSetErrorHandler (ignoreXError); }

bool displayOffersOpenGL()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    int opcode = 0, event = 0, error = 0;
    const auto offered = XQueryExtension (display, "GLX", &opcode, &event, &error) != 0;
    XCloseDisplay (display);
    return offered;
}
} // namespace
#else
namespace
{
void makeXErrorsNonFatal() {}
bool displayOffersOpenGL() { return true; }
} // namespace
#endif
