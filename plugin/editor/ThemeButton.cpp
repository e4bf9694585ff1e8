/*
 * Draws the theme switch and ties its toggle state to one choice of the theme setting. The
 * attachment links the button and the setting; painting reads nothing but the toggle state and the
 * size, to place the knob and to pick the bright or the plain drawing of the sun and of the moon.
 */
#include "editor/ThemeButton.h"

#include "editor/PluginEditor.h"

namespace
{
constexpr int lightTheme = 1;
const juce::Colour knobColour{ 0xffff6e1e };
} // namespace

ThemeButton::ThemeButton (PluginEditor& e, std::shared_ptr<BV::ChoiceParameter> themeSetting)
    : BV::Button (juce::String()), editor (e), setting (std::move (themeSetting))
{
    setClickingTogglesState (true);

    if (setting != nullptr)
        attachment = std::make_unique<BV::RadioChoiceParameterAttachment> (*setting, *this, lightTheme, true);
}

ThemeButton::~ThemeButton() { attachment.reset(); }

void ThemeButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto on = getToggleState();
    const auto& resources = *Resources::getInstance();

    // At 100 wide and 50 high the knob is 40 across and starts at x = 5 when on, or at x = 48 when
    // off.
    const auto knobX = on ? 0.05f * w : 0.48f * w;
    g.setColour (knobColour);
    g.fillEllipse (knobX, (h - 0.8f * h) / 2.0f, 0.8f * h, 0.8f * h);

    const auto large = 0.53f * h;
    const auto small = 0.4f * h;
    const juce::Rectangle<float> sunArea ((w - large) * 0.18f, (h - large) / 2.0f, large, large);
    const juce::Rectangle<float> moonArea ((w - small) - (w - small) * 0.22f, (h - small) / 2.0f, small, small);

    auto* sun = on ? resources.sunIconBright.get() : resources.sunIcon.get();
    auto* moon = on ? resources.moonIcon.get() : resources.moonIconBright.get();

    if (sun != nullptr)
        sun->drawWithin (g, sunArea, juce::RectanglePlacement::centred, 1.0f);
    if (moon != nullptr)
        moon->drawWithin (g, moonArea, juce::RectanglePlacement::centred, 1.0f);
}
