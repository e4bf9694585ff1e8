#pragma once

#include <juce_core/juce_core.h>

namespace BV::Test
{
/** The ways in which mutateText damages a document. */
enum class Damage : int
{
    cutShort = 0,
    bytesChanged,
    valueReplaced,
    nestedDeep
};

inline constexpr int numDamageKinds = 4;

/** One damaged copy of a document's text, of the given kind, from the random generator: cut
    short, bytes changed (broken character sequences included), a quoted value replaced by one that
    no parameter can hold, or nested far deeper than a parser's stack allows. */
inline juce::MemoryBlock mutateText (const juce::String& text, juce::Random& random, Damage damage)
{
    const juce::MemoryBlock original (text.toRawUTF8(), text.getNumBytesAsUTF8());

    switch (damage)
    {
        case Damage::cutShort:
            return juce::MemoryBlock (original.getData(), (size_t) random.nextInt ((int) original.getSize()));

        case Damage::bytesChanged:
        {
            auto copy = original;
            for (int i = 1 + random.nextInt (8); --i >= 0;)
                copy[(size_t) random.nextInt ((int) copy.getSize())] = (char) random.nextInt (256);
            return copy;
        }

        case Damage::valueReplaced:
        {
            const char* bad[]{ "nan",         "-nan",        "inf", "-inf", "1e999", "-1e999",
                               "99999999999", "-2147483648", "",    "x",    "7",     "-1" };
            const auto parts = juce::StringArray::fromTokens (text, "\"", "");
            juce::String changed;
            for (int i = 0; i < parts.size(); ++i)
                changed << (i > 0 ? "\"" : "")
                        << ((i % 2 == 1 && random.nextInt (4) == 0) ? juce::String (bad[random.nextInt (12)])
                                                                    : parts[i]);
            return juce::MemoryBlock (changed.toRawUTF8(), changed.getNumBytesAsUTF8());
        }

        case Damage::nestedDeep:
        default:
        {
            const auto deep = juce::String::repeatedString ("<PARAM>", 1000 + random.nextInt (200000));
            const auto at = random.nextInt (text.length());
            const auto changed = text.substring (0, at) + deep + text.substring (at);
            return juce::MemoryBlock (changed.toRawUTF8(), changed.getNumBytesAsUTF8());
        }
    }
}

/** The same, with a kind of damage drawn from the generator. */
inline juce::MemoryBlock mutateText (const juce::String& text, juce::Random& random)
{
    const auto damage = static_cast<Damage> (random.nextInt (numDamageKinds));
    return mutateText (text, random, damage);
}
} // namespace BV::Test
