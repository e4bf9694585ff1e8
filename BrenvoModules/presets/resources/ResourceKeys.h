#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace BV
{
/** The property key of a resource id for one kind: the kind's six-character prefix and the id in
    lower-case hexadecimal, the id taken as an unsigned 32-bit number ("bvfnt_4200000",
    "bvval_ffffffff" for -1). The key is pooled, so keys compare by address. */
juce::Identifier makeResourceID (int id, const char* prefix);

namespace ResourcePrefix
{
inline constexpr const char* font = "bvfnt_";
inline constexpr const char* image = "bvimg_";
inline constexpr const char* svg = "bvsvg_";
inline constexpr const char* value = "bvval_";
} // namespace ResourcePrefix

/** A component's own resource overrides, kept in its property set under the keys above.

    Fonts and images are held as owning values (the override keeps the font state and the pixel
    data alive for as long as the component holds it); a drawable is held by address only, and its
    owner keeps it alive while the component may draw with it. Values are the juce::var itself.

    Message thread only, like every component operation. */
namespace ResourceOverrides
{
/** Each returns true when the stored override changed (it was new, or differs). */
bool storeFont (juce::Component&, int id, const juce::Font&);
bool storeImage (juce::Component&, int id, const juce::Image&);
bool storeSVG (juce::Component&, int id, juce::Drawable*);
bool storeValue (juce::Component&, int id, const juce::var&);

std::optional<juce::Font> findFont (const juce::Component&, int id);
std::optional<juce::Image> findImage (const juce::Component&, int id);
/** The outer optional tells whether an override exists; it may hold a null drawable. */
std::optional<juce::Drawable*> findSVG (const juce::Component&, int id);
const juce::var* findValue (const juce::Component&, int id);
} // namespace ResourceOverrides
} // namespace BV
