#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace BV::Utils
{
/** Places a component exactly on a fractional rectangle: its bounds become the smallest integer
    rectangle holding it, and its transform scales and shifts those bounds onto the rectangle, so
    that it lays out in whole pixels while its image lands on (x, y, width, height). A zero width
    or height keeps the identity transform. */
void setBoundsFloat (juce::Component&, float x, float y, float width, float height);
void setBoundsFloat (juce::Component&, juce::Rectangle<float>);
void setCentredBoundsFloat (juce::Component&, float centreX, float centreY, float width, float height);

/** The component's bounds in its parent passed through its transform, as the smallest rectangle
    holding the transformed corners. */
juce::Rectangle<float> getBoundsFloat (const juce::Component&);

/** The scale-and-shift that maps one rectangle onto another (scale 1 for a zero-sized side). */
juce::AffineTransform getTransformBetween (juce::Rectangle<float> from, juce::Rectangle<float> to);

/** One row of items in equal columns, each narrowed by the container's margin value on both sides
    (a fraction of the column width, 0.1 when unset) and given the full height. */
void layoutColumns (juce::Component& container, const std::vector<juce::Component*>& items);

/** Items above their captions in equal columns; the items take a share of the height (0.8 when
    unset) and the captions 0.2 below it. Needs a caption for every item. */
void layoutLabelledColumns (juce::Component& container, const std::vector<juce::Component*>& items,
                            const std::vector<juce::Component*>& captions);

/** Runs the callback when the mouse is over the component itself (children not counted). */
void callIfMouseOver (const std::function<void()>& callback, juce::Component&);

void hideComponent (juce::Component&);
} // namespace BV::Utils
