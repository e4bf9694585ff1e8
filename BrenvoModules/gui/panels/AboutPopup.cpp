/*
 * Shows an about window: a logo, rows of name and value, two link buttons and a credit line,
 * inside a vertically scrolling viewport. The popup owns both the viewport and the content, and
 * passes fonts and logo on to the content. Its resized drives the layout by giving the content a
 * width, from which the content works out its own height. A mouse press on the popup emits the
 * close signal.
 */
#include "gui/panels/AboutPopup.h"

#include "ProductIdentity.h"
#include "gui/update/WebBrowser.h"
#include "gui/widgets/HostType.h"
#include "presets/resources/ResourceIds.h"

namespace BV
{
namespace
{
juce::String formatName()
{
    switch (getHostType().getPluginLoadedAs())
    {
        case juce::AudioProcessor::wrapperType_VST:
            return "VST";
        case juce::AudioProcessor::wrapperType_VST3:
            return "VST3";
        case juce::AudioProcessor::wrapperType_AudioUnit:
            return "AU";
        case juce::AudioProcessor::wrapperType_AudioUnitv3:
            return "AUv3";
        case juce::AudioProcessor::wrapperType_AAX:
            return "AAX";
        case juce::AudioProcessor::wrapperType_Standalone:
            return "Standalone";
        default:
            return "Undefined";
    }
}

/** The font at height h, or smaller so that the text fits the width. */
juce::Font fitted (juce::Font font, float height, const juce::String& text, int width)
{
    // Text width grows about in proportion to font height, so one measurement is enough. At height
    // 17, text 200 wide in a space of 100 gets height 8.5. Empty text measures 0 and is left
    // alone, which avoids a division by zero.
    font = font.withHeight (height);
    const auto textWidth = font.getStringWidthFloat (text);

    if (textWidth > 0.0f && textWidth >= (float) width)
        font = font.withHeight (height * (float) width / textWidth);

    return font;
}
} // namespace

// Creates the children without placing them; resized does that and expects both buttons and the
// credit label to exist.
AboutContent::AboutContent (const juce::String& downloadUrl, const juce::String& downloadButtonText)
    : acknowledgmentsUrl (Identity::acknowledgmentsPage)
{
    addRow ("Version", Identity::versionString);
    addRow ("Build", juce::String (Identity::buildNumber));
    addRow ("Format", formatName());

    // The address itself serves as the button text when no text is given.
    const auto text = downloadButtonText.isNotEmpty() ? downloadButtonText : downloadUrl;
    downloadButton = std::make_unique<Button> (text);
    downloadButton->setButtonText (text);
    // The lambda keeps its own copy of the address, so it does not depend on the constructor's
    // argument still existing at click time.
    downloadButton->onClick = [address = juce::URL (downloadUrl)] { openInBrowser (address); };
    downloadButton->setValue (Ids::Button::cursor, (int) juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (*downloadButton);

    acknowledgmentsButton = std::make_unique<Button> ("Acknowledgments");
    acknowledgmentsButton->setButtonText ("Acknowledgments");
    acknowledgmentsButton->onClick = [this] { openInBrowser (acknowledgmentsUrl); };
    acknowledgmentsButton->setValue (Ids::Button::cursor, (int) juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (*acknowledgmentsButton);

    // The year is read once, when the content is created.
    creditLabel = std::make_unique<Label> (makeCreditLine (juce::Time::getCurrentTime().getYear()));
    creditLabel->setJustificationType (juce::Justification::centred);
    creditLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*creditLabel);
}

juce::String AboutContent::makeCreditLine (int currentYear)
{
    return juce::String (Identity::companyName) + juce::String::fromUTF8 (BRENVO_CREDIT_SUFFIX)
           + juce::String (BRENVO_CREDIT_FIRST_YEAR) + "-" + juce::String (currentYear);
}

void AboutContent::setFonts (juce::Font newValueFont, juce::Font newNameFont)
{
    valueFont = newValueFont;
    nameFont = newNameFont;
    resized();
}

// Works on a copy, so the caller keeps its drawable. A later call replaces the earlier logo, and
// resized places the new one.
void AboutContent::setLogo (const juce::Drawable& drawable)
{
    logo = drawable.createCopy();
    addAndMakeVisible (*logo);
    resized();
}

void AboutContent::addRow (const juce::String& name, const juce::String& value)
{
    auto nameLabel = std::make_unique<Label> (name);
    auto valueLabel = std::make_unique<Label> (value);
    nameLabel->setJustificationType (juce::Justification::centredRight);
    valueLabel->setJustificationType (juce::Justification::centredLeft);

    for (auto* label : { nameLabel.get(), valueLabel.get() })
    {
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }

    rows.emplace_back (std::move (nameLabel), std::move (valueLabel));
    // Gives the new row the current colours, since no colour change needs to happen after it is
    // added.
    colourChanged();
}

void AboutContent::resized()
{
    // Leaves 35 pixels on both sides and splits the rest into two columns. At width 370, e is 300
    // and h is 150: names span 31 to 181 and values 189 to 339, so the 8 pixel gap is centred.
    const auto e = juce::jmax (0, getWidth() - 70);
    const auto h = e / 2;
    const auto logoHeight = findIntValue (Ids::About::logoHeight);
    const auto logoGap = findIntValue (Ids::About::gapAfterLogo);
    const auto logoTop = findIntValue (Ids::About::logoTop);
    const auto creditGap = findIntValue (Ids::About::gapBeforeCredit);
    const juce::Rectangle<int> logoArea (35, logoTop, e, logoHeight);

    // A drawable is fitted by a transform that keeps its proportions. It takes precedence over a
    // logo component, which gets plain bounds.
    if (logo != nullptr)
        logo->setTransformToFit (logoArea.toFloat(), juce::RectanglePlacement::centred);
    else if (logoComponent != nullptr)
        logoComponent->setBounds (logoArea);

    auto lastBottom = 0;

    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Rows are 29 pixels apart. With a logo height of 60 and a gap of 20, the first starts at
        // 115 and the second at 144.
        const auto y = logoHeight + logoGap + 35 + 29 * (int) i;
        auto& [name, value] = rows[i];
        name->setBounds (31, y, h, 17);
        value->setBounds (h + 39, y, h, 17);
        name->setFont (fitted (nameFont, 17.0f, name->getText(), h));
        value->setFont (fitted (valueFont, 17.0f, value->getText(), h));
        lastBottom = value->getBottom();
    }

    // The minimum of 139 equals the bottom of a fourth row (35 + 3 * 29 + 17), so the buttons stay
    // put for up to four rows and move down from the fifth on.
    downloadButton->setBounds (35, juce::jmax (lastBottom, logoHeight + logoGap + 139) + 31, e, 15);
    acknowledgmentsButton->setBounds (35, downloadButton->getBottom() + 5, e, 15);
    creditLabel->setBounds (35, acknowledgmentsButton->getBottom() + creditGap, e, 16);
    creditLabel->setFont (valueFont.withHeight (16.0f));
}

// Works in two passes. The first size triggers resized at the new width with a provisional height;
// vertical positions do not depend on the height, so the credit line's bottom then gives the final
// one, plus 40 pixels of margin.
void AboutContent::fitToWidth (int width)
{
    setSize (juce::jmax (0, width), 2000);
    setSize (getWidth(), juce::jmax (0, creditLabel->getBottom() + 40));
}

void AboutContent::colourChanged()
{
    // Colours count whether set on this component or on its look and feel. When neither has one,
    // the labels keep the colours they have.
    const auto specified = [this] (int id)
    { return isColourSpecified (id) || getLookAndFeel().isColourSpecified (id); };

    if (specified (Ids::About::namesColour))
    {
        const auto colour = findColour (Ids::About::namesColour);

        // Rows are added, and recoloured, before the credit line exists.
        if (creditLabel != nullptr)
            creditLabel->setColour (juce::Label::textColourId, colour);

        for (auto& row : rows)
            row.first->setColour (juce::Label::textColourId, colour);
    }

    if (specified (Ids::About::valuesColour))
        for (auto& row : rows)
            row.second->setColour (juce::Label::textColourId, findColour (Ids::About::valuesColour));
}

AboutPopup::AboutPopup (const juce::String& downloadUrl, const juce::String& downloadButtonText) : Popup ("About...")
{
    viewport = std::make_unique<juce::Viewport>();
    // Shows a vertical scroll bar when needed and no horizontal one, as the content is fitted to
    // the popup's width.
    viewport->setScrollBarsShown (true, false, true, false);
    addAndMakeVisible (*viewport);

    content = std::make_unique<AboutContent> (downloadUrl, downloadButtonText);
    // Passing false leaves ownership with the popup, so the viewport does not delete the content.
    viewport->setViewedComponent (content.get(), false);
    content->setVisible (true);
}

// Detaches the content first, so the viewport holds no reference to it while the members are being
// destroyed.
AboutPopup::~AboutPopup() { viewport->setViewedComponent (nullptr, false); }

void AboutPopup::setFonts (juce::Font valueFont, juce::Font nameFont) { content->setFonts (valueFont, nameFont); }

void AboutPopup::setLogo (const juce::Drawable& drawable) { content->setLogo (drawable); }

void AboutPopup::mouseDown (const juce::MouseEvent& e)
{
    // Positions are relative to the popup, so a press outside its bounds does not close it.
    if (e.x >= 0 && e.y >= 0 && e.x < getWidth() && e.y < getHeight())
        closeSignal.emit();
}

void AboutPopup::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (outlineColour);
    g.drawRect (getLocalBounds(), 1);
}

void AboutPopup::resized()
{
    viewport->setBounds (getLocalBounds());
    // The content takes the popup's width but its own height; the viewport scrolls when that is
    // taller than the popup.
    content->fitToWidth (getWidth());
}
} // namespace BV
