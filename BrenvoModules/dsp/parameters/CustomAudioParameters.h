#pragma once

#include "dsp/parameters/CustomAudioParameterGeneral.h"

#include <atomic>

namespace juce::vexa
{
using ParameterCallback = std::function<void()>;

/** One of a list of texts. */
class CustomAudioParameterChoice : public CustomAudioParameterGeneral
{
public:
    /** At least two choices. */
    CustomAudioParameterChoice (const String& id, const String& name, const StringArray& choices, int defaultIndex,
                                const Options& options = {}, ParameterCallback callback = {});

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override { return numChoices; }
    String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const String& text) const override;

    int convertFrom0to1 (float normalisedValue) const noexcept;
    float convertTo0to1 (int index) const noexcept;
    int limitToRange (int index) const noexcept { return jlimit (0, numChoices - 1, index); }

    int getIndex() const noexcept { return currentIndex.load(); }
    int getNumChoices() const noexcept { return numChoices; }
    const StringArray& getChoices() const noexcept { return choices; }

private:
    const StringArray choices;
    std::atomic<int> currentIndex;
    const int defaultIndex, numChoices;
    const ParameterCallback callback;
};

/** On or off, with a text for each. */
class CustomAudioParameterBool : public CustomAudioParameterGeneral
{
public:
    CustomAudioParameterBool (const String& id, const String& name, bool defaultValue, const String& offText = "Off",
                              const String& onText = "On", const Options& options = {},
                              ParameterCallback callback = {});

    float getValue() const override { return value.load() ? 1.0f : 0.0f; }
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override { return 2; }
    String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const String& text) const override;

    bool get() const noexcept { return value.load(); }

private:
    std::atomic<bool> value;
    const bool defaultValue;
    const String offText, onText;
    const ParameterCallback callback;
};

/** A whole number from minimum to maximum. */
class CustomAudioParameterInt : public CustomAudioParameterGeneral
{
public:
    /** minimum below maximum. */
    CustomAudioParameterInt (const String& id, const String& name, int minimum, int maximum, int defaultValue,
                             const Options& options = {}, ParameterCallback callback = {});

    float getValue() const override { return convertTo0to1 (value.load()); }
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override { return maximum - minimum + 1; }
    String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const String& text) const override;

    int convertFrom0to1 (float normalisedValue) const noexcept;
    float convertTo0to1 (int plain) const noexcept;
    int limitToRange (int plain) const noexcept { return jlimit (minimum, maximum, plain); }

    int get() const noexcept { return value.load(); }

private:
    const int minimum, maximum;
    std::atomic<int> value;
    const int defaultValue;
    const ParameterCallback callback;
};

/** A continuous value on a framework range. */
class CustomAudioParameterFloat : public CustomAudioParameterGeneral
{
public:
    CustomAudioParameterFloat (const String& id, const String& name, NormalisableRange<float> range, float defaultValue,
                               int precision = 2, const Options& options = {}, ParameterCallback callback = {});

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override { return std::numeric_limits<int>::max(); }
    String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const String& text) const override;

    float get() const noexcept { return value.load(); }

private:
    float toNormalised (float plain) const noexcept;

    std::atomic<float> value;
    const float defaultValue;
    const NormalisableRange<float> range;
    const ParameterCallback callback;
    const int precision;
};

/** A continuous value from minimum to maximum on a logarithmic scale; both bounds positive. */
class CustomAudioParameterLogFloat : public CustomAudioParameterGeneral
{
public:
    CustomAudioParameterLogFloat (const String& id, const String& name, double minimum, double maximum,
                                  double defaultValue, int precision = 2, const Options& options = {},
                                  ParameterCallback callback = {});

    float getValue() const override { return convertTo0to1 (value.load()); }
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override { return std::numeric_limits<int>::max(); }
    String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const String& text) const override;

    double convertFrom0to1 (float normalisedValue) const noexcept;
    float convertTo0to1 (double plain) const noexcept;
    double limitToRange (double plain) const noexcept { return jlimit (minimum, maximum, plain); }

    double get() const noexcept { return value.load(); }

private:
    std::atomic<double> value;
    const double defaultValue, minimum, maximum;
    const ParameterCallback callback;
    const int precision;
};
} // namespace juce::vexa
