#pragma once

#include "gui/widgets/Buttons.h"
#include "gui/widgets/ComponentBase.h"
#include "gui/widgets/Label.h"

#include <functional>
#include <memory>
#include <vector>

namespace BV
{
/** The interactive-help strip along the bottom of the editor: a close button, the title of the
    control under the mouse and its help text, scrolling when it is too long.

    Controls are registered with a hint key (an element name of the hints document, whose first
    attribute holds the text) and a title. The panel listens to the mouse over every registered
    component and its descendants; on a move it walks from the component under the mouse up
    through its parents and shows the first registration of the first one that has a text.
    Registrations are never removed; one whose component has been destroyed never matches again,
    so a new control that happens to get a dead control's address does not show its hint.

    Mouse moves are ignored while the panel is hidden. Message thread only. */
class HintsPanel : public ComponentBase<juce::Component>
{
public:
    struct HintEntry
    {
        juce::Component::SafePointer<juce::Component> component; // empty once it has died
        juce::String hintKey;
        juce::String title;
    };

    /** Takes the hints document; without one the panel shows no hints. */
    explicit HintsPanel (std::unique_ptr<juce::XmlElement> hints);
    ~HintsPanel() override;

    /** Appends a registration and listens to the component and everything nested in it. */
    void registerComponent (juce::Component& component, const juce::String& hintKey, const juce::String& title);
    void registerComponent (juce::Component* component, const juce::String& hintKey, const juce::String& title);
    /** Key = element 0, title = element 1; a missing element is the empty string. */
    void registerComponents (juce::Component& component, const juce::StringArray& keyAndTitle);
    void registerComponent (juce::Component* component, const juce::StringArray& keyAndTitle);

    void setMessage (const juce::String& text);
    /** The close button's and the title's shares of the width; the text takes the rest. */
    void setRatios (float closeButtonShare, float titleShare);
    void setBackgroundColour (juce::Colour);
    /** The font of the title and of the text. The title's full height becomes this font's; a
        title too wide for its cell is still drawn smaller. Lays the panel out again. */
    void setHintsFont (const juce::Font&);

    /** Called by the close button. */
    std::function<void()> onClose;

    void mouseMove (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // For inspection.
    const std::vector<HintEntry>& getEntries() const noexcept { return entries; }
    juce::String getTitle() const { return titleLabel.getText(); }
    juce::String getMessage() const { return messageLabel.getText(); }
    const Label& getTitleLabel() const noexcept { return titleLabel; }
    SVGButton& getCloseButton() noexcept { return closeButton; }
    juce::Rectangle<float> getTitleArea() const noexcept { return titleArea; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }

private:
    const juce::XmlElement* findHint (const juce::String& key) const;
    void showHint (const HintEntry&, const juce::XmlElement&);

    SVGButton closeButton{ "" };
    juce::Colour backgroundColour{ 0x00000000 };
    Label titleLabel;
    float closeButtonRatio = 0.03f;
    float titleRatio = 0.12f;
    float titleFontHeight = -1.0f;
    juce::Rectangle<float> titleArea;
    std::unique_ptr<juce::XmlElement> hints;
    std::vector<HintEntry> entries;
    juce::Component::SafePointer<juce::Component> lastComponent;
    RollingLabel messageLabel;
};
} // namespace BV
