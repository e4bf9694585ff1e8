/*
 * Stores resources in four separate maps, so one id can hold a font, an image, a value and a
 * drawable without conflict. The setters overwrite, and the finders return a neutral default for
 * an absent id. Since that default can equal a stored entry, the isSpecified calls are what tell
 * the two apart.
 */
#include "presets/resources/ResourceTables.h"

namespace BV
{
void ResourceTables::setValue (int id, const juce::var& value) { values.insert_or_assign (id, value); }

void ResourceTables::setFont (int id, const juce::Font& font) { fonts.insert_or_assign (id, font); }

void ResourceTables::setImage (int id, const juce::Image& image) { images.insert_or_assign (id, image); }

bool ResourceTables::isValueSpecified (int id) const { return values.find (id) != values.end(); }

// Points into the map. Adding other ids leaves the pointer valid, while setting the same id again
// changes the value it points to.
const juce::var* ResourceTables::findValue (int id) const
{
    const auto it = values.find (id);
    return it != values.end() ? &it->second : nullptr;
}

bool ResourceTables::findBoolValue (int id) const
{
    const auto* v = findValue (id);
    return v != nullptr && static_cast<bool> (*v);
}

int ResourceTables::findIntValue (int id) const
{
    const auto* v = findValue (id);
    return v != nullptr ? static_cast<int> (*v) : 0;
}

float ResourceTables::findFloatValue (int id) const
{
    const auto* v = findValue (id);
    return v != nullptr ? static_cast<float> (static_cast<double> (*v)) : 0.0f;
}

juce::String ResourceTables::findStringValue (int id) const
{
    const auto* v = findValue (id);
    return v != nullptr ? v->toString() : juce::String();
}

bool ResourceTables::isFontSpecified (int id) const { return fonts.find (id) != fonts.end(); }

juce::Font ResourceTables::findFont (int id) const
{
    const auto it = fonts.find (id);
    return it != fonts.end() ? it->second : juce::Font();
}

bool ResourceTables::isImageSpecified (int id) const { return images.find (id) != images.end(); }

juce::Image ResourceTables::findImage (int id) const
{
    const auto it = images.find (id);
    return it != images.end() ? it->second : juce::Image();
}

bool ResourceTables::isSVGSpecified (int id) const { return drawables.find (id) != drawables.end(); }

juce::Drawable* ResourceTables::findSVG (int id) const
{
    const auto it = drawables.find (id);
    return it != drawables.end() ? it->second : nullptr;
}

// The map's order gives the ascending result; ids compare as signed numbers, so a negative id
// would come first.
juce::Array<int> ResourceTables::getValueIds() const
{
    juce::Array<int> ids;
    for (const auto& entry : values)
        ids.add (entry.first);
    return ids;
}

// ResourceTables is no base of juce::LookAndFeel, so this is a cross-cast: it succeeds at run time
// when the object derives from both classes, and otherwise gives null.
const ResourceTables* ResourceTables::of (const juce::LookAndFeel& lookAndFeel)
{
    return dynamic_cast<const ResourceTables*> (&lookAndFeel);
}
} // namespace BV
