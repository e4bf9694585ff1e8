/*
 * Draws a level bar, and optionally a thin line at the held value, from one reading of the
 * settings per frame. setSettings stores a whole new set under a spin lock and getSettings copies
 * it out, so a frame does not mix old and new values. The held level picks the colours, while the
 * current level sets the bar's length.
 */
#include "brenvo_plugins_opengl/components/LevelBarGLComponent.h"

namespace BV
{
LevelBarGLComponent::LevelBarGLComponent (std::weak_ptr<LevelMeterDSP> dsp, OpenGLVisualizersRenderer& r)
    : OpenGLVisualizerComponent (std::weak_ptr<VisualizersDSP> (dsp.lock()), r), meter (std::move (dsp)),
      bar (std::make_unique<OpenGLRectangleRenderer<float>>())
{
}

LevelBarGLComponent::~LevelBarGLComponent() { leaveRenderer(); }

void LevelBarGLComponent::setSettings (const LevelBarSettings& newSettings)
{
    {
        const juce::SpinLock::ScopedLockType sl (settingsLock);
        settings = newSettings;
    }
    // Called with the lock already released: a juce SpinLock is not re-entrant, so a getSettings
    // call from in here would otherwise spin forever.
    resized();
}

LevelBarSettings LevelBarGLComponent::getSettings() const
{
    const juce::SpinLock::ScopedLockType sl (settingsLock);
    return settings;
}

void LevelBarGLComponent::handOverOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>>& objects)
{
    objects.push_back (std::move (bar));
}

void LevelBarGLComponent::resized()
{
    OpenGLVisualizerComponent::resized();

    if (bar != nullptr)
        bar->setSize ((float) getWidth(), (float) getHeight());
}

void LevelBarGLComponent::initialiseOpenGL (juce::OpenGLContext& context)
{
    if (bar != nullptr)
        bar->initialise (context, useGlsl330());
}

void LevelBarGLComponent::releaseOpenGL()
{
    if (bar != nullptr)
        bar->release();
}

void LevelBarGLComponent::paintCachedImage (juce::Graphics& g) { g.fillAll (getSettings().background); }

void LevelBarGLComponent::renderOpenGL (juce::OpenGLContext&)
{
    const auto analyser = meter.lock();
    if (analyser == nullptr || bar == nullptr)
        return;

    const auto s = getSettings();
    const auto w = getPublishedWidth(), h = getPublishedHeight();
    const auto& m = s.mapping;

    const auto heldLevel = analyser->getValue (s.channel, true, s.useMinimum);
    const auto heldDb = juce::Decibels::gainToDecibels (heldLevel, m.range.start);
    const auto isOver = heldLevel > 0.0f && heldDb > s.thresholdDb;
    bar->setColour (isOver ? s.over : s.base);
    bar->setGradient (isOver ? s.over : s.farEnd);

    const auto level = analyser->getValue (s.channel, false, s.useMinimum);
    // A negative level counts as the floor, and one above 1 is held at 0 dB.
    const auto levelDb = level < 0.0f ? s.floorDb : juce::Decibels::gainToDecibels (std::min (level, 1.0f), s.floorDb);
    const auto a = m.proportion (levelDb);

    if (s.useMinimum)
    {
        // With the default mapping, a level of 0.5 is about -6 dB and a is about 0.9, so at a
        // height of 200 the length is about 20 and y starts near 180.
        const auto length = std::clamp ((1.0f - a) * h, 0.0f, h);
        bar->draw ({ 0.0f, h - length, w, length });
    }
    else
    {
        bar->draw ({ 0.0f, 0.0f, w, std::clamp (a * h, 0.0f, h) });
    }

    if (s.showHeld && heldLevel > 0.0f && heldDb > s.floorDb && heldDb < s.thresholdDb)
        bar->draw ({ 0.0f, m.proportion (heldDb) * h, w, 2.0f });
}

} // namespace BV
