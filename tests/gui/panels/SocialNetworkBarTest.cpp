/*
 * Checks the layout, the links and the hover colour of a bar with four square buttons. Sizes are
 * checked right after setBounds, clicks are delivered by pumping messages while OpenedPages
 * records the addresses, and colours are read from snapshots.
 */
#include "gui/panels/SocialNetworkBar.h"
#include "ProductIdentity.h"
#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/update/WebBrowser.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

TEST (SocialNetworkBar, SpreadsFourSquareButtonsBetweenItsMargins)
{
    BV::SocialNetworkBar bar;
    bar.setBounds (0, 0, 300, 30);

    // 280 pixels between the margins, 160 of them free: 20 on each side of each button.
    const int lefts[]{ 30, 100, 170, 240 };

    // The first button starts at 10 + 20 = 30, and each next one is 30 + 2 * 20 = 70 further on.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (bar.getChildComponent (i), &bar.getButton (i));
        EXPECT_TRUE (bar.getButton (i).isVisible());
        EXPECT_EQ (bar.getButton (i).getBounds(), juce::Rectangle<int> (lefts[i], 0, 30, 30)) << i;
    }

    bar.setBounds (0, 0, 100, 30); // narrower than four squares: they share the 80 pixels
    EXPECT_EQ (bar.getButton (0).getWidth(), 20);
    EXPECT_EQ (bar.getButton (3).getRight(), 90);

    // Two margins of 10 do not fit into 15 pixels, so the widths must stop at 0 and not turn
    // negative.
    bar.setBounds (0, 0, 15, 30);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (bar.getButton (i).getWidth(), 0);
}

TEST (SocialNetworkBar, EachButtonOpensItsOwnPage)
{
    BV::SocialNetworkBar bar;
    // Replaces the browser launcher until it is destroyed, so no page really opens.
    BV::Test::OpenedPages opened;

    bar.getButton (2).triggerClick();
    BV::Test::pumpMessages();
    ASSERT_EQ (opened.addresses.size(), 1u);
    EXPECT_EQ (opened.addresses[0], BV::Identity::socialPages[2]);

    for (int i : { 0, 1, 3 })
        bar.getButton (i).triggerClick();
    BV::Test::pumpMessages();

    ASSERT_EQ (opened.addresses.size(), 4u);
    // Addresses are kept in click order, 2, 0, 1, 3, so entry 1 belongs to button 0.
    EXPECT_EQ (opened.addresses[1], BV::Identity::socialPages[0]);
    EXPECT_EQ (opened.addresses[3], BV::Identity::socialPages[3]);
}

TEST (SocialNetworkBar, DarkensAButtonUnderTheMouseOnly)
{
    BV::LookAndFeel lookAndFeel;
    BV::SocialNetworkBar bar;
    bar.setLookAndFeel (&lookAndFeel);
    bar.setBounds (0, 0, 300, 30);
    auto& button = bar.getButton (0);

    EXPECT_EQ (BV::Test::paintToImage (button).getPixelAt (1, 1).getAlpha(), 0);

    // The look-and-feel lays its state tint over the background, so the dark colour shows
    // through within a few steps.
    const auto isDark = [] (juce::Colour c)
    {
        return c.getAlpha() > 0 && std::abs (c.getRed() - 0x15) <= 3 && std::abs (c.getGreen() - 0x16) <= 3
               && std::abs (c.getBlue() - 0x17) <= 3;
    };

    for (const auto state : { juce::Button::buttonOver, juce::Button::buttonDown })
    {
        button.setState (state);
        const auto pixel = BV::Test::paintToImage (button).getPixelAt (3, 15);
        EXPECT_TRUE (isDark (pixel)) << pixel.toDisplayString (true);
    }

    EXPECT_FALSE (button.isToggleable());
    // Detaches the look-and-feel before both objects are destroyed.
    bar.setLookAndFeel (nullptr);
}
