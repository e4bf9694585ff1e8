/*
 * Converts a tree's properties to typed XML elements and back. toXml records each value's kind
 * beside its text, and load uses that kind to rebuild a value of the same type. The tree given to
 * load acts as the schema: it must already hold a property for its value to be taken. Children of
 * the tree are neither written nor read.
 */
#include "presets/document/ValueTreeForm.h"

#include <cmath>
#include <cstdlib>

namespace BV::ValueTreeForm
{
std::unique_ptr<juce::XmlElement> toXml (const juce::ValueTree& tree)
{
    auto element = std::make_unique<juce::XmlElement> (tree.getType());

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        const auto& value = tree.getProperty (name);
        auto* param = new juce::XmlElement ("param");
        param->setAttribute ("id", name.toString());

        // The kinds are told apart by the var's exact type. A 64-bit integer, array or object
        // matches no branch, so its element lacks a type and a value, and load skips it.
        if (value.isInt())
        {
            param->setAttribute ("type", "int");
            param->setAttribute ("value", (int) value);
        }
        else if (value.isBool())
        {
            param->setAttribute ("type", "bool");
            param->setAttribute ("value", (bool) value ? "1" : "0");
        }
        else if (value.isDouble())
        {
            param->setAttribute ("type", "float");
            // Rounding to float first matches load, which reads single precision: 0.1 is written
            // as about 0.1000000015.
            param->setAttribute ("value", (double) (float) (double) value);
        }
        else if (value.isString())
        {
            param->setAttribute ("type", "string");
            param->setAttribute ("value", value.toString());
        }
        else if (const auto* block = value.getBinaryData())
        {
            param->setAttribute ("type", "binary");
            // This is JUCE's own text form, a byte count, a dot and then the data, which
            // fromBase64Encoding expects; a standard base64 decoder does not read it.
            param->setAttribute ("value", block->toBase64Encoding());
        }

        // The element takes ownership of param here. Inserting at the front is what reverses the
        // order.
        element->insertChildElement (param, 0);
    }

    return element;
}

void load (const juce::XmlElement& element, juce::ValueTree& tree)
{
    for (const auto* param : element.getChildIterator())
    {
        if (param->getTagName() != "param" || !param->hasAttribute ("id") || !param->hasAttribute ("type")
            || !param->hasAttribute ("value"))
            continue;

        const auto id = param->getStringAttribute ("id");
        // The empty id is ruled out first, because a juce::Identifier must not be made from empty
        // text.
        if (id.isEmpty() || !tree.hasProperty (id))
            continue;

        const juce::Identifier name (id);

        const auto type = param->getStringAttribute ("type");
        const auto text = param->getStringAttribute ("value");

        // Elements are applied in document order, so the last usable one wins when an id occurs
        // twice.
        if (type == "int")
            tree.setProperty (name, std::atoi (text.toRawUTF8()), nullptr);
        else if (type == "bool")
            tree.setProperty (name, std::atoi (text.toRawUTF8()) != 0, nullptr);
        else if (type == "float")
        {
            const auto number = (double) text.getFloatValue();
            // Text beyond float's range, such as 1e39, becomes infinite and leaves the property as
            // it was.
            if (std::isfinite (number))
                tree.setProperty (name, number, nullptr);
        }
        else if (type == "string")
            tree.setProperty (name, text, nullptr);
        else if (type == "binary")
        {
            juce::MemoryBlock block;
            if (block.fromBase64Encoding (text))
                tree.setProperty (name, std::move (block), nullptr);
        }
    }
}
} // namespace BV::ValueTreeForm
