#pragma once

#include "editor/ThemeButton.h"
#include "editor/TolvaneLookAndFeel.h"
#include "resources/Resources.h"

#include "gui/editor/HeaderBase.h"

class PluginEditor;

/** The bar across the top of the editor: logo, preset browser, theme switch, settings and bypass,
    laid out in proportion to its size. Its settings menu starts with the stereo balance and pan
    laws. The editor rebuilds it on every theme change, so the theme is read while it is built
    and laid out. Message thread only. */
class HeaderSection : public BV::HeaderBase<BV::SVGButton>
{
public:
    explicit HeaderSection (PluginEditor&);
    ~HeaderSection() override;

    void resized() override;
    void createSettingsMenu() override;
    void updateImages() override;

    ThemeButton& getThemeButton() noexcept { return themeButton; }
    juce::DrawableButton& getLogoButton() noexcept { return logoButton; }
    BV::SVGButton& getSettingsButton() noexcept { return settingsButton; }
    BV::SVGButton& getPreviousButton() noexcept { return previousButton; }
    BV::SVGButton& getNextButton() noexcept { return nextButton; }

private:
    void addLawSubmenu (Resources::ParamIndex law, const juce::StringArray& texts, int firstItemId);

    PluginEditor& editor;
    TolvaneLookAndFeel headerLookAndFeel;
    ThemeButton themeButton;
};
