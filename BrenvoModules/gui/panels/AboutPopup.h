#pragma once

#include "gui/panels/Popup.h"
#include "gui/widgets/Buttons.h"
#include "gui/widgets/ComponentBase.h"
#include "gui/widgets/Label.h"

#include <memory>
#include <utility>
#include <vector>

namespace BV
{
/** What the about box scrolls: the logo area, rows of name and value (version, build, format),
    the download and acknowledgments buttons and the maker's credit line. Its layout values are
    the resources Ids::About::*; the name and value text colours follow the colours
    Ids::About::namesColour and valuesColour of the content or its look-and-feel. */
class AboutContent : public ComponentBase<juce::Component>
{
public:
    /** An empty button text puts the address itself on the download button. */
    AboutContent (const juce::String& downloadUrl, const juce::String& downloadButtonText);

    void setFonts (juce::Font valueFont, juce::Font nameFont);
    void setLogo (const juce::Drawable&);
    void addRow (const juce::String& name, const juce::String& value);

    /** Takes the width and grows or shrinks to the height its contents need. */
    void fitToWidth (int width);

    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override { colourChanged(); }
    /** A new parent may bring another look-and-feel. */
    void parentHierarchyChanged() override { colourChanged(); }

    // For inspection.
    const std::vector<std::pair<std::unique_ptr<Label>, std::unique_ptr<Label>>>& getRows() const noexcept
    {
        return rows;
    }
    Button& getDownloadButton() noexcept { return *downloadButton; }
    Button& getAcknowledgmentsButton() noexcept { return *acknowledgmentsButton; }
    Label& getCreditLabel() noexcept { return *creditLabel; }

    /** The credit line for a year: maker, legal form and rights mark, first year - that year. */
    static juce::String makeCreditLine (int currentYear);

private:
    juce::URL acknowledgmentsUrl;
    std::vector<std::pair<std::unique_ptr<Label>, std::unique_ptr<Label>>> rows;
    std::unique_ptr<Label> creditLabel;
    std::unique_ptr<Button> downloadButton;
    std::unique_ptr<Button> acknowledgmentsButton;
    std::unique_ptr<juce::Drawable> logo;
    std::unique_ptr<juce::Component> logoComponent;
    juce::Font nameFont, valueFont;
};

/** The about box: a popup over the editor that scrolls an AboutContent vertically. A press on
    the popup outside the content emits the close signal. */
class AboutPopup : public Popup
{
public:
    AboutPopup (const juce::String& downloadUrl, const juce::String& downloadButtonText);
    ~AboutPopup() override;

    void setFonts (juce::Font valueFont, juce::Font nameFont);
    void setLogo (const juce::Drawable&);

    AboutContent& getContent() noexcept { return *content; }
    juce::Viewport& getViewport() noexcept { return *viewport; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Colour backgroundColour{ 0xff202020 };
    juce::Colour outlineColour{ 0xffffffff };
    std::unique_ptr<AboutContent> content;
    std::unique_ptr<juce::Viewport> viewport;
};
} // namespace BV
