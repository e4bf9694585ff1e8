/*
 * Builds host parameters (bool, choice and float) as JUCE objects that the caller receives and
 * owns through unique_ptr. Each factory joins an identifier and a version hint into a ParameterID,
 * then attaches the functions that turn values into text and typed text back into values, where
 * JUCE's defaults are not enough. Overloads taking a StringArray read the identifier from element
 * 0 and the display name from element 1. Nothing is kept here between calls: the conversion
 * functions hold copies of what they need, so they outlive the arguments.
 */
#include "parameters/host/Params.h"

#include "parameters/host/LogRange.h"
#include "parameters/host/StringHelpers.h"

#include <cmath>

namespace BV::Params
{
namespace
{
// Version hint for the factories here that take none from their caller; createFloatParameter is
// the exception.
constexpr int versionOne = 1;
} // namespace

// The comparison with onText is exact and case-sensitive, so with "On" as onText, typing "on"
// gives false, as does any other text. The int is the maximum length a host asks for and is
// ignored.
std::pair<BoolToText, TextToBool> createStringBoolConversionFunctions (const juce::String& offText,
                                                                       const juce::String& onText)
{
    return { [offText, onText] (bool value, int) { return value ? onText : offText; },
             [onText] (const juce::String& text) { return text == onText; } };
}

std::unique_ptr<juce::AudioParameterBool> createBoolParameter (const juce::String& identifier,
                                                               const juce::String& displayName, bool defaultValue,
                                                               const juce::String& offText, const juce::String& onText)
{
    auto [toText, fromText] = createStringBoolConversionFunctions (offText, onText);

    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID{ identifier, versionOne }, displayName,
                                                       defaultValue,
                                                       juce::AudioParameterBoolAttributes()
                                                           .withStringFromValueFunction (std::move (toText))
                                                           .withValueFromStringFunction (std::move (fromText)));
}

// StringArray returns an empty string for an index out of range, so an entry that is too short
// yields an empty identifier or name instead of failing at this point.
std::unique_ptr<juce::AudioParameterBool> createBoolParameter (const juce::StringArray& entry, bool defaultValue,
                                                               const juce::String& offText, const juce::String& onText)
{
    return createBoolParameter (entry[0], entry[1], defaultValue, offText, onText);
}

// The default is a zero-based index into choices. Hosts see the index normalised over the list, so
// changing the number of choices shifts existing automation: index 1 is 0.5 among three choices
// but 0.25 among five.
std::unique_ptr<juce::AudioParameterChoice> createChoiceParameter (const juce::StringArray& entry,
                                                                   const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{ entry[0], versionOne }, entry[1], choices,
                                                         defaultIndex);
}

std::function<float (const juce::String&)> createValueFromTextFunction (float defaultValue)
{
    return [defaultValue] (const juce::String& text)
    {
        // Text without a leading number parses as 0, not as the default: "12.5 dB" gives 12.5 and
        // "abc" gives 0. The default, in the parameter's own units, replaces only a NaN, which
        // would otherwise reach the range conversion.
        const auto value = text.getFloatValue();
        return std::isnan (value) ? defaultValue : value;
    };
}

std::unique_ptr<juce::AudioParameterFloat> createFloatParameterFromPair (const juce::StringArray& entry,
                                                                         juce::NormalisableRange<float> range,
                                                                         float defaultValue, const juce::String& label)
{
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ entry[0], versionOne }, entry[1], std::move (range), defaultValue,
        juce::AudioParameterFloatAttributes().withLabel (label).withValueFromStringFunction (
            createValueFromTextFunction (defaultValue)));
}

// Only start, end and interval of the range are used; a skew or custom mapping in it is dropped.
// The start must be above 0. For 20 to 20000, position 0.5 becomes about 632, the geometric
// middle.
std::unique_ptr<juce::AudioParameterFloat> createLogFloatParameter (const juce::String& identifier,
                                                                    const juce::String& displayName,
                                                                    juce::NormalisableRange<float> range,
                                                                    float defaultValue, const juce::String& label,
                                                                    bool useUnits)
{
    auto attributes = juce::AudioParameterFloatAttributes().withLabel (label).withValueFromStringFunction (
        createValueFromTextFunction (defaultValue));

    // The parser set here replaces the one given above, so with units defaultValue takes no part
    // in reading text. Each with... call returns a changed copy, hence the assignment.
    if (useUnits)
        attributes = attributes.withStringFromValueFunction (StringHelpers::createStringFromValueWithUnitsMethod (4))
                         .withValueFromStringFunction (
                             [] (const juce::String& text)
                             { return static_cast<float> (StringHelpers::getValueFromStringWithUnits (text)); });

    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{ identifier, versionOne }, displayName,
                                                        Utils::createLogRange (range.start, range.end, range.interval),
                                                        defaultValue, attributes);
}

std::unique_ptr<juce::AudioParameterFloat> createLogFloatParameter (const juce::StringArray& entry,
                                                                    juce::NormalisableRange<float> range,
                                                                    float defaultValue, const juce::String& label,
                                                                    bool useUnits)
{
    return createLogFloatParameter (entry[0], entry[1], std::move (range), defaultValue, label, useUnits);
}

std::unique_ptr<juce::AudioParameterFloat> createFloatParameter (const juce::String& identifier,
                                                                 const juce::String& displayName,
                                                                 juce::NormalisableRange<float> range,
                                                                 float defaultValue, const juce::String& label,
                                                                 int decimalPlaces, int versionHint)
{
    // Zero or fewer places shows a whole number: 3.14159 reads "3.14" with two places and "3" with
    // none. Only the text is rounded, but entering that text again sets the rounded value.
    auto toText = [decimalPlaces] (float value, int)
    { return decimalPlaces > 0 ? juce::String (value, decimalPlaces) : juce::String (juce::roundToInt (value)); };

    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ identifier, versionHint }, displayName, std::move (range), defaultValue,
        juce::AudioParameterFloatAttributes()
            .withLabel (label)
            .withStringFromValueFunction (std::move (toText))
            .withValueFromStringFunction (createValueFromTextFunction (defaultValue)));
}
} // namespace BV::Params
