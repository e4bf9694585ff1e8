/*
 * Checks the about box: where its rows, buttons and credit line are placed, what they show, which
 * pages the buttons open, how it is recoloured and when it asks to close. Each test builds an
 * AboutBox, whose constructor attaches the look-and-feel, adds the popup and sizes it, so the
 * layout is done by the time the test reads any bounds. References taken from the popup's content
 * are valid only while that AboutBox lives.
 */
#include "gui/panels/AboutPopup.h"
#include "ProductIdentity.h"
#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/update/WebBrowser.h"
#include "presets/resources/ResourceIds.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** The about box in a parent that carries the widget set's look-and-feel, as the editor does. */
struct AboutBox
{
    // The default height of 465 is just above the 462 of the content, so nothing scrolls unless a
    // test asks for less.
    explicit AboutBox (const juce::String& buttonText = "Download latest version", int width = 300, int height = 465)
        : popup ("https://brenvo.example/tolvane#download", buttonText)
    {
        parent.setLookAndFeel (&lookAndFeel);
        parent.setBounds (0, 0, 600, 600);
        parent.addAndMakeVisible (popup);
        // The size comes last, so the layout it sets off already finds its values through the
        // parent's look-and-feel.
        popup.setBounds (0, 0, width, height);
    }

    ~AboutBox()
    {
        // This body runs before the members are destroyed, so the popup is out of the parent and
        // the parent no longer points to the look-and-feel when they go.
        parent.removeAllChildren();
        parent.setLookAndFeel (nullptr);
    }

    // Declared first and so destroyed last, after the components that use it.
    BV::LookAndFeel lookAndFeel;
    juce::Component parent;
    BV::AboutPopup popup;
};
} // namespace

TEST (AboutBox, StacksItsRowsButtonsAndCreditLineFromTheLayoutValues)
{
    AboutBox box;
    auto& content = box.popup.getContent();
    const auto& rows = content.getRows();
    ASSERT_EQ (rows.size(), 3u);

    // e = 300 - 70 = 230, h = 115; the first row at 140 + 33 + 35 = 208.
    const int tops[]{ 208, 237, 266 };

    // The rows step by 29, which is 17 of height and a gap of 12. The columns are 115 wide with 8
    // between them, from 31 to 146 and from 154 to 269, so 31 is left free on either side.
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (rows[i].first->getBounds(), juce::Rectangle<int> (31, tops[i], 115, 17));
        EXPECT_EQ (rows[i].second->getBounds(), juce::Rectangle<int> (154, tops[i], 115, 17));
    }

    EXPECT_EQ (content.getDownloadButton().getBounds(), juce::Rectangle<int> (35, 343, 230, 15));
    EXPECT_EQ (content.getAcknowledgmentsButton().getBounds(), juce::Rectangle<int> (35, 363, 230, 15));
    EXPECT_EQ (content.getCreditLabel().getBounds(), juce::Rectangle<int> (35, 406, 230, 16));
    // The credit line ends at 406 + 16 = 422, and 40 pixels follow below it.
    EXPECT_EQ (content.getHeight(), 462);
    EXPECT_EQ (content.getWidth(), 300);
}

TEST (AboutBox, ShowsVersionBuildFormatAndTheCreditLine)
{
    AboutBox box;
    const auto& rows = box.popup.getContent().getRows();
    const char* names[]{ "Version", "Build", "Format" };
    const char* values[]{ "1.1.0", "32335", "Undefined" }; // a test program is no plug-in format

    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (rows[i].first->getText(), names[i]);
        EXPECT_EQ (rows[i].second->getText(), values[i]);
    }

    // A fixed year keeps this comparison independent of the clock. The label itself is then
    // compared with the same function called for the current year.
    EXPECT_EQ (BV::AboutContent::makeCreditLine (2026), juce::String::fromUTF8 ("Brenvo Ltd.\xc2\xae 2019-2026"));
    EXPECT_EQ (box.popup.getContent().getCreditLabel().getText(),
               BV::AboutContent::makeCreditLine (juce::Time::getCurrentTime().getYear()));
    // Both flags start as true, so a false can only have been written by the call.
    bool self = true, children = true;
    box.popup.getContent().getCreditLabel().getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}

TEST (AboutBox, ButtonsOpenTheirPages)
{
    // Declared outside the loop so that it gathers the pages of both passes: two boxes with two
    // buttons each make four addresses.
    BV::Test::OpenedPages opened;

    // An empty button text makes the button show the address itself.
    for (const auto& [text, shown] :
         { std::pair<juce::String, juce::String>{ "Download latest version", "Download latest version" },
           { "", "https://brenvo.example/tolvane#download" } })
    {
        AboutBox box (text);
        EXPECT_EQ (box.popup.getContent().getDownloadButton().getButtonText(), shown);
        EXPECT_EQ (box.popup.getContent().getDownloadButton().findIntValue (BV::Ids::Button::cursor),
                   (int) juce::MouseCursor::PointingHandCursor);
        box.popup.getContent().getDownloadButton().triggerClick();
        box.popup.getContent().getAcknowledgmentsButton().triggerClick();
        // triggerClick only posts a message, so the queue has to be run while this pass's box
        // still exists.
        BV::Test::pumpMessages();
    }

    ASSERT_EQ (opened.addresses.size(), 4u);
    EXPECT_EQ (opened.addresses[0], "https://brenvo.example/tolvane#download");
    EXPECT_EQ (opened.addresses[1], BV::Identity::acknowledgmentsPage);
}

TEST (AboutBox, FitsALongValueIntoHalfTheWidth)
{
    AboutBox box;
    auto& content = box.popup.getContent();
    content.addRow ("Format", "A plug-in format with an unusually long name");
    // The row was added after the first layout, so the content has to be fitted again before the
    // row has a place and a font size.
    content.fitToWidth (300);

    const auto& row = content.getRows().back();
    const auto font = row.second->getFont();
    EXPECT_LT (font.getHeight(), 17.0f);
    // Half of 300 - 70 = 230 is 115. The font shrinks only until the text fills that width, and
    // only in this row: the first row keeps its 17.
    EXPECT_NEAR (font.getStringWidthFloat (row.second->getText()), 115.0f, 0.5f);
    EXPECT_FLOAT_EQ (content.getRows()[0].second->getFont().getHeight(), 17.0f);
}

TEST (AboutBox, ANarrowContentKeepsItsRowsApart)
{
    AboutBox box ("Download latest version", 50);
    const auto& rows = box.popup.getContent().getRows();
    // 50 - 70 is negative, so the widths stop at 0. The vertical step stays 29 because it does not
    // depend on the width.
    EXPECT_EQ (rows[0].first->getWidth(), 0);
    EXPECT_EQ (box.popup.getContent().getDownloadButton().getWidth(), 0);
    EXPECT_EQ (rows[1].first->getY() - rows[0].first->getY(), 29);
    EXPECT_EQ (rows[2].first->getY() - rows[1].first->getY(), 29);
}

TEST (AboutBox, ScrollsOnlyWhenLowerThanItsContent)
{
    // The content is 462 high: 465 holds it, 400 does not.
    for (const auto& [height, scrolls] : { std::pair{ 465, false }, std::pair{ 400, true } })
    {
        AboutBox box ("Download latest version", 300, height);
        EXPECT_EQ (box.popup.getViewport().canScrollVertically(), scrolls) << height;
        EXPECT_FALSE (box.popup.getViewport().canScrollHorizontally());
    }
}

TEST (AboutBox, RecoloursNamesAndValuesFromItsLookAndFeel)
{
    AboutBox box;
    auto& content = box.popup.getContent();
    EXPECT_EQ (content.getRows()[0].first->findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (content.getRows()[0].second->findColour (juce::Label::textColourId), juce::Colour (0xffd3d3d3));

    BV::LookAndFeel themed;
    themed.setColour (BV::Ids::About::namesColour, juce::Colours::orange);
    themed.setColour (BV::Ids::About::valuesColour, juce::Colours::green);
    // Setting another look-and-feel on the parent notifies its children, and that is how the
    // labels get their new colours without a new layout or a new box.
    box.parent.setLookAndFeel (&themed);

    EXPECT_EQ (content.getRows()[2].first->findColour (juce::Label::textColourId), juce::Colours::orange);
    EXPECT_EQ (content.getCreditLabel().findColour (juce::Label::textColourId), juce::Colours::orange);
    EXPECT_EQ (content.getRows()[2].second->findColour (juce::Label::textColourId), juce::Colours::green);
    // themed was declared after box and is destroyed first, so the parent must stop using it
    // before the test ends.
    box.parent.setLookAndFeel (&box.lookAndFeel);
}

TEST (AboutBox, APressOnThePopupAsksToClose)
{
    AboutBox box;
    int closes = 0;
    box.popup.getCloseSignal().connect ([&] { ++closes; });

    // Calls mouseDown directly and so skips JUCE's hit test, which would never deliver a point
    // outside the popup.
    const auto press = [&] (juce::Point<float> at)
    {
        box.popup.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f,
                                               0.0f, 0.0f, 0.0f, &box.popup, &box.popup, {}, at, {}, 1, false));
    };

    press ({ 10, 10 });
    press ({ 300, 10 }); // outside: x runs up to, not including, the width
    EXPECT_EQ (closes, 1);
}

TEST (AboutBox, Picture)
{
    AboutBox box;
    const auto image = box.popup.createComponentSnapshot (box.popup.getLocalBounds());
    BV::Test::savePng (image, "tolvane-about-box");
    // The point lies just inside the outline, where the plain background shows.
    EXPECT_EQ (image.getPixelAt (150, 2), juce::Colour (0xff202020));
    EXPECT_EQ (image.getPixelAt (0, 100), juce::Colours::white); // the outline
}
