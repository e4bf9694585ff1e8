#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace BV
{
/** A popup-menu callback that runs an action and reports no chosen item, so that a combo box
    showing the menu keeps its selection and text. */
class UntickableItemCustomCallback : public juce::PopupMenu::CustomCallback
{
public:
    /** The action must not be empty. */
    explicit UntickableItemCustomCallback (std::function<void()> action);

    bool menuItemTriggered() override;

private:
    std::function<void()> action;
};

/** Appends a plain item: choosing it runs the action and reports the id. */
void addMenuItem (juce::PopupMenu&, int itemId, juce::String text, bool enabled, bool ticked,
                  std::function<void()> action);

/** Appends an item (id -2, never ticked) whose action runs without the menu reporting a choice. */
void addUntickableMenuItem (juce::PopupMenu&, juce::String text, std::function<void()> action, bool enabled);
} // namespace BV
