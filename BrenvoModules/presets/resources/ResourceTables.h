#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace BV
{
/** The four id-keyed tables of a look-and-feel: fonts, images, values and SVG drawables, each
    holding at most one entry per resource id, kept in ascending id order.

    The look-and-feel of the widget set derives from this class. Widgets reach the tables of
    whatever look-and-feel JUCE resolves for them through the static forms that take a
    juce::LookAndFeel: a look-and-feel without tables gives the absent answers (false, 0, empty
    text, a default font, a null image, no drawable).

    Fonts and images are held by value (sharing their state); drawables are not owned.
    Message thread only. */
class ResourceTables
{
public:
    ResourceTables() = default;
    virtual ~ResourceTables() = default;

    ResourceTables (const ResourceTables&) = delete;
    ResourceTables& operator= (const ResourceTables&) = delete;

    /** Inserts the entry or replaces the stored one. */
    void setValue (int id, const juce::var& value);
    void setFont (int id, const juce::Font& font);
    void setImage (int id, const juce::Image& image);

    bool isValueSpecified (int id) const;
    bool findBoolValue (int id) const;
    int findIntValue (int id) const;
    float findFloatValue (int id) const;
    juce::String findStringValue (int id) const;
    /** Null when absent. */
    const juce::var* findValue (int id) const;

    bool isFontSpecified (int id) const;
    juce::Font findFont (int id) const;

    bool isImageSpecified (int id) const;
    juce::Image findImage (int id) const;

    /** Nothing fills the drawable table: drawables reach widgets as component overrides. */
    bool isSVGSpecified (int id) const;
    juce::Drawable* findSVG (int id) const;

    /** The ids held, in ascending order (for inspection). */
    juce::Array<int> getValueIds() const;

    /** The tables of a look-and-feel, or null when it has none. */
    static const ResourceTables* of (const juce::LookAndFeel&);

private:
    std::map<int, juce::var> values;
    std::map<int, juce::Font> fonts;
    std::map<int, juce::Image> images;
    std::map<int, juce::Drawable*> drawables;
};
} // namespace BV
