/*
 * Checks how popups open and close, how the dimming overlay fades, and which signals an alert's
 * buttons send. Most tests build a Stage, call show, hide or a fade, check what has changed before
 * any message is dispatched, then pump messages until the animation is over and check the resting
 * state. The animations run on JUCE's desktop-wide animator, which outlives a test, so a Stage
 * cancels whatever is left when it goes. The overlay's fade also needs a paint to start it, which
 * the tests supply by calling paint on an image.
 */
#include "gui/panels/AlertPopup.h"
#include "gui/panels/Overlay.h"
#include "gui/panels/Popup.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

using BV::Test::pumpMessages;
using BV::Test::pumpMessagesUntil;

namespace
{
// Both children start hidden, because addChildComponent does not make them visible. The parent is
// declared first, so it is destroyed after them.
struct Stage
{
    Stage()
    {
        parent.setBounds (0, 0, 400, 300);
        popup.setBounds (100, 100, 200, 100);
        parent.addChildComponent (popup);
        parent.addChildComponent (overlay);
        overlay.setBounds (parent.getLocalBounds());
    }

    // With false the animations stop where they are, instead of moving their components to the
    // final position.
    ~Stage() { juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false); }

    bool settle (int ms)
    {
        // The condition never holds, so messages are pumped for the whole time and a late
        // animation callback gets its chance to run before the checks that follow.
        return !pumpMessagesUntil ([] { return false; }, ms);
    }

    juce::Component parent;
    BV::Popup popup{ "Test" };
    BV::Overlay overlay;
};

const juce::Rectangle<int> full (100, 100, 200, 100);
// In integer arithmetic 100 + 199 / 2 = 199 and 100 + 99 / 2 = 149.
const juce::Rectangle<int> centre (199, 149, 1, 1); // (x + (w - 1) / 2, y + (h - 1) / 2)
} // namespace

TEST (Popup, GrowsOutOfItsCentreAndShrinksBackIntoIt)
{
    Stage s;
    s.popup.show (100);
    // No message has been pumped yet, so the collapse to one pixel happens inside show itself.
    EXPECT_EQ (s.popup.getBounds(), centre);
    EXPECT_EQ (s.popup.getAlpha(), 0.0f);
    EXPECT_TRUE (s.popup.isVisible());

    ASSERT_TRUE (pumpMessagesUntil ([&] { return s.popup.getBounds() == full && s.popup.getAlpha() == 1.0f; }));

    s.popup.hide (100);
    EXPECT_FALSE (s.popup.isVisible()); // only its snapshot shrinks

    s.settle (400);
    EXPECT_FALSE (s.popup.isVisible());
    EXPECT_EQ (s.popup.getBounds(), full);
    EXPECT_EQ (s.popup.getAlpha(), 1.0f);
}

TEST (Popup, HidingWhileOpeningKeepsTheFullSize)
{
    Stage s;
    s.popup.show (300);
    // No message runs between show and hide, so the bounds are still the centre pixel. The size to
    // restore must be the one from before show, not the current one.
    s.popup.hide (100);
    // 400 ms outlasts the 300 ms opening too, so a leftover step of it would spoil the checks
    // below.
    s.settle (400);
    EXPECT_FALSE (s.popup.isVisible());
    EXPECT_EQ (s.popup.getBounds(), full);
    EXPECT_EQ (s.popup.getAlpha(), 1.0f);

    // And it opens again at its real size.
    s.popup.show (50);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return s.popup.getBounds() == full && s.popup.getAlpha() == 1.0f; }));
}

TEST (Popup, ShowingWhileClosingRestoresTheShownSizeAndDropsTheEndOfTheHide)
{
    Stage s;
    s.popup.show (50);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return s.popup.getBounds() == full; }));

    s.popup.hide (300);
    s.popup.show (50); // the hide is cut short: the popup sits collapsed on its centre pixel
    EXPECT_EQ (s.popup.getBounds(), centre);
    EXPECT_TRUE (s.popup.isVisible());

    s.settle (500); // past the dropped end of the hide
    EXPECT_TRUE (s.popup.isVisible());
    EXPECT_EQ (s.popup.getBounds(), full);
    EXPECT_EQ (s.popup.getAlpha(), 1.0f);
}

TEST (Popup, ATinyPopupOpensFromItsTopLeftPixel)
{
    Stage s;

    for (const auto size : { juce::Rectangle<int> (20, 30, 0, 0), juce::Rectangle<int> (20, 30, 1, 7) })
    {
        // For the 1 x 7 popup the centre formula would give y = 30 + 6 / 2 = 33, but the expected
        // start is y = 30: a width of one pixel is enough to open from the corner.
        s.popup.setBounds (size);
        s.popup.show (10);
        EXPECT_EQ (s.popup.getPosition(), juce::Point<int> (20, 30));
        // With true the animation jumps to its end, so the next size is not set under a running
        // animation.
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    }
}

TEST (Overlay, DrawsNothingUntilItsFadeHasStartedThenDimsWithBlack)
{
    Stage s;
    s.overlay.fadeIn();
    EXPECT_TRUE (s.overlay.isVisible());
    EXPECT_TRUE (s.overlay.isFadePending());

    juce::Image first (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (first);
        s.overlay.paint (g);
    }
    EXPECT_EQ (first.getPixelAt (5, 5).getAlpha(), 0);
    EXPECT_FALSE (s.overlay.isFadePending());
    EXPECT_EQ (s.overlay.getAlpha(), 0.0f);

    juce::Image second (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (second);
        s.overlay.paint (g);
    }
    // 0x66 is 102 of 255, so 40 % black. A direct call to paint leaves out the component's own
    // alpha, which has only begun to rise from zero.
    EXPECT_EQ (second.getPixelAt (5, 5).getARGB(), 0x66000000u);

    // The fade the first paint started runs to full opacity.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return s.overlay.getAlpha() == 1.0f; }));

    s.overlay.fadeOut();
    EXPECT_FALSE (s.overlay.isVisible());
}

TEST (Overlay, AShowOrHideOfAPopupEndsTheOverlayFadeInOneStep)
{
    Stage s;
    s.overlay.fadeIn();
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    s.overlay.paint (g); // starts the fade
    ASSERT_LT (s.overlay.getAlpha(), 1.0f);

    s.popup.show (100);
    // Nothing is pumped after show, so the alpha reaches 1 within that call and not by the fade
    // running on.
    EXPECT_EQ (s.overlay.getAlpha(), 1.0f);
}

TEST (Overlay, APressRunsTheClickActionWhenThereIsOne)
{
    Stage s;
    juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &s.overlay, &s.overlay, {}, {}, {}, 1, false);
    s.overlay.mouseDown (press); // no action: nothing happens

    int clicks = 0;
    s.overlay.onClick = [&] { ++clicks; };
    s.overlay.mouseDown (press);
    s.overlay.mouseDown (press);
    EXPECT_EQ (clicks, 2);
}

TEST (Overlay, KeepsTheEditorsResizeCornerInFront)
{
    struct Editor : juce::AudioProcessorEditor
    {
        explicit Editor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
        {
            // The second true asks JUCE for a corner resizer. Without it resizableCorner would
            // stay null.
            setResizable (true, true);
            setSize (300, 200);
            addChildComponent (overlay);
        }

        BV::Overlay overlay;
    };

    BV::Test::ParameterHost host ({});
    Editor editor (host);
    ASSERT_NE (editor.resizableCorner, nullptr);

    editor.overlay.fadeIn();
    // JUCE paints children in index order, so the last one is in front.
    EXPECT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), editor.resizableCorner.get());
    EXPECT_TRUE (editor.overlay.isVisible());
}

TEST (AlertPopup, ButtonsEmitTheirSignalsAndOnlyTheFlaggedFirstButtonExists)
{
    for (const auto withFirst : { true, false })
    {
        SCOPED_TRACE (withFirst);
        BV::AlertPopup alert ("Title", "Message", "Cancel", withFirst, "Ok");
        alert.setBounds (0, 0, 500, 300);
        alert.setVisible (true);
        EXPECT_EQ (alert.getFirstButton() != nullptr, withFirst);

        int confirmed = 0, closed = 0;
        alert.confirmSignal.connect ([&] { ++confirmed; });
        alert.getCloseSignal().connect ([&] { ++closed; });

        // Without a first button there is nothing to click, and the confirm count must stay 0.
        if (auto* first = alert.getFirstButton())
        {
            // triggerClick only posts the click; the pump delivers it.
            first->triggerClick();
            pumpMessages();
            EXPECT_EQ (first->getHeight(), 55);
            EXPECT_LT (first->getRight(), alert.getSecondButton().getX());
        }

        alert.getSecondButton().triggerClick();
        pumpMessages();
        EXPECT_EQ (confirmed, withFirst ? 1 : 0);
        EXPECT_EQ (closed, 1);
        EXPECT_TRUE (alert.isVisible()); // neither button hides the alert by itself
        EXPECT_EQ (alert.getSecondButton().getHeight(), 55);

        // The layout area is (50, 35, w - 100, h - 55); the buttons sit in its lowest third.
        EXPECT_GE (alert.getSecondButton().getX(), 50);
        // For a width of 500 the area ends at 50 + (500 - 100) = 450.
        EXPECT_LE (alert.getSecondButton().getRight(), 450);
        // getBottom is one past the last row, so the button may start exactly where the message
        // ends.
        EXPECT_GT (alert.getSecondButton().getY(), alert.getMessage().getBottom() - 1);
    }
}
