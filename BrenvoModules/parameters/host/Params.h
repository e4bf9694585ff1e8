#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <utility>

/** Factories of host parameters. Every parameter gets version hint 1 (createFloatParameter lets
    the caller choose) and the generic category; an identifier-table entry holds the identifier
    at index 0 and the display name at index 1. */
namespace BV::Params
{
using BoolToText = std::function<juce::String (bool, int)>;
using TextToBool = std::function<bool (const juce::String&)>;

/** Value to text gives the on or off text (the maximum length is ignored); text to value is
    true exactly for the on text, letter case counting. */
std::pair<BoolToText, TextToBool> createStringBoolConversionFunctions (const juce::String& offText,
                                                                       const juce::String& onText);

std::unique_ptr<juce::AudioParameterBool> createBoolParameter (const juce::String& identifier,
                                                               const juce::String& displayName, bool defaultValue,
                                                               const juce::String& offText, const juce::String& onText);

std::unique_ptr<juce::AudioParameterBool> createBoolParameter (const juce::StringArray& entry, bool defaultValue,
                                                               const juce::String& offText, const juce::String& onText);

std::unique_ptr<juce::AudioParameterChoice> createChoiceParameter (const juce::StringArray& entry,
                                                                   const juce::StringArray& choices, int defaultIndex);

/** Reads typed text as the framework does (the number it starts with), except that text read as
    not a number ("nan"), which no range can snap, gives the default value. Every float parameter
    made here reads its text through it (those with SI prefixes excepted). */
std::function<float (const juce::String&)> createValueFromTextFunction (float defaultValue);

/** The framework's own value text: as many decimals as the interval needs. */
std::unique_ptr<juce::AudioParameterFloat> createFloatParameterFromPair (const juce::StringArray& entry,
                                                                         juce::NormalisableRange<float> range,
                                                                         float defaultValue, const juce::String& label);

/** On the logarithmic range (Utils::createLogRange) from the given range's start, end and
    interval. With useUnits, values show as four characters with an SI prefix ("2.50k") and
    typed text is read with its prefix; otherwise the framework's text. */
std::unique_ptr<juce::AudioParameterFloat> createLogFloatParameter (const juce::String& identifier,
                                                                    const juce::String& displayName,
                                                                    juce::NormalisableRange<float> range,
                                                                    float defaultValue, const juce::String& label,
                                                                    bool useUnits);

std::unique_ptr<juce::AudioParameterFloat> createLogFloatParameter (const juce::StringArray& entry,
                                                                    juce::NormalisableRange<float> range,
                                                                    float defaultValue, const juce::String& label,
                                                                    bool useUnits);

/** Shows the value with a fixed count of decimal places, or rounded to the nearest whole number
    for a count of 0 or less; text is read as the number it starts with. */
std::unique_ptr<juce::AudioParameterFloat> createFloatParameter (const juce::String& identifier,
                                                                 const juce::String& displayName,
                                                                 juce::NormalisableRange<float> range,
                                                                 float defaultValue, const juce::String& label,
                                                                 int decimalPlaces, int versionHint);
} // namespace BV::Params
