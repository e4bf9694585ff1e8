/*
 * Drives visualizer components through a renderer and checks which frames they reach, when they
 * settle after layout changes, and when their GL resources come and go. The timing and activity
 * tests use a context that is never attached, so only the message thread runs. The others draw
 * through a GLHarness and judge the result by captured pixels and by the probes' counters. As
 * rendering happens on another thread, those tests wait for frames or capture one before they read
 * what a frame should have changed.
 */
#include "MeterTestSupport.h"
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/components/DigitalMeterGLComponent.h"
#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponentGroup.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

namespace
{
/** Counts the buffer and texture names alive on the context, from the render thread. */
struct NameCensus
{
    // The GL queries need a current context, so the count runs inside the frame callback and
    // reaches the test thread through the atomic.
    void install (CapturingRenderer& renderer)
    {
        renderer.setOnFrame (
            [this] (juce::OpenGLContext&)
            {
                using namespace juce::gl;
                // Summed in a local and stored once, so a reader never sees a half-finished count.
                int n = 0;
                // Name 0 is skipped because GL reserves it. Buffers and textures have separate
                // name spaces, so a number in use as both adds 2. A name that was generated but
                // never bound is not counted yet.
                for (GLuint name = 1; name < 512; ++name)
                    n += (glIsBuffer (name) ? 1 : 0) + (glIsTexture (name) ? 1 : 0);
                live = n;
            });
    }
    // -1 means that no frame has been counted so far.
    std::atomic<int> live{ -1 };
};

/** Counts the settled resizes and moves. */
class DebounceProbe : public OpenGLVisualizerComponent
{
public:
    using OpenGLVisualizerComponent::OpenGLVisualizerComponent;
    // Leaves while the overrides below still exist; once this body ends, a virtual call no longer
    // reaches them.
    ~DebounceProbe() override { leaveRenderer(); }

    int resizes = 0, moves = 0;

protected:
    void onResizedDebounced() override { ++resizes; }
    void onMovedDebounced() override { ++moves; }
    void paintCachedImage (juce::Graphics&) override {}
    void renderOpenGL (juce::OpenGLContext&) override {}
    void releaseOpenGL() override {}
};

// Makes a probe without an analyser whose cached image is one flat colour, so a single captured
// pixel tells whether, and where, it was drawn.
std::unique_ptr<ProbeGLComponent> makeProbe (OpenGLVisualizersRenderer& r, juce::Colour fill)
{
    auto probe = std::make_unique<ProbeGLComponent> (std::weak_ptr<VisualizersDSP>(), r);
    probe->useCachedImage = true;
    // The colour is captured by value because the callback runs long after this function has
    // returned.
    probe->onPaintCached = [fill] (juce::Graphics& g) { g.fillAll (fill); };
    return probe;
}
} // namespace

TEST (OpenGLVisualizersRenderer, SixtyFramesASecondIsASixteenMillisecondClock)
{
    juce::OpenGLContext context;
    OpenGLVisualizersRenderer renderer (context, 60.0f);
    // 1000 / 60 is 16.67; the clock runs on whole milliseconds and drops the fraction.
    EXPECT_EQ (renderer.getFrameIntervalMs(), 16);
    EXPECT_TRUE (renderer.isRendererActive());
    EXPECT_TRUE (renderer.isTimerRunning());
    renderer.setActive (false);
    EXPECT_FALSE (renderer.isTimerRunning());
}

TEST (OpenGLVisualizersRenderer, SwapsBuffersWithoutWaitingForTheDisplay)
{
    // The frame clock alone paces the frames: a swap interval of 1, the framework's default,
    // would tie them to the display as well.
    std::atomic<int> interval{ -1 };
    // Created after `interval`, so it is destroyed first and no late frame can write to a variable
    // that is gone.
    GLHarness gl (100, 50);
    gl.renderer->setOnFrame ([&] (juce::OpenGLContext& c) { interval = c.getSwapInterval(); });
    gl.waitFrames (3);
    // The starting value of -1 would still stand if the callback had never run, so 0 also proves
    // that a frame was drawn.
    EXPECT_EQ (interval.load(), 0);
}

TEST (OpenGLVisualizerComponent, ABurstOfResizesOrMovesSettlesIntoOneCallAfterTheLast)
{
    juce::OpenGLContext context;
    OpenGLVisualizersRenderer renderer (context, 60.0f);
    DebounceProbe probe (std::weak_ptr<VisualizersDSP>(), renderer);
    // The condition is never true, so this pumps for the full 150 ms: time enough for a surplus
    // debounced call to arrive and be counted.
    const auto waitAWhile = [] { pumpMessagesUntil ([] { return false; }, 150); };

    // No message is handled during a burst, so no debounce period can end inside it.
    for (int k = 0; k < 3; ++k)
        probe.setBounds (0, 0, 50 + k, 40);
    // Each width differs (50, 51, 52), so each call is a real resize, while the position stays at
    // 0, 0 and must not count as a move. Both flags are read before any message is handled, so
    // they have to be set within setBounds itself.
    EXPECT_TRUE (probe.isResizing());
    EXPECT_FALSE (probe.isMoving());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return probe.resizes > 0; }));
    waitAWhile();
    EXPECT_EQ (probe.resizes, 1);
    EXPECT_FALSE (probe.isResizing());

    // Only the position changes here, which is why the resize count must still be 1 at the end.
    for (int k = 0; k < 3; ++k)
        probe.setTopLeftPosition (10 + k, 0);
    EXPECT_TRUE (probe.isMoving());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return probe.moves > 0; }));
    waitAWhile();
    EXPECT_EQ (probe.moves, 1);
    EXPECT_EQ (probe.resizes, 1);
    EXPECT_FALSE (probe.isResizingOrMoving());
}

TEST (OpenGLVisualizerComponent, IsActiveOnlyWhileShownEnabledAndTheRendererRuns)
{
    auto dsp = std::make_shared<DigitalMeterDSP>();
    dsp->prepare ({ 48000.0, 512, 2 });
    juce::OpenGLContext context;
    OpenGLVisualizersRenderer renderer (context, 60.0f);

    juce::Component window, parent;
    ProbeGLComponent probe (dsp, renderer);
    parent.addAndMakeVisible (probe);
    EXPECT_FALSE (probe.isActive()) << "its parent is not showing";
    EXPECT_FALSE (dsp->isRegistered());

    window.setVisible (true);
    window.addToDesktop (0);
    // Nothing is called on the probe itself: joining a showing window has to be enough to make it
    // active and to register its analyser.
    window.addAndMakeVisible (parent); // a change of the probe's parent hierarchy
    EXPECT_TRUE (probe.isActive());
    EXPECT_TRUE (dsp->isRegistered());
    EXPECT_TRUE (dsp->isReady());

    parent.setVisible (false);
    EXPECT_FALSE (probe.isActive());
    EXPECT_TRUE (dsp->isRegistered()) << "the analyser hears only of the component's own changes";
    // Toggling the probe makes it look at its state again. With the parent hidden it is still not
    // showing, so this time the analyser is unregistered.
    probe.setVisible (false);
    probe.setVisible (true);
    EXPECT_FALSE (dsp->isRegistered());

    parent.setVisible (true);
    probe.setVisible (false);
    probe.setVisible (true);
    EXPECT_TRUE (dsp->isRegistered());
    EXPECT_EQ (probe.getRefreshIntervalMs(), 16);
    // The analysis rate follows from the whole-millisecond interval: 1000 / 16 is 62.5, cut to 62,
    // and not the 60 the renderer was built with.
    EXPECT_EQ (dsp->getRateHz(), 62);

    // Unlike the hidden parent above, a renderer that stops or starts reaches the analyser without
    // the probe being toggled.
    renderer.setActive (false);
    EXPECT_EQ (probe.getRefreshIntervalMs(), 0);
    EXPECT_FALSE (dsp->isRegistered()) << "a stopped renderer stops the analysis";

    renderer.setActive (true);
    EXPECT_TRUE (dsp->isRegistered());
    probe.setEnabled (false);
    EXPECT_FALSE (probe.isActive());
    window.removeFromDesktop();
}

TEST (OpenGLVisualizersRenderer, DrawsEachComponentInItsOwnViewportOverTheClearColour)
{
    GLHarness gl (200, 100);
    gl.renderer->setBackgroundColour (juce::Colour (0xff102030));
    gl.add (makeProbe (*gl.renderer, juce::Colours::red), { 10, 10, 50, 30 });
    gl.add (makeProbe (*gl.renderer, juce::Colours::blue), { 120, 50, 60, 40 });

    const auto frame = gl.capture();
    EXPECT_EQ (frame.at (5, 5), juce::Colour (0xff102030));
    // The red probe covers x 10 to 59 and y 10 to 39, since its right and bottom edges (10 + 50,
    // 10 + 30) are exclusive. Hence 59, 39 is still red and 60, 39 already background, which
    // catches a viewport that is off by one pixel.
    EXPECT_EQ (frame.at (10, 10), juce::Colours::red);
    EXPECT_EQ (frame.at (59, 39), juce::Colours::red);
    EXPECT_EQ (frame.at (60, 39), juce::Colour (0xff102030));
    EXPECT_EQ (frame.at (150, 70), juce::Colours::blue);
    EXPECT_TRUE (gl.renderer->isAllEnabled());
    EXPECT_EQ (gl.renderer->glErrors.load(), 0);
}

TEST (OpenGLVisualizersRenderer, AComponentFollowsItsParentWhenTheParentMoves)
{
    GLHarness gl (200, 100);
    auto& section = gl.add (std::make_unique<juce::Component>(), { 0, 0, 100, 100 });
    auto probe = makeProbe (*gl.renderer, juce::Colours::red);
    section.addAndMakeVisible (*probe);
    probe->setBounds (10, 10, 30, 30);
    ASSERT_EQ (gl.capture().at (20, 20), juce::Colours::red);

    section.setTopLeftPosition (100, 50); // the probe keeps its bounds inside the section
    const auto frame = gl.capture();
    // The section moved by 100, 50, so the point sampled before at 20, 20 is now at 120, 70.
    EXPECT_EQ (frame.at (120, 70), juce::Colours::red);
    EXPECT_NE (frame.at (20, 20), juce::Colours::red);
    // The section does not own the probe, which is a local of this test, so it is taken out before
    // it is destroyed.
    section.removeChildComponent (probe.get());
}

TEST (OpenGLVisualizersRenderer, AComponentUnderAHiddenAncestorIsNotDrawn)
{
    const auto background = juce::Colour (0xff102030);
    GLHarness gl (200, 100);
    gl.renderer->setBackgroundColour (background);
    auto& section = gl.add (std::make_unique<juce::Component> ("section"), { 0, 0, 200, 100 });
    juce::Component group ("group");
    section.addAndMakeVisible (group);
    group.setBounds (0, 0, 100, 100);
    auto probe = makeProbe (*gl.renderer, juce::Colours::red);
    group.addAndMakeVisible (*probe);
    probe->setBounds (10, 10, 30, 30);
    // Shows that the probe is drawn at first; without this the background checks below could pass
    // for a probe that never appeared.
    ASSERT_EQ (gl.capture().at (20, 20), juce::Colours::red);
    ASSERT_TRUE (probe->isActiveForDrawing());

    // The probe's own visibility never changes: only an ancestor's does. What the renderer draws by
    // is the activity published on the message thread, which the probe's own visibility events
    // alone would leave standing.
    for (auto* ancestor : { &group, &section })
    {
        // The loop hides first the direct parent, then the grandparent. The published activity is
        // read with no messages pumped in between, so it must change during setVisible itself.
        ancestor->setVisible (false);
        EXPECT_FALSE (probe->isActiveForDrawing()) << ancestor->getName();
        EXPECT_EQ (gl.capture().at (20, 20), background) << ancestor->getName();

        ancestor->setVisible (true);
        EXPECT_TRUE (probe->isActiveForDrawing()) << ancestor->getName();
        EXPECT_EQ (gl.capture().at (20, 20), juce::Colours::red) << ancestor->getName();
    }
    EXPECT_EQ (gl.renderer->glErrors.load(), 0);
}

TEST (OpenGLVisualizersRenderer, ComponentsLaidOutBeforeTheContextIsAttachedAreDrawnInPlace)
{
    GLHarness gl (200, 100);
    // The harness starts with its context attached; detaching it lets the layout below happen with
    // no frame running.
    gl.context.detach();

    // As the editor does: build and lay out first, attach afterwards.
    auto& section = gl.add (std::make_unique<juce::Component>(), { 100, 50, 100, 50 });
    auto probe = makeProbe (*gl.renderer, juce::Colours::red);
    section.addAndMakeVisible (*probe);
    probe->setBounds (10, 10, 30, 30);
    gl.context.attachTo (gl.target);

    const auto frame = gl.capture();
    // Section at 100, 50 plus probe at 10, 10 puts its corner at 110, 60, so 120, 70 lies inside.
    // Red at 20, 20 would mean that the section's offset was lost.
    EXPECT_EQ (frame.at (120, 70), juce::Colours::red);
    EXPECT_NE (frame.at (20, 20), juce::Colours::red);
    section.removeChildComponent (probe.get());
}

TEST (OpenGLVisualizersRenderer, ADisabledComponentIsNotDrawnAndTheFrameIsNotCleared)
{
    GLHarness gl (100, 100);
    auto& probe = gl.add (makeProbe (*gl.renderer, juce::Colours::red), { 0, 0, 50, 50 });
    gl.capture();
    const auto renders = probe.renders.load();

    probe.setEnabled (false);
    // A new background colour makes a clear visible: if the frame were still cleared, the point
    // 80, 80, which lies outside the probe, would turn white.
    gl.renderer->setBackgroundColour (juce::Colours::white);
    const auto frame = gl.capture();
    EXPECT_FALSE (gl.renderer->isAllEnabled());
    // One more render is allowed, as a frame may already be under way when the probe is disabled.
    EXPECT_LE (probe.renders.load() - renders, 1);
    EXPECT_NE (frame.at (80, 80), juce::Colours::white) << "no clear while a component is disabled";

    probe.setEnabled (true);
    EXPECT_EQ (gl.capture().at (80, 80), juce::Colours::white);
}

TEST (OpenGLVisualizersRenderer, AReleaseRequestReleasesOnceDisablesAndReinitialisesWhenEnabled)
{
    GLHarness gl (100, 100);
    auto& probe = gl.add (makeProbe (*gl.renderer, juce::Colours::red), { 0, 0, 100, 100 });
    std::atomic<int> releasedSignals{ 0 };
    probe.getReleasedSignal().connect ([&] (OpenGLVisualizerComponent*) { ++releasedSignals; });

    gl.capture();
    ASSERT_EQ (probe.initialisations.load(), 1);

    probe.requestRelease();
    // More frames than one release needs, so that a request served again on each frame would show
    // up as a count above 1.
    gl.waitFrames (4);
    EXPECT_EQ (probe.releases.load(), 1);
    EXPECT_EQ (releasedSignals.load(), 1);
    // The release leaves the component disabled, so later frames do not set it up again until
    // setEnabled asks for it.
    EXPECT_FALSE (probe.isVisualizerEnabled());
    EXPECT_FALSE (probe.isReleaseRequested());

    probe.setEnabled (true);
    const auto frame = gl.capture();
    EXPECT_EQ (probe.initialisations.load(), 2);
    EXPECT_EQ (frame.at (50, 50), juce::Colours::red) << "the cached image is painted again";
}

TEST (OpenGLVisualizersRenderer, ClosingTheContextReleasesEveryComponentAndReattachingStartsOver)
{
    GLHarness gl (100, 100);
    auto& a = gl.add (makeProbe (*gl.renderer, juce::Colours::red), { 0, 0, 50, 50 });
    auto& b = gl.add (makeProbe (*gl.renderer, juce::Colours::blue), { 50, 50, 50, 50 });
    gl.capture();

    gl.context.detach();
    // Read without waiting for frames, as none come after a detach: the releases must be complete
    // by the time detach returns.
    EXPECT_EQ (a.releases.load(), 1);
    EXPECT_EQ (b.releases.load(), 1);
    EXPECT_FALSE (a.isOpenGLInitialised());

    gl.context.attachTo (gl.target);
    const auto frame = gl.capture();
    // One initialisation for the first context and one for the second, as GL objects do not
    // survive the context they were made on.
    EXPECT_EQ (a.initialisations.load(), 2);
    EXPECT_EQ (frame.at (75, 75), juce::Colours::blue);
}

TEST (OpenGLVisualizersRenderer, ComponentsDestroyedWhileTheContextStaysLeaveNoGLNamesBehind)
{
    auto dsp = std::make_shared<DigitalMeterDSP>();
    dsp->prepare ({ 48000.0, 512, 2 });
    const auto& font = testFontData();

    GLHarness gl (200, 200);
    NameCensus census;
    census.install (*gl.renderer);
    gl.capture();
    // Taken with no component present, so it holds only the names that exist without one.
    const auto baseline = census.live.load();

    for (int round = 0; round < 5; ++round)
    {
        // Like a theme change: the meter is rebuilt while the context keeps rendering.
        auto& meter =
            gl.add (std::make_unique<DigitalMeterGLComponent> (dsp, *gl.renderer, font.getData(), font.getSize()),
                    { 0, 0, 100, 200 });
        gl.capture();
        ASSERT_TRUE (meter.isOpenGLInitialised());
        // Proves that the census sees the meter's names; otherwise the return to the baseline
        // below would mean nothing.
        EXPECT_GT (census.live.load(), baseline);
        gl.remove (meter);
    }

    // Retired GL objects can be deleted only with the context current, so a few frames must pass
    // after the last removal, and the census needs one to count again.
    gl.waitFrames (3);
    EXPECT_EQ (gl.renderer->getNumRetiredObjects(), 0);
    EXPECT_EQ (census.live.load(), baseline);
    EXPECT_EQ (gl.renderer->getNumRegisteredComponents(), 0);
}

TEST (OpenGLVisualizerComponentGroup, SignalsOnceNoMemberIsEnabledAndForgetsDestroyedMembers)
{
    GLHarness gl (100, 100);
    auto& a = gl.add (makeProbe (*gl.renderer, juce::Colours::red), { 0, 0, 50, 50 });
    auto& b = gl.add (makeProbe (*gl.renderer, juce::Colours::blue), { 50, 50, 50, 50 });
    OpenGLVisualizerComponent::Group group;
    group.addMember (&a);
    group.addMember (&b);
    std::atomic<int> signals{ 0 };
    group.getSignal().connect ([&] { ++signals; });
    gl.capture();

    a.requestRelease();
    gl.waitFrames (3);
    EXPECT_EQ (signals.load(), 0) << "b is still enabled";
    EXPECT_FALSE (group.areAllDisabled());

    b.requestRelease();
    gl.waitFrames (3);
    // Exactly one signal for two releases: the first left b enabled, and the second took away the
    // last enabled member.
    EXPECT_EQ (signals.load(), 1);
    EXPECT_TRUE (group.areAllDisabled());

    gl.remove (a); // leaves the group as it is destroyed
    // With a destroyed, b alone decides the answer, and enabling it again is enough to change it.
    b.setEnabled (true);
    EXPECT_FALSE (group.areAllDisabled());
}
