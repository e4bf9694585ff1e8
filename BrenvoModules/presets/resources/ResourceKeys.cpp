/*
 * Keeps a component's own fonts, images, drawables and values in its property set, one entry per
 * kind and id. Storing and finding build the same key, so kinds never collide: 0x4200053 can carry
 * a font under bvfnt_4200053 and an image under bvimg_4200053. The first three kinds sit in
 * reference-counted holders owned by the property's juce::var; a value is stored directly.
 */
#include "presets/resources/ResourceKeys.h"

#include <array>
#include <cstdint>

namespace BV
{
// Fills the buffer backwards, digits first and then the prefix, so the digits need no reversal.
// For 0x4200053, seven digits move pos from 15 to 8 and the prefix moves it to 2, giving 13
// characters.
juce::Identifier makeResourceID (int id, const char* prefix)
{
    // Six prefix characters and at most eight hexadecimal digits.
    std::array<char, 16> buffer{};
    auto end = buffer.size() - 1;
    auto pos = end;
    auto number = static_cast<std::uint32_t> (id);

    // Runs once even for id 0, which yields the digit 0 and not a bare prefix.
    do
    {
        buffer[--pos] = "0123456789abcdef"[number % 16];
        number /= 16;
    } while (number != 0);

    // Six characters are read whatever the prefix's length, so a new prefix must have exactly six.
    for (int i = 5; i >= 0; --i)
        buffer[--pos] = prefix[i];

    return juce::Identifier (juce::String (buffer.data() + pos, end - pos));
}

namespace
{
struct FontOverride final : juce::ReferenceCountedObject
{
    explicit FontOverride (juce::Font f) : font (std::move (f)) {}
    const juce::Font font;
};

struct ImageOverride final : juce::ReferenceCountedObject
{
    explicit ImageOverride (juce::Image i) : image (std::move (i)) {}
    const juce::Image image;
};

struct DrawableOverride final : juce::ReferenceCountedObject
{
    explicit DrawableOverride (juce::Drawable* d) : drawable (d) {}
    juce::Drawable* const drawable;
};

// Null when the key is absent or its var holds another type. The property set owns the holder, so
// use the result before that override is replaced.
template <typename Holder>
const Holder* findHolder (const juce::Component& component, int id, const char* prefix)
{
    if (const auto* v = component.getProperties().getVarPointer (makeResourceID (id, prefix)))
        return dynamic_cast<const Holder*> (v->getObject());

    return nullptr;
}
} // namespace

namespace ResourceOverrides
{
bool storeFont (juce::Component& component, int id, const juce::Font& font)
{
    const auto key = makeResourceID (id, ResourcePrefix::font);

    // Compared here because a new holder has a new address, so set() would report a change every
    // time.
    if (const auto* old = findHolder<FontOverride> (component, id, ResourcePrefix::font);
        old != nullptr && old->font == font)
        return false;

    component.getProperties().set (key, juce::var (new FontOverride (font)));
    return true;
}

bool storeImage (juce::Component& component, int id, const juce::Image& image)
{
    // Compares the shared pixel data by address: an identical picture in another buffer counts as
    // a change.
    if (const auto* old = findHolder<ImageOverride> (component, id, ResourcePrefix::image);
        old != nullptr && old->image.getPixelData() == image.getPixelData())
        return false;

    component.getProperties().set (makeResourceID (id, ResourcePrefix::image), juce::var (new ImageOverride (image)));
    return true;
}

bool storeSVG (juce::Component& component, int id, juce::Drawable* drawable)
{
    if (const auto* old = findHolder<DrawableOverride> (component, id, ResourcePrefix::svg);
        old != nullptr && old->drawable == drawable)
        return false;

    component.getProperties().set (makeResourceID (id, ResourcePrefix::svg),
                                   juce::var (new DrawableOverride (drawable)));
    return true;
}

bool storeValue (juce::Component& component, int id, const juce::var& value)
{
    // set() compares type as well as content, so replacing int 1 with double 1.0 returns true.
    return component.getProperties().set (makeResourceID (id, ResourcePrefix::value), value);
}

std::optional<juce::Font> findFont (const juce::Component& component, int id)
{
    if (const auto* holder = findHolder<FontOverride> (component, id, ResourcePrefix::font))
        return holder->font;

    return std::nullopt;
}

std::optional<juce::Image> findImage (const juce::Component& component, int id)
{
    if (const auto* holder = findHolder<ImageOverride> (component, id, ResourcePrefix::image))
        return holder->image;

    return std::nullopt;
}

std::optional<juce::Drawable*> findSVG (const juce::Component& component, int id)
{
    if (const auto* holder = findHolder<DrawableOverride> (component, id, ResourcePrefix::svg))
        return holder->drawable;

    return std::nullopt;
}

const juce::var* findValue (const juce::Component& component, int id)
{
    return component.getProperties().getVarPointer (makeResourceID (id, ResourcePrefix::value));
}
} // namespace ResourceOverrides
} // namespace BV
