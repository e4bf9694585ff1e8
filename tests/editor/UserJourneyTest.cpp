#include "EditorFixture.h"
#include "editor/WindowState.h"

#include "brenvo_plugins_opengl/analysis/DigitalMeterDSP.h"

#include <algorithm>

using namespace EditorTest;
using R = Resources;

namespace
{
/** How long an effect of a real event may take to show: the sanitizers slow the message thread
    several times over. */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int effectTimeoutMs = 30000;
#else
constexpr int effectTimeoutMs = 10000;
#endif

/** Real pointer and key events, sent through the X server's test extension by xdotool, while the
    message loop runs: the editor sees exactly what a user's mouse and keyboard would give it.
    Each step's effect is awaited (see expectSoon), never assumed after a pause; the slowest
    effect is kept for the log. */
class Pointer
{
public:
    static bool available() { return juce::File ("/usr/bin/xdotool").existsAsFile(); }

    void run (const juce::StringArray& args)
    {
        juce::StringArray command{ "xdotool" };
        command.addArray (args);
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (command, 0)) << command.joinIntoString (" ");
        ASSERT_TRUE (BV::Test::pumpMessagesUntil ([&] { return !process.isRunning(); }, effectTimeoutMs))
            << command.joinIntoString (" ");
        sent = juce::Time::getMillisecondCounter();
        // A hand does not move faster than this; what the events did is checked by the caller.
        pause (100);
    }

    // xdotool's own --sync waits for good when the pointer is already there, so the arrival is
    // checked here.
    void moveTo (juce::Point<int> p)
    {
        run ({ "mousemove", juce::String (p.x), juce::String (p.y) });
        ASSERT_TRUE (expectSoon ([&] { return juce::Desktop::getMousePosition() == p; }, "pointer moved"))
            << p.toString() << " " << juce::Desktop::getMousePosition().toString();
    }
    void moveTo (juce::Component& c) { moveTo (c.getScreenBounds().getCentre()); }

    /** Clicks the middle of the component. Unless told otherwise, first waits until the editor
        knows the pointer is over it, which a menu's items, drawn by their window, never are. */
    void click (juce::Component& c, bool checkHover = true)
    {
        moveTo (c);
        if (checkHover)
            expectOver (c);
        waitOutDoubleClick();
        run ({ "click", "1" });
        lastClick = juce::Time::getMillisecondCounter();
    }

    void doubleClick (juce::Component& c)
    {
        moveTo (c);
        expectOver (c);
        waitOutDoubleClick();
        run ({ "click", "--repeat", "2", "--delay", "60", "1" });
        lastClick = juce::Time::getMillisecondCounter();
    }

    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        moveTo (from);
        run ({ "mousedown", "1" });
        // In steps, as a hand moves.
        for (int step = 1; step <= 8; ++step)
            moveTo (from + (to - from) * step / 8);
        run ({ "mouseup", "1" });
    }

    void type (const juce::String& text) { run ({ "type", "--delay", "30", text }); }
    void key (const juce::String& name) { run ({ "key", name }); }

    /** Delivers messages until the condition holds, for at most the effect timeout; notes how
        long after the last event it took. */
    bool expectSoon (const std::function<bool()>& condition, const char* what)
    {
        const auto ok = BV::Test::pumpMessagesUntil (condition, effectTimeoutMs);
        if (!ok)
            std::cout << what << ": the last click was on " << lastUnder << "\n";
        const auto took = (int) (juce::Time::getMillisecondCounter() - sent);
        if (ok && took > slowest)
        {
            slowest = took;
            slowestStep = what;
        }
        return ok;
    }

    /** Delivers messages for a while, as a user who reads what appeared. */
    static void pause (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            if (!juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (2);
    }

    int slowest = 0;
    juce::String slowestStep;
    juce::String lastUnder;

private:
    /** Waits until the editor has seen the pointer arrive, so that the click follows the move
        there, and notes what lies under it: a control may be covered by another one that works
        the same parameter. */
    void expectOver (juce::Component& c)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto target = c.getScreenBounds().getCentre().toFloat();
        EXPECT_TRUE (expectSoon (
            [&] { return source.getComponentUnderMouse() != nullptr && source.getScreenPosition() == target; },
            "pointer seen"));
        auto* under = source.getComponentUnderMouse();
        lastUnder = juce::String (under != nullptr ? typeid (*under).name() : "nothing") + " \""
                    + (under != nullptr ? under->getName() : juce::String()) + "\" for " + typeid (c).name() + " \""
                    + c.getName() + "\"";
    }

    /** Two clicks on one spot within the double-click time are one double-click, so a user who
        means two clicks leaves more time between them. */
    void waitOutDoubleClick()
    {
        const auto next = lastClick + (juce::uint32) juce::MouseEvent::getDoubleClickTimeout() + 100;
        const auto now = juce::Time::getMillisecondCounter();
        if (now < next)
            pause ((int) (next - now));
    }

    juce::uint32 lastClick = 0;
    juce::uint32 sent = juce::Time::getMillisecondCounter();
};

float plainValue (EditorRig& rig, R::ParamIndex index)
{
    auto& p = rig.parameter (index);
    return p.convertFrom0to1 (p.getValue());
}

using Windows = std::vector<juce::Component::SafePointer<juce::Component>>;

/** The windows on the desktop now. */
Windows desktopWindows()
{
    Windows windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        windows.emplace_back (desktop.getComponent (i));
    return windows;
}

/** The newest window on the desktop that was not among these and that the X server shows; null
    while there is none. A window that has gone since does not count, so a new one at its address
    does. */
juce::Component* newWindowSince (const Windows& before)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* c = desktop.getComponent (i);
        const auto wasThere = std::any_of (before.begin(), before.end(), [c] (const auto& w) { return w == c; });
        if (c != nullptr && !wasThere && BV::Test::isViewable (*c))
            return c;
    }
    return nullptr;
}

template <typename Type>
Type* findDescendant (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
        if (auto* found = findDescendant<Type> (*child))
            return found;
    }
    return nullptr;
}

/** The position of the item with this text among the items that a menu window shows: one
    component per item, in order, but for a separator at the end. -1 when it has none. */
int itemIndex (const juce::PopupMenu& menu, const juce::String& text)
{
    int index = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++index)
        if (it.getItem().text == text)
            return index;
    return -1;
}

const juce::PopupMenu* subMenu (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return it.getItem().subMenu.get();
    return nullptr;
}

/** Clicks the item with this text in the menu window that shows the given menu. A menu may close
    by itself (when it loses the focus, say), so the window is held safely and checked before every
    use. */
void chooseFromMenu (Pointer& pointer, juce::Component& shown, const juce::PopupMenu& menu, const juce::String& text)
{
    const juce::Component::SafePointer<juce::Component> window (&shown);
    const auto index = itemIndex (menu, text);
    ASSERT_GE (index, 0) << text;
    ASSERT_LT (index, window->getNumChildComponents()) << text;
    // Onto the item and across it, as a hand moves, so that the menu has lit the item up before
    // the click: a menu follows the pointer by polling.
    const juce::Component::SafePointer<juce::Component> item (window->getChildComponent (index));
    pointer.moveTo (item->getScreenBounds().getCentre() - juce::Point<int> (8, 0));
    Pointer::pause (150);
    ASSERT_NE (item.getComponent(), nullptr) << "the menu closed before " << text << " was chosen";
    pointer.click (*item, false);
}
} // namespace

/** Walks the editor as a new user would. It needs the pointer and keyboard focus of a display to
    itself, where no other program's window can cover the editor or take the focus, so CTest runs
    it on a display of its own (see the CMakeLists), which sets TOLVANE_OWN_DISPLAY. */
TEST (UserJourney, AUserWorksEveryPartOfTheEditorWithMouseAndKeys)
{
    if (!Pointer::available())
        GTEST_SKIP() << "xdotool is not installed (scripts/packages lists it)";
    if (juce::SystemStats::getEnvironmentVariable ("TOLVANE_OWN_DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "walks on a display of its own: UserJourney.OnADisplayOfItsOwn";

    EditorRig rig (2, 2, 750.0f);
    auto& editor = *rig.editor;
    editor.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    editor.setTopLeftPosition (40, 40);
    editor.setVisible (true);
    editor.toFront (true);
    Pointer pointer;
    ASSERT_TRUE (pointer.expectSoon ([&] { return editor.isShowing() && BV::Test::isViewable (editor); }, "open"));

    // Turn a knob: an upward drag widens.
    {
        auto& knob = rig.main().widthSlider;
        const auto before = plainValue (rig, R::WIDTH);
        const auto centre = knob.getScreenBounds().getCentre();
        pointer.drag (centre, centre - juce::Point<int> (0, 60));
        EXPECT_TRUE (pointer.expectSoon ([&] { return plainValue (rig, R::WIDTH) > before; }, "turn"));
    }

    // Switch the delay section on, and type into its knob: a double-click on the value opens its
    // editor.
    ASSERT_EQ (plainValue (rig, R::TIMING_ENABLED), 0.0f);
    pointer.click (rig.main().timingPowerButton);
    ASSERT_TRUE (pointer.expectSoon ([&] { return plainValue (rig, R::TIMING_ENABLED) == 1.0f; }, "delay on"));
    {
        auto& m = rig.main();
        auto& label = *m.timingLeftLabels[m.timingLeftSliders[0]->isVisible() ? 0 : 1];
        pointer.doubleClick (label.getValueLabel());
        ASSERT_TRUE (pointer.expectSoon ([&] { return label.getValueLabel().isBeingEdited(); }, "value editor"));
        pointer.key ("ctrl+a");
        pointer.type ("120");
        pointer.key ("Return");
        EXPECT_TRUE (pointer.expectSoon (
            [&] { return std::abs (plainValue (rig, R::TIMING_SAMPLES_L) - 120.0f) < 0.5f; }, "typed value"))
            << plainValue (rig, R::TIMING_SAMPLES_L);
    }

    // Convert the delay unit: 120 samples at 48 kHz are 2.5 ms.
    pointer.click (rig.main().timingTypeButton);
    EXPECT_TRUE (pointer.expectSoon ([&] { return plainValue (rig, R::TIMING_TYPE) == 1.0f; }, "delay unit"));
    EXPECT_NEAR (plainValue (rig, R::TIMING_MS_L), 2.5f, 0.01f);

    // Switch another section off and on, and a mode.
    pointer.click (rig.main().widthPowerButton);
    EXPECT_TRUE (pointer.expectSoon ([&] { return plainValue (rig, R::WIDTH_ENABLED) == 0.0f; }, "width off"));
    pointer.click (rig.main().widthPowerButton);
    EXPECT_TRUE (pointer.expectSoon ([&] { return plainValue (rig, R::WIDTH_ENABLED) == 1.0f; }, "width on"));
    pointer.click (rig.main().widthModeButton);
    EXPECT_TRUE (pointer.expectSoon ([&] { return plainValue (rig, R::WIDTH_MODE) == 1.0f; }, "width mode"));
    EXPECT_TRUE (pointer.expectSoon ([&] { return rig.main().midGainSlider.isVisible(); }, "mid-side knobs"));
    EXPECT_FALSE (rig.main().widthSlider.isVisible());

    // Listen to the bass.
    pointer.click (rig.main().bassMonoListenButton);
    EXPECT_TRUE (pointer.expectSoon ([&] { return rig.main().bassMonoListenButton.getToggleState(); }, "listen"));
    pointer.click (rig.main().bassMonoListenButton);
    EXPECT_TRUE (pointer.expectSoon ([&] { return !rig.main().bassMonoListenButton.getToggleState(); }, "listen off"));

    // Clip, then reset with a click on the lit LED.
    {
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        buffer.setSample (0, 3, 2.0f);
        rig.processor.getMeterDSP()->push (juce::dsp::AudioBlock<float> (buffer), 1.0f);
        ASSERT_TRUE (
            BV::Test::pumpMessagesUntil ([&] { return rig.main().clipLeds[0]->isVisible(); }, effectTimeoutMs));
        pointer.click (*rig.main().clipLeds[0]);
        EXPECT_TRUE (pointer.expectSoon ([&] { return !rig.main().clipLeds[0]->isVisible(); }, "clip reset"));
    }

    // Choose a high-pass slope from its menu: the third item, 18 dB per octave.
    {
        auto& desktop = juce::Desktop::getInstance();
        const auto windowsBefore = desktop.getNumComponents();
        const auto before = desktopWindows();
        pointer.click (rig.main().highpassSlopeButton);
        juce::Component* menu = nullptr;
        ASSERT_TRUE (pointer.expectSoon ([&] { return (menu = newWindowSince (before)) != nullptr; }, "slope menu"));
        ASSERT_EQ (menu->getNumChildComponents(), Resources::getInstance()->highpassSlopes.size());
        const juce::Component::SafePointer<juce::Component> shown (menu);
        Pointer::pause (300);
        ASSERT_NE (shown.getComponent(), nullptr) << "the slope menu closed by itself";
        pointer.click (*shown->getChildComponent (2), false);
        EXPECT_TRUE (pointer.expectSoon ([&] { return plainValue (rig, R::HP_SLOPE) == 2.0f; }, "slope"));
        EXPECT_TRUE (pointer.expectSoon ([&] { return desktop.getNumComponents() == windowsBefore; }, "menu closed"));
    }

    // Read a hint: with the help switched on from the settings menu, pointing at a control
    // explains it.
    {
        auto& header = *editor.getHeader();
        const auto before = desktopWindows();
        pointer.click (header.getSettingsButton());
        juce::Component* menu = nullptr;
        ASSERT_TRUE (pointer.expectSoon (
            [&] { return (menu = newWindowSince (before)) != nullptr && header.getSettingsMenu() != nullptr; },
            "settings menu"));
        Pointer::pause (300);
        chooseFromMenu (pointer, *menu, *header.getSettingsMenu(), "Display interactive help");
    }
    ASSERT_TRUE (pointer.expectSoon ([&] { return editor.getHintsPanel().isShowing(); }, "hints shown"));
    pointer.moveTo (rig.main().timingTypeButton);
    pointer.moveTo (rig.main().timingTypeButton.getScreenBounds().getCentre() + juce::Point<int> (1, 1));
    {
        // The title the button was registered with, and a text of its own.
        auto& hints = editor.getHintsPanel();
        juce::String title;
        for (const auto& entry : hints.getEntries())
            if (entry.component.getComponent() == &rig.main().timingTypeButton)
                title = entry.title;
        ASSERT_TRUE (title.isNotEmpty());
        EXPECT_TRUE (pointer.expectSoon ([&] { return hints.getTitle() == title; }, "hint")) << hints.getTitle();
        EXPECT_TRUE (hints.getMessage().isNotEmpty());
    }
    // And closed again with the panel's own button.
    pointer.click (editor.getHintsPanel().getCloseButton());
    ASSERT_TRUE (pointer.expectSoon ([&] { return !editor.getHintsPanel().isShowing(); }, "hints hidden"));

    // Save the state as a new preset: "Save as..." from the preset selector opens the file chooser
    // in the user preset folder, where the user types a name.
    auto& presets = editor.getHeader()->getPresetsComboBox();
    const auto saved = rig.processor.getPresetsManager()->getUserFolder().getChildFile ("Journey.pst");
    ASSERT_FALSE (saved.exists());
    {
        const auto before = desktopWindows();
        pointer.click (presets);
        juce::Component* menu = nullptr;
        ASSERT_TRUE (pointer.expectSoon ([&] { return (menu = newWindowSince (before)) != nullptr; }, "preset menu"));
        Pointer::pause (300);
        const auto withMenu = desktopWindows();
        chooseFromMenu (pointer, *menu, *presets.getRootMenu(), "Save as...");

        juce::FileChooserDialogBox* chooser = nullptr;
        ASSERT_TRUE (pointer.expectSoon (
            [&]
            {
                chooser = dynamic_cast<juce::FileChooserDialogBox*> (newWindowSince (withMenu));
                return chooser != nullptr;
            },
            "file chooser"));
        auto* browser = findDescendant<juce::FileBrowserComponent> (*chooser);
        ASSERT_NE (browser, nullptr);
        auto* nameBox = [&]() -> juce::TextEditor*
        {
            for (auto* child : browser->getChildren())
                if (auto* box = dynamic_cast<juce::TextEditor*> (child))
                    return box;
            return nullptr;
        }();
        ASSERT_NE (nameBox, nullptr);
        pointer.click (*nameBox);
        ASSERT_TRUE (pointer.expectSoon ([&] { return nameBox->hasKeyboardFocus (false); }, "name box"));
        pointer.key ("ctrl+a");
        pointer.type ("Journey");
        pointer.key ("Return");
        EXPECT_TRUE (pointer.expectSoon ([&] { return saved.existsAsFile(); }, "saved"))
            << "the chooser was in " << browser->getRoot().getFullPathName() << "; the home holds "
            << []
        {
            juce::StringArray names;
            for (const auto& f : juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                     .findChildFiles (juce::File::findFiles, true))
                names.add (f.getFullPathName());
            return names.joinIntoString (", ");
        }();
        EXPECT_TRUE (pointer.expectSoon ([&] { return presets.getText() == "Journey"; }, "preset name"))
            << presets.getText();
    }

    // Change a value, then load the saved preset back from the selector's "User" folder.
    pointer.click (rig.main().widthModeButton);
    ASSERT_TRUE (pointer.expectSoon ([&] { return plainValue (rig, R::WIDTH_MODE) == 0.0f; }, "changed mode"));
    EXPECT_TRUE (pointer.expectSoon ([&] { return presets.getText() == "Journey *"; }, "modified mark"))
        << presets.getText();
    {
        const auto before = desktopWindows();
        pointer.click (presets);
        juce::Component* menu = nullptr;
        ASSERT_TRUE (
            pointer.expectSoon ([&] { return (menu = newWindowSince (before)) != nullptr; }, "preset menu again"));
        Pointer::pause (300);
        const auto withMenu = desktopWindows();
        chooseFromMenu (pointer, *menu, *presets.getRootMenu(), "User");

        const auto* userMenu = subMenu (*presets.getRootMenu(), "User");
        ASSERT_NE (userMenu, nullptr);
        juce::Component* folder = nullptr;
        ASSERT_TRUE (
            pointer.expectSoon ([&] { return (folder = newWindowSince (withMenu)) != nullptr; }, "user folder"));
        Pointer::pause (300);
        chooseFromMenu (pointer, *folder, *userMenu, "Journey");
        EXPECT_TRUE (pointer.expectSoon ([&] { return plainValue (rig, R::WIDTH_MODE) == 1.0f; }, "loaded"));
        EXPECT_TRUE (pointer.expectSoon ([&] { return presets.getText() == "Journey"; }, "loaded name"))
            << presets.getText();
    }

    // Switch the theme, then work a knob of the rebuilt section.
    pointer.click (editor.getHeader()->getThemeButton());
    ASSERT_TRUE (pointer.expectSoon ([&] { return editor.getThemeIndex() == 1; }, "theme"));
    pointer.click (rig.main().widthModeButton);
    EXPECT_TRUE (pointer.expectSoon ([&] { return plainValue (rig, R::WIDTH_MODE) == 0.0f; }, "rebuilt mode"));

    // Drag the corner: the editor grows in its own aspect and remembers the width.
    ASSERT_NE (editor.resizableCorner, nullptr);
    const auto corner = editor.resizableCorner->getScreenBounds().getCentre();
    pointer.drag (corner, corner + juce::Point<int> (200, 0));
    EXPECT_TRUE (pointer.expectSoon ([&] { return editor.getWidth() > 750; }, "corner"));
    EXPECT_NEAR ((double) editor.getHeight(), editor.getWidth() * 1013.0 / 1427.0, 1.0);
    EXPECT_FLOAT_EQ (std::dynamic_pointer_cast<BV::SliderParameter> (setting (R::PLG_W))->getValue(),
                     (float) editor.getWidth());

    pointer.click (editor.getHeader()->getThemeButton());
    EXPECT_TRUE (pointer.expectSoon ([&] { return editor.getThemeIndex() == 0; }, "theme back"));
    setStoredWidth (750.0f);

    std::cout << "slowest effect: " << pointer.slowest << " ms after its events (" << pointer.slowestStep << ")\n";
}
