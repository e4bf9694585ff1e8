/*
 * Places components at fractional positions, although JUCE bounds are whole numbers, and arranges
 * rows of equal columns on top of that. setBoundsFloat gives the component the enclosing integer
 * rectangle and a transform that shrinks it to the wanted one; getBoundsFloat applies that
 * transform to read the place back. The column layouts take their margins from the container's
 * resource values and pass each item to setBoundsFloat, replacing any transform it had.
 */
#include "gui/widgets/ComponentPlacement.h"

#include "presets/resources/ResourceIds.h"
#include "presets/resources/ResourceLookup.h"

#include <cmath>
#include <limits>

namespace BV::Utils
{
namespace
{
// Converting a double outside the range of int is undefined in C++, so large values stop at the
// limits and NaN becomes 0.
int clampedToInt (double v)
{
    constexpr auto lo = static_cast<double> (std::numeric_limits<int>::min());
    constexpr auto hi = static_cast<double> (std::numeric_limits<int>::max());
    if (std::isnan (v))
        return 0;
    if (v <= lo)
        return std::numeric_limits<int>::min();
    if (v >= hi)
        return std::numeric_limits<int>::max();
    return static_cast<int> (v);
}
} // namespace

void setBoundsFloat (juce::Component& component, float x, float y, float width, float height)
{
    // Rounds outwards: x = 10.3 with a width of 20.5 ends at 30.8 and gives the integer span 10 to
    // 31, 21 wide.
    const auto left = clampedToInt (std::floor (static_cast<double> (x)));
    const auto top = clampedToInt (std::floor (static_cast<double> (y)));
    const auto right = clampedToInt (std::ceil (static_cast<double> (x) + static_cast<double> (width)));
    const auto bottom = clampedToInt (std::ceil (static_cast<double> (y) + static_cast<double> (height)));
    const auto r = juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);

    // Removes an earlier transform, which would otherwise remain when the new width or height is
    // 0.
    component.setTransform ({});

    if (width != 0.0f && height != 0.0f)
    {
        const auto sx = r.getWidth() != 0 ? width / static_cast<float> (r.getWidth()) : 1.0f;
        const auto sy = r.getHeight() != 0 ? height / static_cast<float> (r.getHeight()) : 1.0f;
        // Continuing the example, the scale is 20.5 / 21 = 0.976 and the shift 10.3 - 10 * 0.976 =
        // 0.54, so that 10 lands on 10.3 and 31 on 30.8.
        component.setTransform (juce::AffineTransform::scale (sx, sy).translated (
            x - static_cast<float> (r.getX()) * sx, y - static_cast<float> (r.getY()) * sy));
    }

    component.setBounds (r);
}

void setBoundsFloat (juce::Component& component, juce::Rectangle<float> r)
{
    setBoundsFloat (component, r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

void setCentredBoundsFloat (juce::Component& component, float centreX, float centreY, float width, float height)
{
    setBoundsFloat (component, centreX - width * 0.5f, centreY - height * 0.5f, width, height);
}

juce::Rectangle<float> getBoundsFloat (const juce::Component& component)
{
    const auto bounds = component.getBounds().toFloat();

    if (!component.isTransformed())
        return bounds;

    return bounds.transformedBy (component.getTransform());
}

// Scales first, then shifts: from x = 5, width 100 to x = 10, width 200 gives a scale of 2 and a
// shift of 10 - 2 * 5 = 0. A source side of 0 keeps the scale 1.
juce::AffineTransform getTransformBetween (juce::Rectangle<float> from, juce::Rectangle<float> to)
{
    const auto sx = from.getWidth() != 0.0f ? to.getWidth() / from.getWidth() : 1.0f;
    const auto sy = from.getHeight() != 0.0f ? to.getHeight() / from.getHeight() : 1.0f;
    return juce::AffineTransform (sx, 0.0f, to.getX() - sx * from.getX(), 0.0f, sy, to.getY() - sy * from.getY());
}

namespace
{
float valueOr (const juce::Component& c, int id, float fallback)
{
    return ResourceLookup::isValueSpecified (c, id) ? ResourceLookup::findFloatValue (c, id) : fallback;
}

// The margin is a fraction of the column on each side: three items in 300 pixels with 0.1 are 80
// wide and start at 10, 110 and 210. Items must not be null.
void placeRow (const std::vector<juce::Component*>& items, float columnWidth, float margin, float y, float height)
{
    const auto itemWidth = juce::jmax (0.0f, columnWidth * (1.0f - 2.0f * margin));

    for (size_t i = 0; i < items.size(); ++i)
        setBoundsFloat (*items[i], static_cast<float> (i) * columnWidth + margin * columnWidth, y, itemWidth,
                        juce::jmax (0.0f, height));
}
} // namespace

void layoutColumns (juce::Component& container, const std::vector<juce::Component*>& items)
{
    if (items.empty())
        return;

    const auto columnWidth = static_cast<float> (container.getWidth()) / static_cast<float> (items.size());
    placeRow (items, columnWidth, valueOr (container, Ids::Columns::margin, 0.1f), 0.0f,
              static_cast<float> (container.getHeight()));
}

void layoutLabelledColumns (juce::Component& container, const std::vector<juce::Component*>& items,
                            const std::vector<juce::Component*>& captions)
{
    if (items.empty())
        return;

    jassert (captions.size() >= items.size());
    const auto ch = static_cast<float> (container.getHeight());
    const auto columnWidth = static_cast<float> (container.getWidth()) / static_cast<float> (items.size());
    const auto margin = valueOr (container, Ids::Columns::labelledMargin, 0.1f);
    const auto share = valueOr (container, Ids::Columns::itemShare, 0.8f);

    placeRow (items, columnWidth, margin, 0.0f, share * ch);
    // Captions start where the items end and take a fifth of the height: 80 to 100 in a container
    // 100 high with a share of 0.8. Surplus captions are left alone, and missing ones leave the
    // last items without a caption.
    placeRow ({ captions.begin(),
                captions.begin() + static_cast<std::ptrdiff_t> (juce::jmin (captions.size(), items.size())) },
              columnWidth, margin, share * ch, 0.2f * ch);
}

void callIfMouseOver (const std::function<void()>& callback, juce::Component& component)
{
    // The false argument leaves out child components. An empty callback is skipped, since calling
    // it would throw.
    if (component.isMouseOver (false) && callback)
        callback();
}

void hideComponent (juce::Component& component) { component.setVisible (false); }
} // namespace BV::Utils
