#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <list>

namespace BV
{
/** The change log of the update notice: per entry a line with the version and, 10 pixels after
    it, the date in italics, then the content wrapped at the panel's width. Entries are laid out
    once, when added; the panel grows by each one. The content's glyph outlines are built into a
    path at the first paint and reused. Text colour: the look-and-feel colour
    Ids::ChangeLog::textColour. Message thread only. */
class ChangelogPanel : public juce::Component
{
public:
    ChangelogPanel() = default;

    /** Lays the content out at the panel's current width and adds its height to the panel's. */
    void addEntry (const juce::String& version, const juce::String& date, const juce::String& content);

    int getNumEntries() const noexcept { return (int) versions.size(); }
    const std::list<juce::GlyphArrangement>& getContents() const noexcept { return contents; }

    void paint (juce::Graphics&) override;

    static juce::Font versionFont();
    static juce::Font dateFont();
    static juce::Font contentFont();

private:
    std::list<juce::String> versions;
    std::list<juce::String> dates;
    std::list<juce::GlyphArrangement> contents;
    juce::Path contentPath;
    bool pathBuilt = false;
};

/** The viewport of the change log, filled with the look-and-feel colour
    Ids::ChangeLog::backgroundColour. */
class ChangelogViewport : public juce::Viewport
{
public:
    void paint (juce::Graphics&) override;
};
} // namespace BV
