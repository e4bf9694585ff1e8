#pragma once

#include "gui/widgets/Buttons.h"

namespace BV
{
/** A row of four icon buttons that open the maker's and its partner firm's social-network pages
    in the default browser. The header's settings menu shows it as one of its items. Message
    thread only. */
class SocialNetworkBar : public juce::Component
{
public:
    SocialNetworkBar();

    void resized() override;

    SVGButton& getButton (int index) noexcept { return *buttons[index]; }

private:
    void initSVGButton (SVGButton&, juce::Colour, juce::Drawable* icon, juce::URL address);

    SVGButton pageButton{ "" };
    SVGButton microblogButton{ "" };
    SVGButton photoButton{ "" };
    SVGButton videoButton{ "" };
    SVGButton* const buttons[4]{ &pageButton, &microblogButton, &photoButton, &videoButton };
};
} // namespace BV
