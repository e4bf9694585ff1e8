/*
 * Dresses the controls inherited from the header base in the theme's icons and colours, adds the
 * theme button and lays everything out along one centre line. The constructor sets what depends on
 * the theme alone; resized calls updateImages first, then sets the font and the bounds, so images
 * follow each new size. The settings menu is filled through addLawSubmenu, which ties each item to
 * a choice parameter of the processor's hidden state.
 */
#include "editor/HeaderSection.h"

#include "editor/PluginEditor.h"

#include "ProductIdentity.h"
#include "gui/widgets/ComponentPlacement.h"
#include "gui/widgets/MenuFunctions.h"
#include "presets/resources/ResourceIds.h"
#include "presets/settings/SettingsManager.h"

namespace
{
const juce::Colour lightText{ 0xffdcdcdc };
const juce::Colour transparent{ 0x00000000 };

// Gives null when the setting is missing or is not a choice; the theme button receives that null
// as it is.
std::shared_ptr<BV::ChoiceParameter> themeSetting()
{
    return std::dynamic_pointer_cast<BV::ChoiceParameter> (
        BV::SettingsManager::getInstance()->prefs.getParameter (Resources::id (Resources::THEME)));
}
} // namespace

HeaderSection::HeaderSection (PluginEditor& e)
    : BV::HeaderBase<BV::SVGButton> (e, BV::Identity::manualPage, e.getProcessor().getPresetsManager(),
                                     &e.getProcessor().getNotInPresetsState(), Resources::id (Resources::BYPASS),
                                     Resources::id (Resources::HINTS)),
      editor (e), themeButton (e, themeSetting())
{
    using namespace BV::Ids;
    const auto& theme = editor.getTheme();

    headerLookAndFeel.setValue (ComboBox::arrowShown, false);
    headerLookAndFeel.setColour (juce::ComboBox::backgroundColourId, transparent);
    headerLookAndFeel.setColour (juce::TextButton::buttonColourId, transparent);
    headerLookAndFeel.setColour (juce::TextButton::buttonOnColourId, transparent);
    headerLookAndFeel.setColour (juce::Label::textColourId, lightText);
    headerLookAndFeel.setColour (juce::ComboBox::textColourId, lightText);
    headerLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, theme.panelColour);
    headerLookAndFeel.setColour (juce::PopupMenu::textColourId, lightText);

    setLookAndFeel (&headerLookAndFeel);
    addAndMakeVisible (themeButton);

    // The base may hold no bypass button, so each use in this class checks for null.
    if (bypassButton != nullptr)
    {
        // Off means that the sound is being processed, so the off state gets the accent icon and
        // the on state the plain one. This is the reverse of the settings button below, and
        // updateImages swaps the round images in the same way.
        bypassButton->setSVG (SvgButton::offDrawable, theme.powerIconAccent.get());
        bypassButton->setSVG (SvgButton::onDrawable, theme.powerIcon.get());
    }
    settingsButton.setSVG (SvgButton::offDrawable, theme.settingsIcon.get());
    settingsButton.setSVG (SvgButton::onDrawable, theme.settingsIconAccent.get());

    presetsComboBox.setValue (ComboBox::rightMargin, 0.0);
    presetsComboBox.setValue (ComboBox::leftMargin, 0.0);

    if (bypassButton != nullptr)
        editor.getHintsPanel().registerComponents (*bypassButton,
                                                   Resources::getInstance()->paramIDs[Resources::BYPASS]);
}

// The look-and-feel is a member here and is destroyed before the base class and its buttons, so it
// is detached first.
HeaderSection::~HeaderSection() { setLookAndFeel (nullptr); }

void HeaderSection::updateImages()
{
    using namespace BV::Ids;

    // Without an image set the buttons keep the images they have; the logo comes from the theme
    // and is set in any case.
    if (const auto* images = editor.getImageSet())
    {
        if (bypassButton != nullptr)
        {
            bypassButton->setImage (Button::offImage, images->roundButton[1]);
            bypassButton->setImage (Button::onImage, images->roundButton[0]);
        }
        settingsButton.setImage (Button::offImage, images->roundButton[0]);
        settingsButton.setImage (Button::onImage, images->roundButton[1]);
    }

    logoButton.setImages (editor.getTheme().productLogo.get());
}

void HeaderSection::resized()
{
    using namespace BV::Ids;
    updateImages();

    headerLookAndFeel.setFont (ComboBox::font, editor.getFont (3));
    headerLookAndFeel.setValue (SvgButton::insetY, (double) 0.35f);
    headerLookAndFeel.setValue (SvgButton::insetX, (double) 0.35f);
    headerLookAndFeel.setValue (ComboBox::arrowShown, false);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    struct Placement
    {
        juce::Component* control;
        float width, height, centreX;
    };

    // The preset box covers 0.325 to 0.675 of the width. The arrows are centred 0.02 of the width
    // outside its edges, at 0.305 and 0.695, and both offsets contain half the box's width, so a
    // change of that width has to be made in three places.
    const Placement placements[]{
        // control          width              height     horizontal centre
        { &presetsComboBox, 0.35f * w, 0.6f * h, 0.5f * w },
        { &previousButton, 0.75f * h, 0.75f * h, 0.5f * w - (0.02f * w + 0.175f * w) },
        { &nextButton, 0.75f * h, 0.75f * h, 0.5f * w + (0.02f * w + 0.175f * w) },
        { &themeButton, 1.73f * 0.64f * h, 0.64f * h, 0.7988f * w },
        { &settingsButton, 1.15f * h, 1.15f * h, 0.8784f * w },
        { bypassButton.get(), 1.15f * h, 1.15f * h, 0.9437f * w },
        { &logoButton, 0.19f * w, 0.8f * h, 0.12f * w },
    };

    // Takes the centre to a top left corner and skips the bypass entry when there is no such
    // button.
    for (const auto& p : placements)
        if (p.control != nullptr)
            BV::Utils::setBoundsFloat (*p.control, p.centreX - p.width / 2.0f, h / 2.0f - p.height / 2.0f, p.width,
                                       p.height);
}

void HeaderSection::addLawSubmenu (Resources::ParamIndex law, const juce::StringArray& texts, int firstItemId)
{
    // Builds one submenu with the current choice marked as it is at this moment. The item's
    // callback holds the parameter by shared pointer, so the parameter stays alive for as long as
    // the menu item does.
    auto* menu = getSettingsMenu();
    auto parameter = std::dynamic_pointer_cast<BV::ChoiceParameter> (
        editor.getProcessor().getHiddenState().getParameter (Resources::id (law)));

    // Without a menu or a choice parameter nothing is added, and the other submenu is unaffected.
    if (menu == nullptr || parameter == nullptr)
        return;

    juce::PopupMenu submenu;
    const auto current = parameter->getValue();

    for (int i = 0; i < texts.size(); ++i)
        BV::addMenuItem (submenu, firstItemId + i, texts[i], true, i == current,
                         [parameter, i] { parameter->setValue (i); });

    menu->addSubMenu (parameter->getName(), submenu);
}

void HeaderSection::createSettingsMenu()
{
    const auto& resources = *Resources::getInstance();
    // The item IDs count up from 1001 and 1101, so the two lists stay apart as long as the first
    // has at most 100 entries.
    addLawSubmenu (Resources::BALANCE_LAW, resources.balanceLaws, 1001);
    addLawSubmenu (Resources::PAN_LAW, resources.panLaws, 1101);
}
