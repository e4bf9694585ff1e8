/*
 * Checks the defaults a BV::LookAndFeel holds, the order in which lookups ask a component and a
 * look-and-feel, and the calculations built on them: button state styles, image placement,
 * splitting of value texts, and popup menu sizes. Every test that needs a look-and-feel builds one
 * on the stack, so a value set in one test does not reach the next. JUCE does not own a
 * look-and-feel that is attached to a component or made the default, so those tests detach it
 * before it goes out of scope.
 */
#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/widgets/ComponentBase.h"
#include "presets/resources/ResourceIds.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = BV::Ids;

TEST (LookAndFeelDefaults, HoldEveryKindAsStored)
{
    BV::LookAndFeel lf;

    // A juce::var carries its own type, and plain comparison converts between types, so an int 5
    // would pass for 5.0. The expected type is therefore written down beside each value.
    enum class Kind
    {
        integer,
        real,
        boolean,
        text
    };
    struct Case
    {
        int id;
        Kind kind;
        juce::var expected;
    };

    // Each kind occurs at least once. The literal decides the type of the expected var: 5.0 makes
    // a double, 100 an int and true a bool, so it has to agree with the Kind next to it.
    const Case cases[]{
        { Ids::Button::cornerSize, Kind::real, 5.0 },
        { Ids::Button::crossFadeMs, Kind::integer, 100 },
        { Ids::Button::crossFadeSteps, Kind::integer, 10 },
        { Ids::Button::alphaHitTest, Kind::boolean, true },
        { Ids::ComboBox::arrowShown, Kind::boolean, true },
        { Ids::ComboBox::arrowTop, Kind::real, 0.375 },
        { Ids::Slider::splitPattern, Kind::text, "([0-9.]*) *([a-zA-Z]+)" },
        // Single-precision constants widened, not the double literals.
        { Ids::Slider::disabledAlphaFactor, Kind::real, static_cast<double> (0.6f) },
        { Ids::Rotary::arcThickness, Kind::real, static_cast<double> (0.1f) },
        { Ids::Slider::fineWheelIntervalMs, Kind::integer, 50 },
        { Ids::LabelForSlider::holdMs, Kind::integer, 2000 },
        { Ids::About::logoHeight, Kind::integer, 140 },
    };

    for (const auto& c : cases)
    {
        // This has to be an ASSERT: it leaves the test when the id is missing, before the pointer
        // from findValue is dereferenced below.
        ASSERT_TRUE (lf.isValueSpecified (c.id)) << std::hex << c.id;
        const auto* v = lf.findValue (c.id);

        // Checking the type separately makes a failure say which kind was expected, and it also
        // catches a table row whose literal does not match its Kind.
        switch (c.kind)
        {
            case Kind::integer:
                EXPECT_TRUE (v->isInt()) << std::hex << c.id;
                break;
            case Kind::real:
                EXPECT_TRUE (v->isDouble()) << std::hex << c.id;
                break;
            case Kind::boolean:
                EXPECT_TRUE (v->isBool()) << std::hex << c.id;
                break;
            case Kind::text:
                EXPECT_TRUE (v->isString()) << std::hex << c.id;
                break;
        }

        // Compares type and value together, so a stored int 5 would not equal an expected 5.0.
        EXPECT_TRUE (v->equalsWithSameType (c.expected)) << std::hex << c.id << " " << v->toString();
    }

    // Ids that no table sets stay unspecified.
    for (const auto id : { Ids::Linear::trackShown, Ids::Rotary::backgroundShown, Ids::Linear::trackColour,
                           Ids::Rotary::backgroundImage })
        EXPECT_FALSE (lf.isValueSpecified (id)) << std::hex << id;
}

TEST (LookAndFeelDefaults, KeepKindsAndLookAlikeColourIdsApart)
{
    BV::LookAndFeel lf;

    EXPECT_EQ (lf.findColour (Ids::ChangeLog::textColour), juce::Colour (0xFF000000));
    EXPECT_FALSE (lf.isColourSpecified (Ids::TickBox::fillColour)); // 0x420015A, not 0x4200015A

    // Fonts and images are looked up separately, so a font stored under a number does not make an
    // image with that number count as specified.
    EXPECT_TRUE (lf.isFontSpecified (Ids::RollingLabel::font));
    EXPECT_FALSE (lf.isImageSpecified (Ids::ComboBox::backgroundImage)); // the same number as an image

    EXPECT_EQ (lf.findFont (Ids::Button::font), juce::Font());
    EXPECT_EQ (lf.findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xB2000000));
}

// A value set on a component is found before the one in the look-and-feel. The sibling under the
// same parent shows that setValue changes only the component it is called on and leaves the shared
// default of 5.0 alone.
TEST (LookAndFeelLookups, AComponentsOverrideWinsForThatComponentOnly)
{
    BV::LookAndFeel lf;
    juce::Component parent;
    BV::ComponentBase<juce::Component> overriding, sibling;
    // Only the parent gets the look-and-feel. The children reach it through JUCE's search up the
    // parent chain, which the sibling's own lookup below relies on.
    parent.setLookAndFeel (&lf);
    parent.addChildComponent (overriding);
    parent.addChildComponent (sibling);

    overriding.setValue (Ids::Button::cornerSize, 9.0);

    // The look-and-feel is asked on behalf of a component here, while the last of the three checks
    // asks the component directly. Both ways must give the same 5.0 for the sibling.
    EXPECT_FLOAT_EQ (lf.findFloatValue (overriding, Ids::Button::cornerSize), 9.0f);
    EXPECT_FLOAT_EQ (lf.findFloatValue (sibling, Ids::Button::cornerSize), 5.0f);
    EXPECT_FLOAT_EQ (sibling.findFloatValue (Ids::Button::cornerSize), 5.0f);

    parent.setLookAndFeel (nullptr);
}

// A look-and-feel that is handed a component consults that component and itself, but not the
// look-and-feel attached further up. The component's own lookup starts from the look-and-feel it
// inherits, so it does find the parent's font.
TEST (LookAndFeelLookups, DoNotWalkToTheParentsLookAndFeelWhileTheComponentsOwnLookupDoes)
{
    BV::LookAndFeel parentLook, drawingLook;
    const juce::Font parentFont (27.0f);
    // The id is set in parentLook alone, and a height of 27 differs from that of a default
    // juce::Font, so a hit can only have come from the parent.
    parentLook.setFont (0x4209999, parentFont);

    juce::Component parent;
    BV::ComponentBase<juce::Component> child;
    parent.setLookAndFeel (&parentLook);
    parent.addChildComponent (child);

    // drawingLook is attached to nothing and has no font under this id, so the lookup ends in a
    // default juce::Font.
    EXPECT_EQ (drawingLook.findFont (child, 0x4209999), juce::Font());
    EXPECT_FALSE (drawingLook.isFontSpecified (child, 0x4209999));
    EXPECT_EQ (child.findFont (0x4209999), parentFont);

    parent.setLookAndFeel (nullptr);
}

TEST (ComponentLookups, ResolveToTheDefaultLookAndFeelWithoutAnySetOne)
{
    BV::LookAndFeel lf;
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);

    // Without a parent or a look-and-feel of its own, the component falls back to JUCE's
    // process-wide default, which is lf at this point.
    BV::ComponentBase<juce::Component> orphan;
    EXPECT_TRUE (orphan.findBoolValue (Ids::ComboBox::arrowShown));

    // Passing null makes JUCE return to its own built-in look-and-feel, which holds no such value.
    // It must happen before lf is destroyed, because the default outlives this test.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    EXPECT_FALSE (orphan.isValueSpecified (Ids::ComboBox::arrowShown));
}

//==================================================================================================
TEST (ButtonStateStyle, FollowsToggleThenDisabledDownOverNormal)
{
    BV::LookAndFeel lf;
    juce::TextButton button;
    button.setLookAndFeel (&lf);
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF102030));

    // Disabled and untoggled without own colours: the off text colour at half its alpha.
    button.setEnabled (false);
    // The two flags are over and down, in that order. The same style variable is filled again
    // further on for the pressed state.
    auto style = lf.getButtonStateStyle (button, false, false);
    // Half of 255 is 127.5, rounded to 128. The cast picks the withAlpha overload that takes 0 to
    // 255 instead of the one that takes a fraction from 0 to 1.
    EXPECT_EQ (style.textColour, juce::Colour (0xFF102030).withAlpha (static_cast<juce::uint8> (128)));
    EXPECT_EQ (style.fillColour, juce::Colour (0x00000000));
    EXPECT_FLOAT_EQ (style.opacity, 0.3f);

    // A disabled text colour set on the button is used unchanged.
    button.setColour (Ids::Button::textOffDisabledColour, juce::Colour (0xFF00FF00));
    EXPECT_EQ (lf.getButtonStateStyle (button, false, false).textColour, juce::Colour (0xFF00FF00));

    // Pressed and toggled with only the on image: that image at the down opacity.
    button.setEnabled (true);
    button.setToggleState (true, juce::dontSendNotification);
    const juce::Image onImage (juce::Image::ARGB, 2, 2, true);
    lf.setImage (Ids::Button::onImage, onImage);
    // Both flags are set, as they are while the mouse holds the button down, and the down state
    // wins over the over state.
    style = lf.getButtonStateStyle (button, true, true);
    // Copies of a juce::Image share their pixel data, so equal pointers prove that this very image
    // was chosen and not one that merely looks alike.
    EXPECT_EQ (style.image.getPixelData(), onImage.getPixelData());
    EXPECT_FLOAT_EQ (style.opacity, 0.75f);

    // Normal without its opacity value: 1.
    EXPECT_FLOAT_EQ (lf.getButtonStateStyle (button, false, false).opacity, 1.0f);

    // State colours count only when set on the button itself.
    lf.setColour (Ids::Button::stateOnOverColour, juce::Colours::red);
    // The colour is present in the look-and-feel, yet the fill stays transparent until the button
    // has the same id set on itself.
    EXPECT_EQ (lf.getButtonStateStyle (button, true, false).fillColour, juce::Colour (0x00000000));
    button.setColour (Ids::Button::stateOnOverColour, juce::Colours::red);
    EXPECT_EQ (lf.getButtonStateStyle (button, true, false).fillColour, juce::Colours::red);

    button.setLookAndFeel (nullptr);
}

TEST (ImageBounds, FitsTheImageIntoTheAreaLessTheMargins)
{
    const juce::Image image (juce::Image::ARGB, 100, 50, true);

    // Aspect kept: 50 x 50 area, limited by the width, so 50 x 25 centred at (5, 17.5).
    const auto kept = BV::LookAndFeel::getImageBounds (image, { 0, 0, 60, 60 }, 5.0f, 5.0f, true);
    // The transform maps image pixels into the target, so applying it to the image's own 100 x 50
    // rectangle gives the place where the image is drawn.
    const auto keptRect = juce::Rectangle<float> (0, 0, 100, 50).transformedBy (kept);
    EXPECT_FLOAT_EQ (keptRect.getX(), 5.0f);
    EXPECT_FLOAT_EQ (keptRect.getY(), 17.5f);
    EXPECT_FLOAT_EQ (keptRect.getWidth(), 50.0f);
    EXPECT_FLOAT_EQ (keptRect.getHeight(), 25.0f);

    // Stretched, and the area's own position is not added.
    const auto stretched = BV::LookAndFeel::getImageBounds (image, { 30, 30, 60, 40 }, 5.0f, 2.0f, false);
    // The margins count on both sides: 60 - 2 x 5 = 50 wide and 40 - 2 x 2 = 36 high, which is a
    // scale of 0.5 across and 0.72 down. The corner is at (5, 2), not at (35, 32).
    EXPECT_EQ (juce::Rectangle<float> (0, 0, 100, 50).transformedBy (stretched),
               juce::Rectangle<float> (5.0f, 2.0f, 50.0f, 36.0f));
}

TEST (ImageBounds, AnImageWithoutPixelsGetsTheIdentityInsteadOfDividingByZero)
{
    // A default-constructed juce::Image has a width and height of 0, so the scale would be 60 / 0.
    const auto t = BV::LookAndFeel::getImageBounds (juce::Image(), { 0, 0, 60, 60 }, 0.0f, 0.0f, true);
    EXPECT_TRUE (t.isIdentity());
}

TEST (SplitValueAndUnit, MatchesTheWholeTextOrLeavesItWhole)
{
    const juce::String pattern ("([0-9.]*) *([a-zA-Z]+)");
    struct Case
    {
        const char* text;
        const char* number;
        const char* unit;
    };

    // The pattern must cover the whole text. The minus sign and the percent sign belong to neither
    // group, so those texts go into number unsplit and unit is not written. Zero digits are
    // allowed, which is why "kHz" alone gives an empty number, and the space is optional, as
    // "12dB" shows.
    for (const auto& c : { Case{ "1.50 kHz", "1.50", "kHz" }, Case{ "-3.0 dB", "-3.0 dB", "kept" },
                           Case{ "kHz", "", "kHz" }, Case{ "50%", "50%", "kept" }, Case{ "12dB", "12", "dB" } })
    {
        // The unit starts with a marker, so a call that leaves it untouched can be told from one
        // that writes an empty string.
        juce::String number, unit ("kept");
        BV::splitValueAndUnit (c.text, pattern, number, unit);
        EXPECT_EQ (number, juce::String (c.number)) << c.text;
        EXPECT_EQ (unit, juce::String (c.unit)) << c.text;
    }
}

TEST (SplitValueAndUnit, APatternThatDoesNotCompileLeavesTheTextWhole)
{
    juce::String number, unit ("kept");
    // Both the group and the character class are left open, so no expression can be built. The
    // result is the same as for a text that does not match.
    BV::splitValueAndUnit ("1.5 kHz", "([0-9", number, unit);
    EXPECT_EQ (number, "1.5 kHz");
    EXPECT_EQ (unit, "kept");

    // A later good pattern still works.
    BV::splitValueAndUnit ("1.5 kHz", "([0-9.]*) *([a-zA-Z]+)", number, unit);
    // The failed pattern has left nothing behind that affects this call, and the whole text stored
    // in number before is replaced.
    EXPECT_EQ (number, "1.5");
}

TEST (PopupMenuItemSize, RoundsHalvesToEven)
{
    BV::LookAndFeel lf;
    int w = 0, h = 0;

    lf.getIdealPopupMenuItemSize ("", true, 30, w, h);
    // The height follows the font, not the 30 passed in, and a separator takes half of an item's
    // height. Rounding halves away from zero would give 11.
    EXPECT_EQ (h, 10); // 14 x 1.5 x 0.5 = 10.5
    lf.getIdealPopupMenuItemSize ("Item", false, 30, w, h);
    EXPECT_EQ (h, 21);
    // In the default rounding mode std::nearbyint takes halves to the even neighbour, so the
    // expected width is rounded by the same rule as the heights.
    EXPECT_EQ (w, static_cast<int> (std::nearbyint (juce::Font().getStringWidthFloat ("Item") * 1.3f + 30.0f)));

    lf.setMinimumPopupMenuItemWidth (500);
    lf.getIdealPopupMenuItemSize ("Item", false, 30, w, h);
    // The minimum is a lower bound: the computed width of the short text is below 500, so 500 is
    // returned.
    EXPECT_EQ (w, 500);
}

TEST (ComboBoxPopupOptions, UseAFixedItemHeightAndTheBoxWidth)
{
    BV::LookAndFeel lf;
    juce::ComboBox box;
    box.setBounds (0, 0, 120, 50);
    box.addItem ("a", 1);
    box.addItem ("b", 2);
    box.setSelectedId (2, juce::dontSendNotification);
    juce::Label label;

    const auto options = lf.getOptionsForComboBoxPopupMenu (box, label);
    // The box is 50 high, so an item height taken from the box would show up here. The menu's
    // width, in contrast, does follow the box.
    EXPECT_EQ (options.getStandardItemHeight(), 20);
    EXPECT_EQ (options.getMinimumWidth(), 120);
    EXPECT_EQ (options.getItemThatMustBeVisible(), 2);
    EXPECT_EQ (options.getMaximumNumColumns(), 1);
}
} // namespace
