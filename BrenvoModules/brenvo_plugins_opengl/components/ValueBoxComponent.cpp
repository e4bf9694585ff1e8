#include "brenvo_plugins_opengl/components/ValueBoxComponent.h"

namespace BV
{
namespace
{
const char* const infinitySign = "-\xe2\x88\x9e";
constexpr int centred = juce::Justification::centred; // horizontally and vertically
} // namespace

ValueBoxComponent::ValueBoxComponent (std::weak_ptr<VisualizersDSP> analyser, OpenGLVisualizersRenderer& glRenderer,
                                      const void* fontData, size_t fontDataSize)
    : OpenGLVisualizerComponent (std::move (analyser), glRenderer)
{
    if (fontData != nullptr && fontDataSize > 0)
    {
        digitsFont = std::make_unique<OpenGLFontRenderer> (11.0f, fontData, (int) fontDataSize, ".-0123456789 ");
        infinityFont = std::make_unique<OpenGLFontRenderer> (16.5f, fontData, (int) fontDataSize,
                                                             juce::String::fromUTF8 (infinitySign));
    }
}

ValueBoxComponent::~ValueBoxComponent() { leaveRenderer(); }

void ValueBoxComponent::handOverOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>>& objects)
{
    objects.push_back (std::move (digitsFont));
    objects.push_back (std::move (infinityFont));
}

ValueBoxComponent::Settings ValueBoxComponent::getSettings() const
{
    const juce::SpinLock::ScopedLockType sl (settingsLock);
    return settings;
}

void ValueBoxComponent::setFontHeight (float height, float advanceFactor)
{
    changeSettings (
        [&] (Settings& s)
        {
            s.fontHeight = height;
            s.advanceFactor = advanceFactor;
        });
    resized();
}

void ValueBoxComponent::setColour (int index, juce::Colour colour)
{
    if (index >= 0 && index < 3)
        changeSettings ([&] (Settings& s) { s.colours[(size_t) index] = colour; });
}

void ValueBoxComponent::setChannel (int channel)
{
    changeSettings ([&] (Settings& s) { s.channel = channel; });
}

void ValueBoxComponent::resized()
{
    OpenGLVisualizerComponent::resized();

    for (auto* font : { digitsFont.get(), infinityFont.get() })
        if (font != nullptr)
            font->setSize ((float) getWidth(), (float) getHeight());
}

void ValueBoxComponent::onResizedDebounced() { fontsDirty = true; }

void ValueBoxComponent::initialiseOpenGL (juce::OpenGLContext& context)
{
    for (auto* font : { digitsFont.get(), infinityFont.get() })
        if (font != nullptr)
            font->initialise (context, useGlsl330());
}

void ValueBoxComponent::releaseOpenGL()
{
    for (auto* font : { digitsFont.get(), infinityFont.get() })
        if (font != nullptr)
            font->release();
}

void ValueBoxComponent::paintCachedImage (juce::Graphics& g) { g.fillAll (getSettings().colours[2]); }

void ValueBoxComponent::renderOpenGL (juce::OpenGLContext&)
{
    const auto s = getSettings();

    if (fontsDirty.exchange (false) && digitsFont != nullptr && infinityFont != nullptr)
    {
        digitsFont->setPixelHeight (std::ceil (s.fontHeight));
        infinityFont->setPixelHeight (std::ceil (s.infinityScale * s.fontHeight));
    }

    const auto v = getValue();
    const auto colour = s.colours[v > s.thresholdDb ? 1 : 0];

    if (digitsFont == nullptr || infinityFont == nullptr)
        return;

    const juce::Rectangle<float> area (getPublishedWidth(), getPublishedHeight());

    if (v > s.floorDb)
        digitsFont->drawTextInRectangle (area, juce::String (getValue(), s.decimals).toRawUTF8(), colour, s.fontHeight,
                                         centred, s.advanceFactor);
    else
        infinityFont->drawTextInRectangle (area, infinitySign, colour, s.infinityScale * s.fontHeight, centred,
                                           s.advanceFactor);
}

DigitalValueBoxComponent::DigitalValueBoxComponent (std::weak_ptr<DigitalMeterDSP> meterDsp,
                                                    OpenGLVisualizersRenderer& glRenderer, const void* fontData,
                                                    size_t fontDataSize)
    : ValueBoxComponent (std::weak_ptr<VisualizersDSP> (meterDsp.lock()), glRenderer, fontData, fontDataSize),
      dsp (std::move (meterDsp))
{
}

DigitalValueBoxComponent::~DigitalValueBoxComponent() { leaveRenderer(); }

float DigitalValueBoxComponent::getValue()
{
    const auto s = getSettings();
    const auto meter = dsp.lock();
    if (meter == nullptr)
        return s.floorDb;

    const auto maximum = showMaximum.load() != 0;
    const auto read = [&] (int ch) { return maximum ? meter->getMaxPeak (ch) : meter->getHeldPeak (ch); };

    auto level = 0.0f;
    if (s.channel >= 0)
        level = read (s.channel);
    else
        for (int ch = 0; ch < meter->getNumChannels(); ++ch)
            level = std::max (level, read (ch));

    return juce::Decibels::gainToDecibels (level, s.floorDb);
}

void DigitalValueBoxComponent::mouseDown (const juce::MouseEvent&)
{
    if (auto meter = dsp.lock())
        meter->resetMaxAndClip();
}
} // namespace BV
