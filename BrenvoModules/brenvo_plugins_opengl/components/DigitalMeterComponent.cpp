/*
 * Paints a level meter with plain 2D graphics from an analyser it holds only weakly. resized turns
 * the size, channel count, ratios and flags into bar and box rectangles; paint then walks them,
 * reads each channel's levels and draws over its track. Gains become decibels floored at the
 * range's start, and filledLength turns decibels into pixels. The public fields trigger nothing
 * when set, so a new channelCount, ratio or read-out row reaches the rectangles only when resized
 * runs again.
 */
#include "brenvo_plugins_opengl/components/DigitalMeterComponent.h"

namespace BV
{
// The base is initialised before meter, so dsp is still intact when it is locked there and is
// moved from only afterwards.
DigitalMeterComponent::DigitalMeterComponent (std::weak_ptr<DigitalMeterDSP> dsp, VisualizersRenderer& r)
    : PaintedVisualizerComponent (std::weak_ptr<VisualizersDSP> (dsp.lock()), r), meter (std::move (dsp))
{
}

DigitalMeterComponent::~DigitalMeterComponent() = default;

juce::Colour DigitalMeterComponent::getStyleColour (int index) const noexcept
{
    return index >= 0 && index < (int) style.colours.size() ? style.colours[(size_t) index] : juce::Colour (0xff000000);
}

void DigitalMeterComponent::resized()
{
    // The inner braces fill Rows by position, so their order must follow that struct's
    // declaration. compute sizes all three vectors to channelCount even for hidden rows, so paint
    // can index them by bar.
    layout = DigitalMeterLayout::compute (
        (float) getWidth(), (float) getHeight(), channelCount, style.ratios,
        { flags.showHoldValue, flags.holdValueAtTop, flags.showRmsValue, flags.rmsValueAtTop }, true);
}

float DigitalMeterComponent::filledLength (const juce::Rectangle<float>& bar, float db) const noexcept
{
    // With a range of -100 to 0 dB and fullScale 1, -25 dB fills 150 pixels of a 200 pixel bar.
    return DigitalMeterLayout::filledLength (range, fullScale, bar.getHeight(), db);
}

// A bar that hangs from the top shows levels below the display's maximum; one that stands on the
// bottom shows levels above the range's start.
bool DigitalMeterComponent::showsBar (float db) const noexcept
{
    return style.inverted ? db < range.end : db > range.start;
}

void DigitalMeterComponent::paintBar (juce::Graphics& g, const juce::Rectangle<float>& bar, float db, bool over,
                                      int base, int far) const
{
    const auto length = filledLength (bar, db);
    const auto filled = style.inverted ? bar.withHeight (length) : bar.withTop (bar.getBottom() - length);

    // The gradient spans the whole bar, not just the filled part, so a given height keeps its
    // colour while the level moves. The base colour sits at the edge the bar grows from.
    if (over)
        g.setColour (getStyleColour (6));
    else
        g.setGradientFill (juce::ColourGradient::vertical (getStyleColour (style.inverted ? base : far), bar.getY(),
                                                           getStyleColour (style.inverted ? far : base),
                                                           bar.getBottom()));

    if (style.cornerRadius != 0.0f)
        g.fillRoundedRectangle (filled, style.cornerRadius);
    else
        g.fillRect (filled);
}

void DigitalMeterComponent::paintValue (juce::Graphics& g, juce::Rectangle<float> box, float db) const
{
    const auto text = db > range.start ? juce::String (db, 1) : juce::String::fromUTF8 ("-\xe2\x88\x9e");
    g.setColour (findColour (juce::Label::textColourId));
    g.setFont (style.font);
    g.drawText (text, box.reduced (2.0f, 0.0f), juce::Justification (36));
}

void DigitalMeterComponent::paint (juce::Graphics& g)
{
    // One lock for the whole pass keeps the analyser alive until painting ends. If it is gone, the
    // tracks are still painted.
    const auto analyser = meter.lock();
    const auto channels = analyser != nullptr ? analyser->getNumChannels() : 0;

    for (size_t i = 0; i < layout.bars.size(); ++i)
    {
        const auto& bar = layout.bars[i];
        g.setColour (getStyleColour (4));
        if (style.cornerRadius != 0.0f)
            g.fillRoundedRectangle (bar, style.cornerRadius);
        else
            g.fillRect (bar);

        if (analyser == nullptr || channels <= 0)
            continue;

        // A mono analyser shows its one channel on every bar.
        const auto ch = std::min ((int) i, channels - 1);
        const auto over = analyser->isOver (ch);

        if (flags.showPeak)
            if (const auto db = juce::Decibels::gainToDecibels (analyser->getPeak (ch), range.start); showsBar (db))
            {
                paintBar (g, bar, db, over, 0, 1);

                // In a component 200 pixels high, 10 segments are 20 pixels each; a lit length of
                // 50 gets separators at 20 and 40 pixels above the bar's bottom.
                if (style.segmentCount > 0)
                {
                    // Black separators over the lit part, one per segment.
                    const auto segment = (float) getHeight() / (float) style.segmentCount;
                    const auto lit = filledLength (bar, db);
                    g.setColour (juce::Colours::black);
                    for (auto y = bar.getBottom() - segment; y > bar.getBottom() - lit; y -= segment)
                        g.fillRect (bar.getX(), y, bar.getWidth(), style.segmentGap * segment);
                }
            }

        if (flags.showHold)
            if (const auto db = juce::Decibels::gainToDecibels (analyser->getHeldPeak (ch), range.start);
                db > range.start)
            {
                const auto t = layout.holdThickness;
                const auto length = filledLength (bar, db);
                auto centre = style.inverted ? bar.getY() + length : bar.getBottom() - length;
                // Keeps the marker's upper half from being cut off at the component's top edge.
                centre = std::max (centre, t * 0.5f);
                g.setColour (over ? getStyleColour (6) : getStyleColour (0));
                g.fillRect (bar.getX(), centre - t * 0.5f, bar.getWidth(), t);
            }

        if (flags.showHoldValue)
            paintValue (g, layout.holdValueBoxes[i], analyser->getHeldPeakDb (ch));

        if (flags.showRmsValue)
            paintValue (g, layout.rmsValueBoxes[i],
                        juce::Decibels::gainToDecibels (analyser->getRms (ch), range.start));

        // Painted last, so the RMS bar lies over the peak bar. rmsOffsetDb shifts the bar but not
        // the read-out: at the default offset, -6 dB RMS reads -6.0 and fills the bar to -12.
        if (flags.showRms)
            if (const auto db = juce::Decibels::gainToDecibels (analyser->getRms (ch), range.start) + rmsOffsetDb;
                showsBar (db))
                paintBar (g, bar, db, over, 2, 3);
    }
}
} // namespace BV
