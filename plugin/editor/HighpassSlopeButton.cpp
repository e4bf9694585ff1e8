/*
 * Paints a filter icon and a slope number from two parameters read at paint time. The listeners
 * only ask for a repaint, so no copy of either value is kept that could grow stale.
 */
#include "editor/HighpassSlopeButton.h"

#include "editor/PluginEditor.h"

HighpassSlopeButton::HighpassSlopeButton (PluginEditor& e, juce::AudioProcessorValueTreeState& s,
                                          const juce::String& parameterId, const juce::String& name)
    : BV::Button (name), editor (e), state (s), slopeParameterId (parameterId)
{
    addParamListener (parameterId, &state, [this] { repaint(); });
    addParamListener (Resources::id (Resources::HP_ENABLED), &state, [this] { repaint(); });
}

juce::String HighpassSlopeButton::slopeText (int slopeIndex)
{
    // Index 2 gives "18"; an index outside the list gives an empty text instead of a wrong number.
    static const juce::StringArray texts{ "6", "12", "18", "24" };
    return juce::isPositiveAndBelow (slopeIndex, texts.size()) ? texts[slopeIndex] : juce::String();
}

void HighpassSlopeButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    const auto* enabledValue = state.getRawParameterValue (Resources::id (Resources::HP_ENABLED));
    const auto* slopeValue = state.getRawParameterValue (slopeParameterId);
    const auto enabled = enabledValue != nullptr && enabledValue->load() != 0.0f;
    // The raw value is the choice's index. A missing parameter becomes -1, for which slopeText
    // returns nothing.
    const auto slope = slopeValue != nullptr ? (int) slopeValue->load() : -1;

    const auto& theme = editor.getTheme();
    g.setColour (enabled ? theme.textColour : theme.iconColour);

    // A theme without the icon still gets the number.
    if (auto* icon = enabled ? theme.highpassIconText.get() : theme.highpassIcon.get())
        icon->drawWithin (g, { 0.0f, 0.0f, 0.9f * w, h },
                          juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid, 1.0f);

    g.setFont (editor.getFont (2));
    g.drawText (slopeText (slope), getLocalBounds(), juce::Justification::bottomRight, true);
}
