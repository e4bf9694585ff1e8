#include "gui/panels/SocialNetworkBar.h"

#include "ProductIdentity.h"
#include "gui/update/WebBrowser.h"
#include "presets/common/CommonResources.h"
#include "presets/resources/ResourceIds.h"

namespace BV
{
SocialNetworkBar::SocialNetworkBar()
{
    auto* icons = CommonResources::getInstance();
    juce::Drawable* const marks[4]{ icons->pageIcon.get(), icons->microblogIcon.get(), icons->photoIcon.get(),
                                    icons->videoIcon.get() };

    for (int i = 0; i < 4; ++i)
        initSVGButton (*buttons[i], {}, marks[i], juce::URL (Identity::socialPages[i]));

    setInterceptsMouseClicks (true, true);
}

void SocialNetworkBar::initSVGButton (SVGButton& button, juce::Colour, juce::Drawable* icon, juce::URL address)
{
    button.setToggleable (false);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    button.setColour (Ids::Button::backgroundOffOverColour, juce::Colour (0xff151617));
    button.setColour (Ids::Button::backgroundOffDownColour, juce::Colour (0xff151617));
    button.setSVG (Ids::SvgButton::offDrawable, icon);
    button.setValue (Ids::SvgButton::insetX, 0.2f);
    button.setValue (Ids::SvgButton::insetY, 0.2f);
    button.onClick = [address] { openInBrowser (address); };
    addAndMakeVisible (button);
}

void SocialNetworkBar::resized()
{
    juce::FlexBox row;
    row.justifyContent = juce::FlexBox::JustifyContent::spaceAround;

    for (auto* button : buttons)
        row.items.add (juce::FlexItem (*button).withFlex (1.0f).withMaxWidth ((float) getHeight()));

    row.performLayout (juce::Rectangle<int> (10, 0, juce::jmax (0, getWidth() - 20), juce::jmax (0, getHeight())));
}
} // namespace BV
