#pragma once

#include "presets/resources/ResourceKeys.h"
#include "presets/resources/ResourceLookup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace BV
{
/** A JUCE widget that can override any resource id for itself.

    A font, image, drawable or value stored here is found by every lookup made for this component
    before the look-and-feel's tables are asked. Lookups that find no override ask the tables of
    the look-and-feel JUCE resolves for the component (its own, the nearest parent's, else the
    default one). An override lasts as long as the component; a later store under the same id
    replaces it. Stored fonts and images are kept alive by the component; a stored drawable is not
    owned, and its owner keeps it alive while the component may draw.

    Every widget of the family starts without keyboard focus. Message thread only. */
template <typename T>
class ComponentBase : public T
{
public:
    template <typename... Args>
    explicit ComponentBase (Args&&... args) : T (std::forward<Args> (args)...)
    {
        this->setWantsKeyboardFocus (false);
    }

    /** Runs fontOverrideChanged unless an equal font was stored under the id already. */
    void setFont (int id, const juce::Font& newFont)
    {
        if (ResourceOverrides::storeFont (*this, id, newFont))
            fontOverrideChanged();
    }

    /** Runs imageOverrideChanged when the pixel data differs from the stored image's. */
    void setImage (int id, const juce::Image& newImage)
    {
        if (ResourceOverrides::storeImage (*this, id, newImage))
            imageOverrideChanged();
    }

    void setSVG (int id, juce::Drawable* newDrawable)
    {
        if (ResourceOverrides::storeSVG (*this, id, newDrawable))
            svgOverrideChanged();
    }

    /** Runs valueOverrideChanged when the value is new or differs in type or value. */
    void setValue (int id, juce::var newValue)
    {
        if (ResourceOverrides::storeValue (*this, id, newValue))
            valueOverrideChanged();
    }

    bool isFontSpecified (int id) const { return ResourceLookup::isFontSpecified (*this, id); }
    juce::Font findFont (int id) const { return ResourceLookup::findFont (*this, id); }
    bool isImageSpecified (int id) const { return ResourceLookup::isImageSpecified (*this, id); }
    juce::Image findImage (int id) const { return ResourceLookup::findImage (*this, id); }
    bool isSVGSpecified (int id) const { return ResourceLookup::isSVGSpecified (*this, id); }
    juce::Drawable* findSVG (int id) const { return ResourceLookup::findSVG (*this, id); }
    bool isValueSpecified (int id) const { return ResourceLookup::isValueSpecified (*this, id); }
    bool findBoolValue (int id) const { return ResourceLookup::findBoolValue (*this, id); }
    int findIntValue (int id) const { return ResourceLookup::findIntValue (*this, id); }
    float findFloatValue (int id) const { return ResourceLookup::findFloatValue (*this, id); }
    juce::String findStringValue (int id) const { return ResourceLookup::findStringValue (*this, id); }

protected:
    virtual void fontOverrideChanged() {}
    virtual void imageOverrideChanged() { this->repaint(); }
    virtual void svgOverrideChanged() {}
    virtual void valueOverrideChanged() {}
};
} // namespace BV
