/*
 * Builds popup-menu items that run an action, either as a normal choice or through a callback that
 * hides the choice from the menu.
 */
#include "gui/widgets/MenuFunctions.h"

namespace BV
{
UntickableItemCustomCallback::UntickableItemCustomCallback (std::function<void()> a) : action (std::move (a))
{
    jassert (action != nullptr);
}

bool UntickableItemCustomCallback::menuItemTriggered()
{
    if (action)
        action();

    return false;
}

void addMenuItem (juce::PopupMenu& menu, int itemId, juce::String text, bool enabled, bool ticked,
                  std::function<void()> action)
{
    juce::PopupMenu::Item item;
    item.text = std::move (text);
    item.itemID = itemId;
    item.isEnabled = enabled;
    item.isTicked = ticked;
    item.action = std::move (action);
    menu.addItem (std::move (item));
}

void addUntickableMenuItem (juce::PopupMenu& menu, juce::String text, std::function<void()> action, bool enabled)
{
    juce::PopupMenu::Item item;
    item.text = std::move (text);
    // JUCE keeps id 0 for "nothing chosen", so the item needs another one.
    item.itemID = -2;
    item.isEnabled = enabled;
    item.isTicked = false;
    // The item holds the callback by reference count, which frees it with the last copy.
    item.customCallback = new UntickableItemCustomCallback (std::move (action));
    menu.addItem (std::move (item));
}
} // namespace BV
