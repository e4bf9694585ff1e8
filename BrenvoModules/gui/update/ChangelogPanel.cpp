#include "gui/update/ChangelogPanel.h"

#include "presets/resources/ResourceIds.h"

namespace BV
{
namespace
{
constexpr float headerHeight = 41.0f; // from an entry's top to its content's first baseline
constexpr float entryGap = 2.5f;
constexpr float leading = 2.5f;

float contentHeight (const juce::GlyphArrangement& glyphs) { return glyphs.getBoundingBox (0, -1, true).getHeight(); }
} // namespace

juce::Font ChangelogPanel::versionFont() { return juce::Font (20.0f).withTypefaceStyle ("Regular"); }
juce::Font ChangelogPanel::dateFont() { return juce::Font (14.0f).withTypefaceStyle ("Italic"); }
juce::Font ChangelogPanel::contentFont() { return juce::Font (16.0f).withTypefaceStyle ("Regular"); }

void ChangelogPanel::addEntry (const juce::String& version, const juce::String& date, const juce::String& content)
{
    const auto h = (float) getHeight();
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText (contentFont(), content, (float) getX(), h + headerHeight, (float) getWidth(),
                             juce::Justification::left, leading);

    const auto grown = juce::jmax (0, juce::roundToInt (h + headerHeight + contentHeight (glyphs) + entryGap));

    versions.push_back (version);
    dates.push_back (date);
    contents.push_back (std::move (glyphs));
    setSize (getWidth(), grown);
}

void ChangelogPanel::paint (juce::Graphics& g)
{
    g.setColour (getLookAndFeel().findColour (Ids::ChangeLog::textColour));

    auto y = 20.0f;
    auto version = versions.begin();
    auto date = dates.begin();

    for (const auto& content : contents)
    {
        g.setFont (versionFont());
        g.drawSingleLineText (*version, 0, juce::roundToInt (y));
        g.setFont (dateFont());
        const auto dateX = (int) std::ceil (versionFont().getStringWidthFloat (*version)) + 10;
        g.drawSingleLineText (*date, dateX, juce::roundToInt (y));

        if (!pathBuilt)
            content.createPath (contentPath);

        y += contentHeight (content) + headerHeight + entryGap;
        ++version;
        ++date;
    }

    g.fillPath (contentPath);
    pathBuilt = true;
}

void ChangelogViewport::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (Ids::ChangeLog::backgroundColour));
}
} // namespace BV
