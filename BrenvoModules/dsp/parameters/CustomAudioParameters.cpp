#include "dsp/parameters/CustomAudioParameters.h"

#include "parameters/host/StringHelpers.h"

#include <cmath>

namespace juce::vexa
{
namespace
{
/** Nearest integer to a single-precision value, halves to the even one. */
int nearest (float x) noexcept { return (int) std::nearbyint (x); }

void notify (const ParameterCallback& callback)
{
    if (callback)
        callback();
}

String valueText (double value, int precision, bool useUnits, bool trimZeros)
{
    if (useUnits)
        return BV::StringHelpers::getStringFromValueWithUnits (value, precision, trimZeros);

    return precision == 0 ? String (roundToInt (value)) : String (value, precision);
}

String cut (const String& text, int maximumLength)
{
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

/** Typed text with units: "2.5 kHz" for a parameter labelled Hz reads as 2.5k. */
double valueFromTextWithUnits (const String& text, const String& label, bool logKind)
{
    const String digits = logKind ? "-0123456789. \n\r" : "-0123456789. ";
    const auto number = text.getDoubleValue();
    const auto unitPart = text.removeCharacters (digits);
    const auto unitKey = logKind ? label.removeCharacters (digits) : label;

    if (unitKey.isEmpty() || unitPart.contains (unitKey))
    {
        const auto prefix = unitKey.isEmpty() ? unitPart : unitPart.replaceFirstOccurrenceOf (unitKey, {});
        return BV::StringHelpers::getValueFromStringWithUnits (String (number) + prefix);
    }

    return logKind ? BV::StringHelpers::getValueFromStringWithUnits (text.removeCharacters (" ")) : number;
}
} // namespace

//==============================================================================
CustomAudioParameterChoice::CustomAudioParameterChoice (const String& id, const String& parameterName,
                                                        const StringArray& choiceTexts, int defaultChoice,
                                                        const Options& parameterOptions, ParameterCallback onChange)
    : CustomAudioParameterGeneral (
        id, parameterName, true, false,
        jlimit (0.0f, 1.0f, (float) defaultChoice / (float) jmax (1, choiceTexts.size() - 1)), parameterOptions),
      choices (choiceTexts), currentIndex (defaultChoice), defaultIndex (defaultChoice),
      numChoices (jmax (2, choiceTexts.size())), callback (std::move (onChange))
{
}

int CustomAudioParameterChoice::convertFrom0to1 (float x) const noexcept
{
    return jlimit (0, numChoices - 1, nearest ((float) (numChoices - 1) * x));
}

float CustomAudioParameterChoice::convertTo0to1 (int index) const noexcept
{
    return jlimit (0.0f, 1.0f, (float) index / (float) (numChoices - 1));
}

float CustomAudioParameterChoice::getValue() const { return convertTo0to1 (currentIndex.load()); }

void CustomAudioParameterChoice::setValue (float x)
{
    currentIndex = convertFrom0to1 (x);
    notify (callback);
}

float CustomAudioParameterChoice::getDefaultValue() const
{
    return defaultFromStoredValue() ? storedDefault : convertTo0to1 (defaultIndex);
}

String CustomAudioParameterChoice::getText (float x, int) const
{
    const auto index = convertFrom0to1 (x);
    return index < choices.size() ? choices[index] : String();
}

float CustomAudioParameterChoice::getValueForText (const String& text) const
{
    const auto index = choices.indexOf (text, false);
    return index < 0 ? 1.0f : convertTo0to1 (index);
}

//==============================================================================
CustomAudioParameterBool::CustomAudioParameterBool (const String& id, const String& parameterName, bool defaultOn,
                                                    const String& off, const String& on,
                                                    const Options& parameterOptions, ParameterCallback onChange)
    : CustomAudioParameterGeneral (id, parameterName, true, true, defaultOn ? 1.0f : 0.0f, parameterOptions),
      value (defaultOn), defaultValue (defaultOn), offText (off), onText (on), callback (std::move (onChange))
{
}

void CustomAudioParameterBool::setValue (float x)
{
    value = x > 0.5f;
    notify (callback);
}

float CustomAudioParameterBool::getDefaultValue() const
{
    if (defaultFromStoredValue())
        return storedDefault > 0.5f ? 1.0f : 0.0f;

    return defaultValue ? 1.0f : 0.0f;
}

String CustomAudioParameterBool::getText (float x, int) const { return x > 0.5f ? onText : offText; }

float CustomAudioParameterBool::getValueForText (const String& text) const
{
    return text.getIntValue() != 0 ? 1.0f : 0.0f;
}

//==============================================================================
CustomAudioParameterInt::CustomAudioParameterInt (const String& id, const String& parameterName, int minimumValue,
                                                  int maximumValue, int defaultPlain, const Options& parameterOptions,
                                                  ParameterCallback onChange)
    : CustomAudioParameterGeneral (id, parameterName, true, false,
                                   (float) (jlimit (minimumValue, maximumValue, defaultPlain) - minimumValue)
                                       / (float) (maximumValue - minimumValue),
                                   parameterOptions),
      minimum (minimumValue), maximum (maximumValue), value (defaultPlain), defaultValue (defaultPlain),
      callback (std::move (onChange))
{
}

int CustomAudioParameterInt::convertFrom0to1 (float x) const noexcept
{
    return jlimit (minimum, maximum, nearest ((float) (maximum - minimum) * x + (float) minimum));
}

float CustomAudioParameterInt::convertTo0to1 (int plain) const noexcept
{
    return (float) (limitToRange (plain) - minimum) / (float) (maximum - minimum);
}

void CustomAudioParameterInt::setValue (float x)
{
    value = convertFrom0to1 (x);
    notify (callback);
}

float CustomAudioParameterInt::getDefaultValue() const
{
    return defaultFromStoredValue() ? storedDefault : convertTo0to1 (defaultValue);
}

String CustomAudioParameterInt::getText (float x, int) const
{
    if (hasZeroText() && x == 0.0f)
        return options.zeroText;

    return String (convertFrom0to1 (x));
}

float CustomAudioParameterInt::getValueForText (const String& text) const
{
    if (isZeroText (text))
        return 0.0f;

    return convertTo0to1 (text.getIntValue());
}

//==============================================================================
CustomAudioParameterFloat::CustomAudioParameterFloat (const String& id, const String& parameterName,
                                                      NormalisableRange<float> valueRange, float defaultPlain,
                                                      int decimals, const Options& parameterOptions,
                                                      ParameterCallback onChange)
    : CustomAudioParameterGeneral (id, parameterName, false, false,
                                   jlimit (0.0f, 1.0f, valueRange.convertTo0to1 (defaultPlain)), parameterOptions),
      value (defaultPlain), defaultValue (defaultPlain), range (valueRange), callback (std::move (onChange)),
      precision (decimals)
{
}

float CustomAudioParameterFloat::toNormalised (float plain) const noexcept
{
    return jlimit (0.0f, 1.0f, range.convertTo0to1 (range.getRange().clipValue (plain)));
}

float CustomAudioParameterFloat::getValue() const { return toNormalised (value.load()); }

void CustomAudioParameterFloat::setValue (float x)
{
    value = range.convertFrom0to1 (jlimit (0.0f, 1.0f, x));
    notify (callback);
}

float CustomAudioParameterFloat::getDefaultValue() const
{
    return defaultFromStoredValue() ? storedDefault : toNormalised (defaultValue);
}

String CustomAudioParameterFloat::getText (float x, int maximumLength) const
{
    if (hasZeroText() && x == 0.0f)
        return options.zeroText;

    const auto plain = range.convertFrom0to1 (jlimit (0.0f, 1.0f, x));
    return cut (valueText (plain, precision, options.useUnits, options.trimZeros), maximumLength);
}

float CustomAudioParameterFloat::getValueForText (const String& text) const
{
    if (isZeroText (text))
        return 0.0f;

    const auto plain = options.useUnits ? valueFromTextWithUnits (text, options.label, false) : text.getDoubleValue();
    return toNormalised ((float) plain);
}

//==============================================================================
CustomAudioParameterLogFloat::CustomAudioParameterLogFloat (const String& id, const String& parameterName,
                                                            double minimumValue, double maximumValue,
                                                            double defaultPlain, int decimals,
                                                            const Options& parameterOptions, ParameterCallback onChange)
    : CustomAudioParameterGeneral (
        id, parameterName, false, false,
        (float) ((std::log10 (jlimit (minimumValue, maximumValue, defaultPlain)) - std::log10 (minimumValue))
                 / (std::log10 (maximumValue) - std::log10 (minimumValue))),
        parameterOptions),
      value (defaultPlain), defaultValue (defaultPlain), minimum (minimumValue), maximum (maximumValue),
      callback (std::move (onChange)), precision (decimals)
{
}

double CustomAudioParameterLogFloat::convertFrom0to1 (float x) const noexcept
{
    const auto lower = std::log10 (minimum), upper = std::log10 (maximum);
    return limitToRange (std::pow (10.0, lower + (double) x * (upper - lower)));
}

float CustomAudioParameterLogFloat::convertTo0to1 (double plain) const noexcept
{
    const auto lower = std::log10 (minimum), upper = std::log10 (maximum);
    return (float) ((std::log10 (limitToRange (plain)) - lower) / (upper - lower));
}

void CustomAudioParameterLogFloat::setValue (float x)
{
    value = convertFrom0to1 (x);
    notify (callback);
}

float CustomAudioParameterLogFloat::getDefaultValue() const
{
    return defaultFromStoredValue() ? storedDefault : convertTo0to1 (defaultValue);
}

String CustomAudioParameterLogFloat::getText (float x, int maximumLength) const
{
    if (hasZeroText() && x == 0.0f)
        return options.zeroText;

    return cut (valueText (convertFrom0to1 (x), precision, options.useUnits, options.trimZeros), maximumLength);
}

float CustomAudioParameterLogFloat::getValueForText (const String& text) const
{
    if (isZeroText (text))
        return 0.0f;

    const auto plain = options.useUnits ? valueFromTextWithUnits (text, options.label, true) : text.getDoubleValue();
    return convertTo0to1 (plain);
}
} // namespace juce::vexa
