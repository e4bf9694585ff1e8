#pragma once

#include "gui/update/WebBrowser.h"
#include "support/BareProcessor.h"
#include "support/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace BV::Test
{
/** A processor that only holds a parameter state, for widgets that bind host parameters. */
class ParameterHost : public BareProcessor
{
public:
    explicit ParameterHost (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : state (*this, nullptr, "STATE", std::move (layout))
    {
    }

    juce::AudioProcessorValueTreeState state;
};

/** A window on the test display holding one component, driven through its peer as the system's
    mouse would drive it (so hover, drag and click state are JUCE's own). */
class TestWindow
{
public:
    explicit TestWindow (juce::Component& content, int width = 400, int height = 300)
    {
        // Each window gets its own place on the screen, so that windows never overlap.
        static int windowsMade = 0;
        const auto slot = windowsMade++ % 8;
        holder.setBounds ((slot % 4) * 460, (slot / 4) * 360, width, height);
        holder.addAndMakeVisible (content);
        holder.addToDesktop (0);
        holder.setVisible (true);
        pumpMessages();

        // A label's editor commits as soon as its text changes without keyboard focus, as it
        // would when the user clicked elsewhere: the window takes the focus, as a person's would.
        holder.setWantsKeyboardFocus (true);
        holder.toFront (true);
        pumpMessagesUntil ([this] { return holder.getPeer() != nullptr && holder.getPeer()->isFocused(); }, 2000);
    }

    ~TestWindow()
    {
        holder.removeAllChildren();
        holder.removeFromDesktop();
    }

    juce::Component& getHolder() noexcept { return holder; }

    /** Positions are in the holder's coordinates. */
    void move (juce::Point<float> p, juce::ModifierKeys mods = {}) { send (p, mods.withoutMouseButtons()); }

    /** Starts a new gesture: the press does not chain with an earlier click. */
    void press (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        time += 1000;
        move (p, mods);
        send (p, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
    }

    void drag (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        send (p, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
    }

    void release (juce::Point<float> p, juce::ModifierKeys mods = {}) { send (p, mods.withoutMouseButtons()); }

    void click (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        press (p, mods);
        release (p, mods);
    }

    void doubleClick (juce::Point<float> p)
    {
        click (p);
        send (p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (p, {});
    }

    void wheel (juce::Point<float> p, float deltaY, juce::ModifierKeys mods = {})
    {
        move (p, mods);
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        juce::Desktop::setMousePosition (holder.localPointToGlobal (p).roundToInt());
        juce::ModifierKeys::currentModifiers = mods;
        holder.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p, nextTime(), details);
        juce::ModifierKeys::currentModifiers = {};
    }

private:
    void send (juce::Point<float> p, juce::ModifierKeys mods)
    {
        // JUCE reads hover from the system pointer, so the pointer goes there too.
        juce::Desktop::setMousePosition (holder.localPointToGlobal (p).roundToInt());
        juce::ModifierKeys::currentModifiers = mods;
        holder.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, nextTime());
    }

    juce::int64 nextTime() { return time += 20; }

    juce::Component holder;
    juce::int64 time = juce::Time::currentTimeMillis();
};

/** The component painted alone into an ARGB image, at one pixel per point. */
inline juce::Image paintToImage (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** Paints with a callback into a transparent ARGB image. */
template <typename Paint>
juce::Image paintWith (int width, int height, Paint&& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

/** While it lives, the addresses that would open in the browser are only written down here. */
struct OpenedPages
{
    OpenedPages()
    {
        BV::setBrowserLauncher (
            [this] (const juce::URL& u)
            {
                addresses.push_back (u.toString (true));
                return true;
            });
    }

    ~OpenedPages() { BV::setBrowserLauncher ({}); }

    OpenedPages (const OpenedPages&) = delete;
    OpenedPages& operator= (const OpenedPages&) = delete;

    std::vector<juce::String> addresses;
};

/** Writes an image where a person can look at it. */
inline void savePng (const juce::Image& image, const juce::String& name)
{
    const auto file = juce::File ("/tmp").getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace BV::Test
