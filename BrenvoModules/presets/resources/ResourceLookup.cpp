/*
 * Answers a widget's question about a resource id in two steps: the component's own override, then
 * the tables passed in, which may be null. The value readers share one search and differ just in
 * how they convert the juce::var and what they return when it finds nothing. Fonts, images and
 * drawables repeat the same two steps with their own override and table calls.
 */
#include "presets/resources/ResourceLookup.h"

#include "presets/resources/ResourceKeys.h"

namespace BV::ResourceLookup
{
namespace
{
// An override wins by existing, not by its content: a stored void var hides the table's entry,
// counts as specified and reads as false, 0 or empty text.
const juce::var* findValue (const juce::Component& c, int id, const ResourceTables* tables)
{
    if (const auto* own = ResourceOverrides::findValue (c, id))
        return own;

    return tables != nullptr ? tables->findValue (id) : nullptr;
}
} // namespace

// Null when the look-and-feel carries no tables, which leaves overrides as the sole source. A
// caller with several lookups can resolve once and pass the result on.
const ResourceTables* resolvedTables (const juce::Component& c) { return ResourceTables::of (c.getLookAndFeel()); }

bool isValueSpecified (const juce::Component& c, int id, const ResourceTables* tables)
{
    return findValue (c, id, tables) != nullptr;
}

bool findBoolValue (const juce::Component& c, int id, const ResourceTables* tables)
{
    const auto* v = findValue (c, id, tables);
    return v != nullptr && static_cast<bool> (*v);
}

int findIntValue (const juce::Component& c, int id, const ResourceTables* tables)
{
    const auto* v = findValue (c, id, tables);
    // The conversion drops fractions: a stored 2.7 reads as 2.
    return v != nullptr ? static_cast<int> (*v) : 0;
}

float findFloatValue (const juce::Component& c, int id, const ResourceTables* tables)
{
    const auto* v = findValue (c, id, tables);
    return v != nullptr ? static_cast<float> (static_cast<double> (*v)) : 0.0f;
}

juce::String findStringValue (const juce::Component& c, int id, const ResourceTables* tables)
{
    const auto* v = findValue (c, id, tables);
    return v != nullptr ? v->toString() : juce::String();
}

bool isFontSpecified (const juce::Component& c, int id, const ResourceTables* tables)
{
    return ResourceOverrides::findFont (c, id).has_value() || (tables != nullptr && tables->isFontSpecified (id));
}

juce::Font findFont (const juce::Component& c, int id, const ResourceTables* tables)
{
    if (auto own = ResourceOverrides::findFont (c, id))
        return *own;

    return tables != nullptr ? tables->findFont (id) : juce::Font();
}

bool isImageSpecified (const juce::Component& c, int id, const ResourceTables* tables)
{
    return ResourceOverrides::findImage (c, id).has_value() || (tables != nullptr && tables->isImageSpecified (id));
}

juce::Image findImage (const juce::Component& c, int id, const ResourceTables* tables)
{
    if (auto own = ResourceOverrides::findImage (c, id))
        return *own;

    return tables != nullptr ? tables->findImage (id) : juce::Image();
}

bool isSVGSpecified (const juce::Component& c, int id, const ResourceTables* tables)
{
    return ResourceOverrides::findSVG (c, id).has_value() || (tables != nullptr && tables->isSVGSpecified (id));
}

juce::Drawable* findSVG (const juce::Component& c, int id, const ResourceTables* tables)
{
    // Tests the outer optional, so an override holding a null drawable returns null here and the
    // table is not asked.
    if (auto own = ResourceOverrides::findSVG (c, id))
        return *own;

    return tables != nullptr ? tables->findSVG (id) : nullptr;
}
} // namespace BV::ResourceLookup
