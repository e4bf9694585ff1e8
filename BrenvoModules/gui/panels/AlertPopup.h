#pragma once

#include "gui/panels/Popup.h"
#include "gui/widgets/Buttons.h"
#include "gui/widgets/Label.h"

#include <memory>

namespace BV
{
/** A message over the editor with a title, a message and one or two buttons. The first button
    (when there is one) emits confirmSignal, the second the close signal; neither hides the
    popup: whoever shows it connects to both. Message thread only. */
class AlertPopup : public Popup
{
public:
    /** The second button is always there; the first only with hasFirstButton. */
    AlertPopup (const juce::String& titleText, const juce::String& messageText, const juce::String& secondButtonText,
                bool hasFirstButton, const juce::String& firstButtonText);

    Signal<> confirmSignal;

    void paint (juce::Graphics&) override;
    void resized() override;

    Label& getTitle() noexcept { return *title; }
    Label& getMessage() noexcept { return *message; }
    Button* getFirstButton() noexcept { return firstButton.get(); }
    Button& getSecondButton() noexcept { return *secondButton; }

private:
    std::unique_ptr<Label> title, message;
    std::unique_ptr<Button> firstButton, secondButton;
    const bool hasFirstButton;
};

/** Fills with the alert-window background colour of the look-and-feel the component resolves to
    and draws a 1-pixel outline in its alert outline colour. */
void paintAlertBackground (juce::Graphics&, juce::Component&);
} // namespace BV
