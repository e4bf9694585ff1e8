#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/widgets/AnimatedSprites.h"
#include "gui/widgets/ComponentBase.h"
#include "gui/widgets/ComponentPlacement.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MenuFunctions.h"
#include "presets/resources/ResourceIds.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = BV::Ids;

struct HookCounter : BV::ComponentBase<juce::Component>
{
    void fontOverrideChanged() override { ++fonts; }
    void imageOverrideChanged() override
    {
        ++images;
        BV::ComponentBase<juce::Component>::imageOverrideChanged();
    }
    void svgOverrideChanged() override { ++svgs; }
    void valueOverrideChanged() override { ++values; }
    int fonts = 0, images = 0, svgs = 0, values = 0;
};

TEST (ComponentBase, RunsAHookOnlyWhenTheStoredOverrideChanged)
{
    HookCounter c;
    const juce::Image image (juce::Image::ARGB, 2, 2, true);
    juce::DrawableRectangle drawable;

    c.setFont (1, juce::Font (12.0f));
    c.setFont (1, juce::Font (12.0f));
    c.setFont (1, juce::Font (14.0f));
    c.setImage (1, image);
    c.setImage (1, image);
    c.setImage (1, image.createCopy());
    c.setSVG (1, &drawable);
    c.setSVG (1, &drawable);
    c.setValue (1, true);
    c.setValue (1, true);
    c.setValue (1, 1); // the integer 1 over the bool true

    EXPECT_EQ (c.fonts, 2);
    EXPECT_EQ (c.images, 2);
    EXPECT_EQ (c.svgs, 1);
    EXPECT_EQ (c.values, 2);
    EXPECT_FALSE (c.getWantsKeyboardFocus());
}

TEST (ComponentBase, AbsentIdsGiveTheAbsentAnswers)
{
    BV::LookAndFeel lf;
    BV::ComponentBase<juce::Component> c;
    c.setLookAndFeel (&lf);

    EXPECT_TRUE (c.findStringValue (0x4201234).isEmpty());
    EXPECT_EQ (c.findSVG (0x4201234), nullptr);
    EXPECT_EQ (c.findFont (0x4201234), juce::Font());
    EXPECT_FALSE (c.findImage (0x4201234).isValid());

    c.setLookAndFeel (nullptr);
}

//==================================================================================================
TEST (Label, KeepsFontJustificationAndBorderAsResources)
{
    BV::Label label ("some text");
    EXPECT_EQ (label.getText(), "some text");
    EXPECT_TRUE (label.getName().isEmpty());
    EXPECT_FALSE (label.getWantsKeyboardFocus());
    EXPECT_EQ (label.getBorderSize(), juce::BorderSize<int> (0));

    const juce::Font own (22.0f, juce::Font::italic);
    const auto frameworkFont = label.juce::Label::getFont();
    label.setFont (own);
    EXPECT_EQ (label.getFont(), own);
    EXPECT_EQ (label.juce::Label::getFont(), frameworkFont); // the framework member is left alone

    label.setJustificationType (juce::Justification::topRight);
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::topRight));
    EXPECT_EQ (label.findIntValue (Ids::Label::justification), juce::Justification::topRight);

    label.setBorderSize ({ 1, 2, 3, 4 });
    EXPECT_EQ (label.getBorderSize(), juce::BorderSize<int> (1, 2, 3, 4));
}

TEST (Label, FallsBackToTheFrameworkFontWithoutAnyFontForItsId)
{
    BV::Label label;
    label.juce::Label::setFont (juce::Font (9.0f));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 9.0f);

    BV::LookAndFeel lf; // holds the label font id
    label.setLookAndFeel (&lf);
    EXPECT_EQ (label.getFont(), juce::Font());
    label.setLookAndFeel (nullptr);
}

/** The x of the first inked column, or -1. */
int firstInkedColumn (const juce::Image& image)
{
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 40)
                return x;
    return -1;
}

TEST (Label, DrawsWithItsResourceJustificationAndBorder)
{
    BV::LookAndFeel lf;
    BV::Label label ("Ab");
    label.setLookAndFeel (&lf);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setBounds (0, 0, 100, 20);

    label.setJustificationType (juce::Justification::centredLeft);
    EXPECT_LT (firstInkedColumn (BV::Test::paintToImage (label)), 5);

    label.setBorderSize ({ 0, 30, 0, 0 });
    const auto withBorder = firstInkedColumn (BV::Test::paintToImage (label));
    EXPECT_GE (withBorder, 30);
    EXPECT_LT (withBorder, 35);

    label.setJustificationType (juce::Justification::centredRight);
    EXPECT_GT (firstInkedColumn (BV::Test::paintToImage (label)), 70);

    label.setLookAndFeel (nullptr);
}

TEST (Label, TheInlineEditorTakesTheLabelsFontAndJustification)
{
    BV::LookAndFeel lf;
    BV::Label label ("12");
    label.setLookAndFeel (&lf);
    label.setBounds (0, 0, 100, 20);
    label.setFont (juce::Font (19.0f));
    label.setJustificationType (juce::Justification::centredRight);
    BV::Test::TestWindow window (label);

    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getJustificationType(), juce::Justification (juce::Justification::centredRight));
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 19.0f);

    label.hideEditor (true);
    label.setLookAndFeel (nullptr);
}

//==================================================================================================
struct RollingFixture
{
    RollingFixture()
    {
        rolling.setLookAndFeel (&lf);
        rolling.setBounds (0, 0, 50, 20);
        rolling.setVisible (true);
    }
    ~RollingFixture() { rolling.setLookAndFeel (nullptr); }

    /** Ticks until the label first moves; returns the count of ticks that did not move it. */
    int ticksBeforeFirstMove()
    {
        for (int ticks = 0; ticks < 10000; ++ticks)
        {
            const auto x = rolling.getLabel().getX();
            rolling.tick();
            if (rolling.getLabel().getX() != x)
                return ticks;
        }
        return -1;
    }

    BV::LookAndFeel lf;
    BV::RollingLabel rolling;
};

TEST (RollingLabel, StaysStillWhenTheTextFits)
{
    RollingFixture f;
    f.rolling.setText ("ab");
    EXPECT_FALSE (f.rolling.isRolling());
    EXPECT_EQ (f.rolling.getLabel().getX(), 0);
    EXPECT_EQ (f.rolling.getLabel().getWidth(),
               static_cast<int> (std::ceil (juce::Font().getStringWidthFloat ("ab0"))));
}

TEST (RollingLabel, PausesForTheGivenTimeInTicksBeforeEachPass)
{
    struct Case
    {
        int ticksPerSecond, pauseMs, expectedTicks;
    };

    for (const auto& c : { Case{ 60, 1000, 60 }, Case{ 30, 500, 15 } })
    {
        RollingFixture f;
        f.rolling.setValue (Ids::RollingLabel::ticksPerSecond, c.ticksPerSecond);
        f.rolling.setValue (Ids::RollingLabel::pauseMs, c.pauseMs);
        f.rolling.setValue (Ids::RollingLabel::speed, 6.0); // whole pixels from the first step
        f.rolling.setText ("a text far too long for fifty pixels");
        ASSERT_TRUE (f.rolling.isRolling());
        EXPECT_EQ (f.ticksBeforeFirstMove(), c.expectedTicks) << c.ticksPerSecond;
    }
}

TEST (RollingLabel, StartsAgainAfterTheTextHasLeft)
{
    RollingFixture f;
    f.rolling.setValue (Ids::RollingLabel::speed, 6.0); // 5 pixels a tick
    f.rolling.setText ("a text far too long for fifty pixels");
    const auto width = f.rolling.getLabel().getWidth();

    int lowest = 0;
    for (int i = 0; i < 60 + width / 5 + 5; ++i)
    {
        f.rolling.tick();
        lowest = juce::jmin (lowest, f.rolling.getLabel().getX());
    }

    // The last move takes it at most one step beyond its own width, then it is back at 0.
    EXPECT_LE (lowest, -width);
    EXPECT_GE (lowest, -width - 5);
    EXPECT_EQ (f.rolling.getLabel().getX(), 0);
}

TEST (RollingLabel, WithoutATickRateALongTextStaysStill)
{
    RollingFixture f;
    f.rolling.setValue (Ids::RollingLabel::ticksPerSecond, 0);
    f.rolling.setText ("a text far too long for fifty pixels");
    EXPECT_FALSE (f.rolling.isRolling());
}

//==================================================================================================
TEST (SetBoundsFloat, PlacesTheComponentExactlyOnTheRectangle)
{
    struct Case
    {
        juce::Rectangle<float> wanted;
        juce::Rectangle<int> bounds;
    };

    for (const auto& c : { Case{ { 10.25f, 5.5f, 20.5f, 10.0f }, { 10, 5, 21, 11 } },
                           Case{ { 3.0f, 4.0f, 50.0f, 60.0f }, { 3, 4, 50, 60 } },
                           Case{ { -2.5f, 0.0f, 5.0f, 1.0f }, { -3, 0, 6, 1 } } })
    {
        juce::Component component;
        BV::Utils::setBoundsFloat (component, c.wanted);
        EXPECT_EQ (component.getBounds(), c.bounds);

        // Where the component's own corners land in its parent.
        const auto placed = component.getBounds().toFloat().transformedBy (component.getTransform());
        EXPECT_NEAR (placed.getX(), c.wanted.getX(), 1e-4f);
        EXPECT_NEAR (placed.getY(), c.wanted.getY(), 1e-4f);
        EXPECT_NEAR (placed.getWidth(), c.wanted.getWidth(), 1e-4f);
        EXPECT_NEAR (placed.getHeight(), c.wanted.getHeight(), 1e-4f);
        EXPECT_EQ (BV::Utils::getBoundsFloat (component).getX(), placed.getX());
    }
}

TEST (SetBoundsFloat, WholeNumbersAndZeroSizesKeepTheIdentity)
{
    juce::Component whole, flat;
    BV::Utils::setBoundsFloat (whole, 1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE (whole.getTransform().isIdentity());

    BV::Utils::setBoundsFloat (flat, 1.5f, 2.0f, 0.0f, 4.0f);
    EXPECT_TRUE (flat.getTransform().isIdentity());
    EXPECT_EQ (flat.getBounds(), juce::Rectangle<int> (1, 2, 1, 4));
}

TEST (SetBoundsFloat, ClampsHugeRectanglesToTheIntegerRange)
{
    juce::Component component;
    BV::Utils::setBoundsFloat (component, -1.0e12f, 0.0f, 10.0f, 1.0e12f);
    EXPECT_EQ (component.getX(), std::numeric_limits<int>::min());
    EXPECT_EQ (component.getBottom(), std::numeric_limits<int>::max());
}

TEST (GetBoundsFloat, PassesTheBoundsThroughTheTransform)
{
    juce::Component component;
    component.setBounds (10, 20, 30, 40);
    EXPECT_EQ (BV::Utils::getBoundsFloat (component), juce::Rectangle<float> (10, 20, 30, 40));
    component.setTransform (juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (BV::Utils::getBoundsFloat (component), juce::Rectangle<float> (20, 40, 60, 80));
}

TEST (ColumnLayouts, ShareTheWidthLessTheMargins)
{
    BV::ComponentBase<juce::Component> container;
    container.setBounds (0, 0, 400, 100);
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<juce::Component*> items, captions;
    for (int i = 0; i < 8; ++i)
        owned.push_back (std::make_unique<juce::Component>());
    for (int i = 0; i < 4; ++i)
    {
        items.push_back (owned[static_cast<size_t> (i)].get());
        captions.push_back (owned[static_cast<size_t> (i + 4)].get());
    }

    BV::Utils::layoutColumns (container, items);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (BV::Utils::getBoundsFloat (*items[static_cast<size_t> (i)]),
                   juce::Rectangle<float> (10.0f + 100.0f * static_cast<float> (i), 0.0f, 80.0f, 100.0f));

    BV::Utils::layoutLabelledColumns (container, items, captions);
    EXPECT_EQ (BV::Utils::getBoundsFloat (*items[1]), juce::Rectangle<float> (110.0f, 0.0f, 80.0f, 80.0f));
    EXPECT_EQ (BV::Utils::getBoundsFloat (*captions[1]), juce::Rectangle<float> (110.0f, 80.0f, 80.0f, 20.0f));

    BV::Utils::layoutColumns (container, {}); // places nothing
}

TEST (TransformBetween, MapsOneRectangleOntoAnother)
{
    const auto t = BV::Utils::getTransformBetween ({ 10, 10, 20, 0 }, { 0, 5, 40, 30 });
    EXPECT_EQ (juce::Point<float> (10, 10).transformedBy (t), juce::Point<float> (0, 5));
    EXPECT_EQ (juce::Point<float> (30, 10).transformedBy (t), juce::Point<float> (40, 5));
}

//==================================================================================================
TEST (MenuFunctions, BuildPlainAndUntickableItems)
{
    juce::PopupMenu menu;
    int runs = 0;
    BV::addMenuItem (menu, 5, "Plain", false, true, [&] { ++runs; });
    BV::addUntickableMenuItem (
        menu, "Command", [&] { runs += 10; }, true);

    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().itemID, 5);
    EXPECT_FALSE (it.getItem().isEnabled);
    EXPECT_TRUE (it.getItem().isTicked);
    EXPECT_EQ (it.getItem().customCallback, nullptr);

    ASSERT_TRUE (it.next());
    const auto& command = it.getItem();
    EXPECT_EQ (command.itemID, -2);
    EXPECT_FALSE (command.isTicked);
    EXPECT_FALSE (command.action);
    ASSERT_NE (command.customCallback, nullptr);

    // Chosen, it runs the action and asks the menu to report nothing.
    EXPECT_FALSE (command.customCallback->menuItemTriggered());
    EXPECT_EQ (runs, 10);
}

//==================================================================================================
juce::Image stripOf (int frames, int frameSize, bool vertical)
{
    juce::Image strip (juce::Image::ARGB, vertical ? frameSize : frameSize * frames,
                       vertical ? frameSize * frames : frameSize, true);
    juce::Graphics g (strip);
    for (int i = 0; i < frames; ++i)
    {
        g.setColour (juce::Colour::fromHSV (static_cast<float> (i) / static_cast<float> (frames), 1.0f, 1.0f, 1.0f));
        g.fillRect (vertical ? juce::Rectangle<int> (0, i * frameSize, frameSize, frameSize)
                             : juce::Rectangle<int> (i * frameSize, 0, frameSize, frameSize));
    }
    return strip;
}

TEST (AnimatedSprites, ScalesTheCurrentFrameIntoTheCentre)
{
    const auto strip = stripOf (4, 100, false); // 400 x 100
    BV::AnimatedSprites sprites ({ &strip, 4, 10, false, 0, false, true });
    sprites.setBounds (0, 0, 200, 50);
    sprites.setCurrentFrame (2);

    const auto image = BV::Test::paintToImage (sprites);
    EXPECT_EQ (image.getPixelAt (100, 25), strip.getPixelAt (250, 50)); // frame 2 starts at x = 200
    EXPECT_EQ (image.getPixelAt (74, 25).getAlpha(), 0);                // drawn 50 x 50 from x = 75
    EXPECT_EQ (image.getPixelAt (126, 25).getAlpha(), 0);

    const auto vertical = stripOf (4, 100, true); // 100 x 400
    BV::AnimatedSprites tall ({ &vertical, 4, 10, true, 0, false, true });
    tall.setBounds (0, 0, 30, 50);
    const auto tallImage = BV::Test::paintToImage (tall);
    EXPECT_EQ (tallImage.getPixelAt (15, 25), vertical.getPixelAt (50, 50));
    EXPECT_EQ (tallImage.getPixelAt (15, 9).getAlpha(), 0); // 30 x 30 centred: y 10 to 39
    EXPECT_EQ (tallImage.getPixelAt (15, 40).getAlpha(), 0);
}

TEST (AnimatedSprites, LoopsOrStopsOnTheLastFrame)
{
    const auto strip = stripOf (3, 4, false);
    juce::Component parent;
    parent.setVisible (true);

    BV::AnimatedSprites looping ({ &strip, 3, 10, false, 1, false, true });
    parent.addAndMakeVisible (looping);
    EXPECT_TRUE (looping.isRunning());
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i)
    {
        looping.advance();
        frames.push_back (looping.getCurrentFrame());
    }
    EXPECT_EQ (frames, (std::vector<int>{ 1, 2, 1, 2, 1 }));

    BV::AnimatedSprites stopping ({ &strip, 3, 10, false, 0, true, true });
    parent.addAndMakeVisible (stopping);
    for (int i = 0; i < 5; ++i)
        stopping.advance();
    EXPECT_EQ (stopping.getCurrentFrame(), 2);
    EXPECT_FALSE (stopping.isRunning());

    // A hidden parent stops the timer at the next tick.
    parent.setVisible (false);
    looping.advance();
    EXPECT_FALSE (looping.isRunning());
}

TEST (AnimatedSprites, WithoutAFrameOrAParentDrawsAndAdvancesNothing)
{
    const juce::Image empty;
    const auto strip = stripOf (2, 4, false);

    for (const auto& settings : { BV::AnimatedSprites::Settings{ nullptr, 2, 10, false, 0, false, true },
                                  BV::AnimatedSprites::Settings{ &empty, 2, 10, false, 0, false, true },
                                  BV::AnimatedSprites::Settings{ &strip, 0, 10, false, 0, false, true } })
    {
        BV::AnimatedSprites sprites (settings);
        sprites.setBounds (0, 0, 20, 20);
        EXPECT_EQ (BV::Test::paintToImage (sprites).getPixelAt (10, 10).getAlpha(), 0);
        EXPECT_EQ (sprites.getHeightForWidth (20), 0);
    }

    BV::AnimatedSprites orphan ({ &strip, 2, 10, false, 0, false, true });
    orphan.setVisible (true);
    orphan.advance();
    EXPECT_EQ (orphan.getCurrentFrame(), 0);
    EXPECT_FALSE (orphan.isRunning());
}

TEST (AnimatedSprites, KeepsTheFramesAspectInItsSizeHints)
{
    const auto strip = stripOf (4, 100, false);
    BV::AnimatedSprites sprites ({ &strip, 4, 10, false, 0, false, true });
    EXPECT_EQ (sprites.getHeightForWidth (50), 50); // frames are square
    EXPECT_EQ (sprites.getWidthForHeight (80), 80);
}
} // namespace
