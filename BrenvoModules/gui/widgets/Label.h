#pragma once

#include "gui/widgets/ComponentBase.h"

namespace BV
{
/** The text label of every widget. Its font, justification and border are resources rather than
    members, so that a look-and-feel supplies them by id and a single label can override them:

    - the font is the font override Ids::Label::font, found like any resource (own override, then
      the resolved look-and-feel's table); without one, JUCE's own font member, which setFont
      leaves alone;
    - the justification is the int value Ids::Label::justification, else JUCE's own;
    - the border is four int values, each 0 when unset.

    The look-and-feel of the widget set draws with these, and the inline editor takes the font and
    justification when it opens. JUCE's accessors of the same names are not virtual: call these
    through a BV::Label. Message thread only. */
class Label : public ComponentBase<juce::Label>
{
public:
    Label();
    explicit Label (const juce::String& text);
    Label (const juce::String& componentName, const juce::String& text);

    using ComponentBase<juce::Label>::setFont;

    void setFont (const juce::Font&);
    juce::Font getFont() const;
    void setJustificationType (juce::Justification);
    juce::Justification getJustificationType() const;
    void setBorderSize (juce::BorderSize<int>);
    juce::BorderSize<int> getBorderSize() const;

    /** Called after every change of the text, also one without notification. */
    std::function<void()> onTextWasChanged;

    /** Closes an open editor as Return does: the typed text becomes the label's text while the
        editor is still open, then the editor hides and the change is announced. JUCE's
        hideEditor (false) hides first and takes the text afterwards. Nothing without an editor. */
    void commitEditor();

protected:
    juce::TextEditor* createEditorComponent() override;
    void textWasChanged() override;
    void fontOverrideChanged() override { repaint(); }
    void valueOverrideChanged() override { repaint(); }
};

/** One line of text in a fixed width: a text wider than the component scrolls left at a steady
    speed until it has left, pauses, and starts again. Message thread only. */
class RollingLabel : public ComponentBase<juce::Component>, private juce::Timer
{
public:
    RollingLabel();
    ~RollingLabel() override;

    void setText (const juce::String&);
    juce::String getText() const;

    void resized() override;

    /** The moving child, for inspection. */
    const Label& getLabel() const noexcept { return label; }
    bool isRolling() const noexcept { return isTimerRunning(); }

    /** One timer tick, as the timer would run it. */
    void tick() { timerCallback(); }

private:
    void timerCallback() override;
    void updateRolling();
    void resetRolling();
    void placeLabel();

    Label label;
    int textWidth = 0;
    int pauseTicks = 0;
    float offset = 0.0f;
    float step = 0.0f;
    bool rollingEnabled = true;
};
} // namespace BV
