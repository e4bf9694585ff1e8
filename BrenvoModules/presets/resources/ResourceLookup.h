#pragma once

#include "presets/resources/ResourceTables.h"

namespace BV
{
class ResourceTables;

/** A widget's lookup of a resource id: the component's own override first, then the tables of
    `tables` (by default those of the look-and-feel JUCE resolves for the component: its own, else
    the nearest parent's, else the default one). Absent ids give false, 0, empty text, a default
    font, a null image or no drawable. Message thread only. */
namespace ResourceLookup
{
const ResourceTables* resolvedTables (const juce::Component&);

bool isValueSpecified (const juce::Component&, int id, const ResourceTables*);
bool findBoolValue (const juce::Component&, int id, const ResourceTables*);
int findIntValue (const juce::Component&, int id, const ResourceTables*);
float findFloatValue (const juce::Component&, int id, const ResourceTables*);
juce::String findStringValue (const juce::Component&, int id, const ResourceTables*);

bool isFontSpecified (const juce::Component&, int id, const ResourceTables*);
juce::Font findFont (const juce::Component&, int id, const ResourceTables*);

bool isImageSpecified (const juce::Component&, int id, const ResourceTables*);
juce::Image findImage (const juce::Component&, int id, const ResourceTables*);

bool isSVGSpecified (const juce::Component&, int id, const ResourceTables*);
juce::Drawable* findSVG (const juce::Component&, int id, const ResourceTables*);

// The same through the resolved look-and-feel.
inline bool isValueSpecified (const juce::Component& c, int id) { return isValueSpecified (c, id, resolvedTables (c)); }
inline bool findBoolValue (const juce::Component& c, int id) { return findBoolValue (c, id, resolvedTables (c)); }
inline int findIntValue (const juce::Component& c, int id) { return findIntValue (c, id, resolvedTables (c)); }
inline float findFloatValue (const juce::Component& c, int id) { return findFloatValue (c, id, resolvedTables (c)); }
inline juce::String findStringValue (const juce::Component& c, int id)
{
    return findStringValue (c, id, resolvedTables (c));
}
inline bool isFontSpecified (const juce::Component& c, int id) { return isFontSpecified (c, id, resolvedTables (c)); }
inline juce::Font findFont (const juce::Component& c, int id) { return findFont (c, id, resolvedTables (c)); }
inline bool isImageSpecified (const juce::Component& c, int id) { return isImageSpecified (c, id, resolvedTables (c)); }
inline juce::Image findImage (const juce::Component& c, int id) { return findImage (c, id, resolvedTables (c)); }
inline bool isSVGSpecified (const juce::Component& c, int id) { return isSVGSpecified (c, id, resolvedTables (c)); }
inline juce::Drawable* findSVG (const juce::Component& c, int id) { return findSVG (c, id, resolvedTables (c)); }
} // namespace ResourceLookup
} // namespace BV
