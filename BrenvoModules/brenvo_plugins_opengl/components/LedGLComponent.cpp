/*
 * Draws a lit picture over a cached unlit one, with an opacity that follows a level. Each rendered
 * frame asks the subclass for a linear level through getValue, converts it to dB, and either
 * restarts the fade at full opacity or works out how far the fade has gone. The subclasses take
 * that level from an analyser they hold weakly and lock for each reading. Channel, floor,
 * threshold and last opacity are atomics, so setters and the render thread share them without a
 * lock.
 */
#include "brenvo_plugins_opengl/components/LedGLComponent.h"

#include "brenvo_plugins_opengl/analysis/VisualizersDSP.h"

#include <cmath>

namespace BV
{
// lampImage is given the address of litImage, so litImage has to stay declared before it. An empty
// clock falls back to VisualizersDSP's steady clock.
LedGLComponent::LedGLComponent (std::weak_ptr<VisualizersDSP> dsp, OpenGLVisualizersRenderer& glRenderer,
                                juce::Image litPicture, const juce::Image* unlitPicture, Clock clockToUse)
    : OpenGLVisualizerComponent (std::move (dsp), glRenderer), litImage (std::move (litPicture)),
      lampImage (std::make_unique<OpenGLImage> (&litImage)), offImage (unlitPicture),
      clock (clockToUse ? std::move (clockToUse) : Clock (&VisualizersDSP::steadyClockMs))
{
}

LedGLComponent::~LedGLComponent() { leaveRenderer(); }

void LedGLComponent::handOverOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>>& objects)
{
    objects.push_back (std::move (lampImage));
}

void LedGLComponent::resized()
{
    OpenGLVisualizerComponent::resized();

    if (lampImage != nullptr)
    {
        lampImage->setSize ((float) getWidth(), (float) getHeight());
        lampImage->fitToWidth (0.0f, 0.0f, (float) getWidth());
    }
}

void LedGLComponent::initialiseOpenGL (juce::OpenGLContext& context)
{
    if (lampImage != nullptr)
        lampImage->initialise (context, useGlsl330());
}

void LedGLComponent::releaseOpenGL()
{
    if (lampImage != nullptr)
        lampImage->release();
}

void LedGLComponent::paintCachedImage (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (offImage != nullptr && offImage->isValid())
        g.drawImage (*offImage, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}

void LedGLComponent::renderOpenGL (juce::OpenGLContext&)
{
    const auto v = getValue();
    const auto floor = floorDb.load();
    // A level of 0 comes out as the floor, so with the default floor of -100 dB and threshold of 0
    // dB silence does not light the lamp.
    const auto db = juce::Decibels::gainToDecibels (v, floor);
    const auto t = clock();
    int alpha;

    if (db >= thresholdDb.load())
    {
        lastLitMs = t;
        alpha = 255;
    }
    else
    {
        // lastLitMs starts at half the lowest int64, so a lamp that was never lit subtracts
        // without overflow and gets 0. Lit 250 ms ago, it gets 255 * 0.75 = 191.25, rounded to
        // 191.
        const auto elapsed = t - lastLitMs;
        alpha = elapsed >= fadeMs
                    ? 0
                    : juce::roundToInt (255.0 * std::clamp (1.0 - (double) elapsed / (double) fadeMs, 0.0, 1.0));
    }

    lastAlpha = alpha;

    if (alpha > 0 && lampImage != nullptr)
        lampImage->draw (juce::Colours::white.withAlpha ((juce::uint8) alpha));
}

// The base takes its copy of dsp before the member initialiser moves it into meter.
DigitalMeterLedGLComponent::DigitalMeterLedGLComponent (std::weak_ptr<DigitalMeterDSP> dsp,
                                                        OpenGLVisualizersRenderer& r, juce::Image litPicture,
                                                        const juce::Image* unlitPicture, Clock c)
    : LedGLComponent (dsp, r, std::move (litPicture), unlitPicture, std::move (c)), meter (std::move (dsp))
{
}

// Leaves here as well as in the base destructor, because getValue is pure virtual once this part
// of the object is gone.
DigitalMeterLedGLComponent::~DigitalMeterLedGLComponent() { leaveRenderer(); }

float DigitalMeterLedGLComponent::getValue()
{
    const auto analyser = meter.lock();
    if (analyser == nullptr)
        return 0.0f;

    const auto ch = channel.load();
    return ch >= 0 ? analyser->getPeak (ch) : analyser->getMaxOfPeaks();
}

LevelMeterLedGLComponent::LevelMeterLedGLComponent (std::weak_ptr<LevelMeterDSP> dsp, OpenGLVisualizersRenderer& r,
                                                    juce::Image litPicture, const juce::Image* unlitPicture, Clock c)
    : LedGLComponent (dsp, r, std::move (litPicture), unlitPicture, std::move (c)), meter (std::move (dsp))
{
}

LevelMeterLedGLComponent::~LevelMeterLedGLComponent() { leaveRenderer(); }

float LevelMeterLedGLComponent::getValue()
{
    const auto analyser = meter.lock();
    if (analyser == nullptr)
        return 0.0f;

    return analyser->getValue (channel.load(), false, false);
}
} // namespace BV
