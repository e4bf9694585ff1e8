/*
 * Draws visualisers in a real OpenGL context and hands the pixels back to the test. The harness
 * owns the context, the window component, the renderer and the components under test; JUCE renders
 * on a thread of its own while the test thread runs the message loop and waits. The two meet
 * through atomic counters and one mutex, which guards the per-frame callback, the capture request
 * and the frame read back. A test builds the harness, adds components, then captures a frame and
 * checks colours at logical positions.
 */
#pragma once

#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponent.h"
#include "brenvo_plugins_opengl/components/OpenGLVisualizersRenderer.h"
#include "support/MessagePump.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

namespace BV::Test
{
/** One rendered frame read back from the GL back buffer, addressed in logical pixels from the top
    left, as the components are laid out. */
struct Frame
{
    int width = 0, height = 0; // physical
    float scale = 1.0f;
    // Four bytes per pixel without row padding, the bottom row first, as glReadPixels delivers
    // them.
    std::vector<juce::uint8> rgba;

    juce::Colour at (float x, float y) const
    {
        // The 0.01 makes up for float rounding: count() passes x / scale, and multiplying that by
        // the scale again can land just below the whole pixel. Positions outside the frame are
        // clamped to its edge.
        const auto px = juce::jlimit (0, width - 1, (int) std::floor (x * scale + 0.01f));
        // Turns the row over: in a frame 100 pixels high, y = 0 reads row 99 of the data.
        const auto py = juce::jlimit (0, height - 1, height - 1 - (int) std::floor (y * scale + 0.01f));
        const auto* p = rgba.data() + ((size_t) py * (size_t) width + (size_t) px) * 4;
        return juce::Colour (p[0], p[1], p[2], p[3]);
    }

    /** Number of physical pixels in the logical rectangle whose colour passes the test. */
    int count (juce::Rectangle<float> area, const std::function<bool (juce::Colour)>& test) const
    {
        // Both edges are truncated to whole pixels and the far one is excluded: x from 10 to 15 at
        // scale 1.5 covers columns 15 to 21. Keep the area inside the frame, because at() clamps
        // and would count edge pixels again.
        int n = 0;
        for (auto y = (int) (area.getY() * scale); y < (int) (area.getBottom() * scale); ++y)
            for (auto x = (int) (area.getX() * scale); x < (int) (area.getRight() * scale); ++x)
                if (test (at ((float) x / scale, (float) y / scale)))
                    ++n;
        return n;
    }

    bool savePng (const juce::File& file) const
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto* p = rgba.data() + ((size_t) (height - 1 - y) * (size_t) width + (size_t) x) * 4;
                image.setPixelAt (x, y, juce::Colour (p[0], p[1], p[2], p[3]));
            }
        // FileOutputStream appends to a file that exists, so an older picture has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }
};

/** The editor's renderer, reading each frame back for the test. */
class CapturingRenderer : public OpenGLVisualizersRenderer
{
public:
    CapturingRenderer (juce::OpenGLContext& c, float framesPerSecond)
        : OpenGLVisualizersRenderer (c, framesPerSecond, false)
    {
        setActive (true);
    }

    // The frame clock must not meet a half-destroyed renderer.
    ~CapturingRenderer() override { stopTimer(); }

    // Once this returns, the previous callback is no longer running. The callback runs on the
    // render thread with frameMutex held, so it must not call setOnFrame() or capture(), which
    // take the same mutex.
    void setOnFrame (std::function<void (juce::OpenGLContext&)> callback)
    {
        const std::scoped_lock sl (frameMutex);
        onFrame = std::move (callback);
    }

    void renderOpenGL() override
    {
        using namespace juce::gl;
        // Clears errors left from earlier, the frame callback's included, so that the check below
        // counts what the base class's drawing raised. A frame adds one at most, however many
        // errors it had.
        while (glGetError() != GL_NO_ERROR)
        {
        }

        OpenGLVisualizersRenderer::renderOpenGL();

        if (const auto error = glGetError(); error != GL_NO_ERROR)
            glErrors.fetch_add (1);

        {
            // Runs before the read-back, so whatever the callback draws is part of a captured
            // frame.
            const std::scoped_lock sl (frameMutex);
            if (onFrame)
                onFrame (getContext());
        }

        {
            const std::scoped_lock sl (frameMutex);
            if (captureRequested)
            {
                latest.scale = (float) getContext().getRenderingScale();
                latest.width = physicalWidth;
                latest.height = physicalHeight;
                latest.rgba.resize ((size_t) latest.width * (size_t) latest.height * 4);
                // Rows must be packed tightly, since Frame finds a pixel at (row * width + column)
                // * 4.
                glPixelStorei (GL_PACK_ALIGNMENT, 1);
                glReadPixels (0, 0, latest.width, latest.height, GL_RGBA, GL_UNSIGNED_BYTE, latest.rgba.data());
                captureRequested = false;
                captured = true;
            }
        }
        // Counted last: whoever sees the new number knows that this frame's callback and read-back
        // are over.
        frames.fetch_add (1);
    }

    std::atomic<int> frames{ 0 }, glErrors{ 0 };
    std::function<void (juce::OpenGLContext&)> onFrame;

    std::mutex frameMutex;
    // The test sets the request and clears the result; the render thread does the reverse once
    // `latest` is filled.
    bool captureRequested = false, captured = false;
    Frame latest;
    // Set by the harness before the context is attached, since the render thread reads them
    // without the mutex.
    int physicalWidth = 0, physicalHeight = 0;
};

/** A real OpenGL context on a window of the Xvfb display, with the editor's renderer on it. */
class GLHarness
{
public:
    enum class Profile
    {
        core32,
        legacy
    };

    GLHarness (int logicalWidth, int logicalHeight, float scale = 1.0f, Profile profile = Profile::core32)
        : width (logicalWidth), height (logicalHeight), renderScale (scale)
    {
        juce::Desktop::getInstance().setGlobalScaleFactor (scale);
        renderer = std::make_unique<CapturingRenderer> (context, 60.0f);
        renderer->setUseGlsl330 (profile == Profile::core32);
        // A 400 x 300 target at scale 1.5 is read back as 600 x 450 pixels.
        renderer->physicalWidth = juce::roundToInt ((float) width * scale);
        renderer->physicalHeight = juce::roundToInt ((float) height * scale);

        target.setBounds (0, 0, width, height);
        target.setOpaque (true);
        target.addToDesktop (0);
        target.setVisible (true);

        // This and the version must be set before attachTo(), as JUCE does not accept them on an
        // attached context.
        context.setComponentPaintingEnabled (false);
        context.setOpenGLVersionRequired (profile == Profile::core32 ? juce::OpenGLContext::openGL3_2
                                                                     : juce::OpenGLContext::defaultGLVersion);
        context.attachTo (target);
    }

    ~GLHarness()
    {
        // Detaching ends the rendering, so no frame can be under way while the components and the
        // renderer go. The components go first because they may refer to the renderer.
        context.detach();
        components.clear();
        renderer.reset();
        target.removeFromDesktop();
        // The scale belongs to the whole process and would otherwise carry over into the next
        // test.
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        pumpMessages();
    }

    /** Lets `count` more frames be drawn; false on a time-out. */
    bool waitFrames (int count, int timeoutMs = 10000)
    {
        // Counts from the frames drawn so far: at 40, a count of 2 waits for 42. Messages are
        // dispatched meanwhile, so timers and asynchronous updates go on.
        const auto until = renderer->frames.load() + count;
        return pumpMessagesUntil ([&] { return renderer->frames.load() >= until; }, timeoutMs);
    }

    /** The next complete frame, drawn after everything the test set up so far. */
    Frame capture()
    {
        // One frame may have begun before the test's last change; the second to finish began after
        // it.
        if (!waitFrames (2))
            ADD_FAILURE() << "no frames were drawn";
        {
            const std::scoped_lock sl (renderer->frameMutex);
            // Cleared together with the new request, so that an earlier capture is not taken for
            // this one.
            renderer->captured = false;
            renderer->captureRequested = true;
        }
        const auto done = pumpMessagesUntil (
            [&]
            {
                const std::scoped_lock sl (renderer->frameMutex);
                return renderer->captured;
            },
            10000);
        if (!done)
            ADD_FAILURE() << "no frame was read back";
        // Copies the frame under the mutex. After a time-out this is the previous capture, or an
        // empty frame if there was none.
        const std::scoped_lock sl (renderer->frameMutex);
        return renderer->latest;
    }

    /** Adds a component to the target at the logical bounds, visible. */
    template <typename ComponentType>
    ComponentType& add (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds)
    {
        // Taken before the move below; the component stays at the same address when the list takes
        // ownership.
        auto& c = *component;
        target.addAndMakeVisible (c);
        c.setBounds (bounds);
        components.push_back (std::move (component));
        return c;
    }

    // Destroys a component that add() took over, so references to it end here.
    void remove (juce::Component& c)
    {
        target.removeChildComponent (&c);
        components.erase (
            std::remove_if (components.begin(), components.end(), [&] (auto& p) { return p.get() == &c; }),
            components.end());
    }

    int width, height;
    float renderScale;
    juce::OpenGLContext context;
    std::unique_ptr<CapturingRenderer> renderer;
    juce::Component target;
    std::vector<std::unique_ptr<juce::Component>> components;
};

/** A visualiser whose drawing is the test's own code, over the whole of its bounds. */
class ProbeGLComponent : public OpenGLVisualizerComponent
{
public:
    ProbeGLComponent (std::weak_ptr<VisualizersDSP> dsp, OpenGLVisualizersRenderer& r)
        : OpenGLVisualizerComponent (std::move (dsp), r)
    {
        useCachedImage = false;
    }
    // Leaves while the hooks still exist and virtual calls still reach this class; in the base's
    // destructor both would be gone.
    ~ProbeGLComponent() override { leaveRenderer(); }

    // No lock guards the hooks, so set them before the component can be drawn.
    std::function<void (juce::OpenGLContext&)> onInitialise, onRender;
    std::function<void()> onRelease;
    std::function<void (juce::Graphics&)> onPaintCached;
    // Raised before the hook runs: a count of 3 says that the third call has begun, not that its
    // hook has finished.
    std::atomic<int> initialisations{ 0 }, releases{ 0 }, renders{ 0 };

protected:
    void initialiseOpenGL (juce::OpenGLContext& c) override
    {
        ++initialisations;
        if (onInitialise)
            onInitialise (c);
    }
    void paintCachedImage (juce::Graphics& g) override
    {
        if (onPaintCached)
            onPaintCached (g);
    }
    void renderOpenGL (juce::OpenGLContext& c) override
    {
        ++renders;
        if (onRender)
            onRender (c);
    }
    void releaseOpenGL() override
    {
        ++releases;
        if (onRelease)
            onRelease();
    }
};

/** A font from a system package, read at run time. */
inline const juce::MemoryBlock& testFontData()
{
    // Loaded once, on first use, and kept until the program ends. The block stays empty if the
    // file cannot be read.
    static const juce::MemoryBlock data = []
    {
        juce::MemoryBlock block;
        juce::File ("/usr/share/fonts/opentype/jura/Jura-Regular.otf").loadFileAsData (block);
        return block;
    }();
    return data;
}
} // namespace BV::Test
