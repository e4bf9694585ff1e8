/*
 * Draws a level meter through OpenGL from immutable layout snapshots. Setters and component
 * callbacks edit the working layout, then call layOut if geometry changes or publish alone if it
 * does not; layOut ends in publish as well. renderOpenGL loads one snapshot, reads the analyser's
 * levels and hands them to the draw helpers, which turn decibels into rectangles. Layout
 * rectangles count y from the top, while the bar renderers get y counted from the bottom, hence
 * the many subtractions from the height. Text metrics are worked out during rendering, when fonts
 * are initialised and a value box exists.
 */
#include "brenvo_plugins_opengl/components/DigitalMeterGLComponent.h"

#include "brenvo_plugins_opengl/components/DigitalMeterLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace BV
{
namespace
{
// UTF-8 for a minus and an infinity sign. It has its own font renderer, since digitsFont is built
// with digits, point, minus and space only.
const char* const infinitySign = "-\xe2\x88\x9e";

juce::Rectangle<int> toIntRect (float x, float y, float w, float h)
{
    // A negative width or height becomes zero, so a bar squeezed out of the layout gives an empty
    // rectangle.
    return juce::Rectangle<float> (x, y, std::max (0.0f, w), std::max (0.0f, h)).toNearestInt();
}
} // namespace

DigitalMeterGLComponent::DigitalMeterGLComponent (std::weak_ptr<DigitalMeterDSP> meterDsp,
                                                  OpenGLVisualizersRenderer& glRenderer, const void* fontData,
                                                  size_t fontDataSize)
    : OpenGLVisualizerComponent (std::weak_ptr<VisualizersDSP> (meterDsp.lock()), glRenderer),
      dsp (std::move (meterDsp)), barRenderer (std::make_unique<OpenGLRectangleRenderer<int>>()),
      dividerRenderer (std::make_unique<OpenGLRectangleRenderer<int>>())
{
    if (fontData != nullptr && fontDataSize > 0)
    {
        digitsFont = std::make_unique<OpenGLFontRenderer> (11.0f, fontData, (int) fontDataSize, ".-0123456789 ");
        infinityFont = std::make_unique<OpenGLFontRenderer> (16.5f, fontData, (int) fontDataSize,
                                                             juce::String::fromUTF8 (infinitySign));
        // Set directly because setChannelCount below lays out and publishes, which also gives the
        // first frame a snapshot to load.
        layout.showRmsValue = true;
    }

    const auto analyser = dsp.lock();
    jassert (analyser != nullptr);
    setChannelCount (analyser != nullptr ? analyser->getNumChannels() : 2);
}

// leaveRenderer has to be called from this body: the members still exist here and virtual calls
// still reach this class's overrides, neither of which holds in the base destructor.
DigitalMeterGLComponent::~DigitalMeterGLComponent() { leaveRenderer(); }

void DigitalMeterGLComponent::handOverOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>>& objects)
{
    // The moves leave all four members null, so nothing may be drawn afterwards; layOut and
    // releaseOpenGL test for null. Without font data the last two entries are null pointers.
    objects.push_back (std::move (barRenderer));
    objects.push_back (std::move (dividerRenderer));
    objects.push_back (std::move (digitsFont));
    objects.push_back (std::move (infinityFont));
}

void DigitalMeterGLComponent::setChannelCount (int n)
{
    layout.channelCount = n >= 3 ? n : 2;
    layout.monoSource = n == 1;
    layOut();
}

void DigitalMeterGLComponent::showFirstTwoChannels()
{
    // A mono source keeps its two bars on channel 0. An analyser that is gone or has fewer than
    // two channels also leaves the layout as it was.
    if (layout.monoSource)
        return;

    if (auto analyser = dsp.lock(); analyser != nullptr && analyser->getNumChannels() >= 2)
    {
        layout.channelCount = 2;
        layout.firstChannel = 0;
        layOut();
    }
}

void DigitalMeterGLComponent::setRange (juce::NormalisableRange<float> newRange)
{
    layout.range = newRange;
    layout.displayMax = newRange.end;
    layout.fullScale = 1.0f;
    // The range plays no part in the geometry, so publishing is enough.
    publish();
}

void DigitalMeterGLComponent::setPeakAndHoldMode()
{
    layout.showRms = false;
    layout.showPeak = true;
    layout.showHold = true;
    publish();
}

void DigitalMeterGLComponent::hideValues()
{
    layout.showRmsValue = false;
    layout.showHoldValue = false;
    // A new layout is needed because the bars take over the height of the hidden rows.
    layOut();
}

DigitalMeterGLComponent::Flags DigitalMeterGLComponent::getFlags() const
{
    const auto& l = layout;
    // Filled by position: all seven are bools, so a changed order in Flags would still compile and
    // silently mix them up.
    return { l.showRms, l.showPeak, l.showHold, l.showRmsValue, l.showHoldValue, l.rmsValueAtTop, l.holdValueAtTop };
}

void DigitalMeterGLComponent::setFlags (const Flags& f)
{
    auto& l = layout;
    l.showRms = f.showRms;
    l.showPeak = f.showPeak;
    l.showHold = f.showHold;
    l.showRmsValue = f.showRmsValue;
    l.showHoldValue = f.showHoldValue;
    l.rmsValueAtTop = f.rmsValueAtTop;
    l.holdValueAtTop = f.holdValueAtTop;
    layOut();
}

void DigitalMeterGLComponent::setStyle (const Style& newStyle)
{
    layout.style = newStyle;
    layOut();
}

juce::Colour DigitalMeterGLComponent::getColour (int index) const
{
    return index >= 0 && index < numColours ? layout.style.colours[(size_t) index] : juce::Colour (0xff000000);
}

void DigitalMeterGLComponent::setColour (int index, juce::Colour colour)
{
    if (index < 0 || index >= numColours)
        return;

    layout.style.colours[(size_t) index] = colour;
    publish();
}

void DigitalMeterGLComponent::resized()
{
    OpenGLVisualizerComponent::resized();
    layOut();
}

// publish looks the text colour up again.
void DigitalMeterGLComponent::lookAndFeelChanged() { publish(); }

void DigitalMeterGLComponent::parentHierarchyChanged()
{
    OpenGLVisualizerComponent::parentHierarchyChanged();
    // A look and feel can be inherited from a parent, so a new parent may bring another text
    // colour.
    publish();
}

void DigitalMeterGLComponent::layOut()
{
    auto& l = layout;
    const auto& s = l.style;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto n = l.channelCount;

    l.width = w;
    l.height = h;
    auto placed = DigitalMeterLayout::compute (
        w, h, n, { s.barGapRatio, s.textHeightRatio, s.textGapRatio, s.holdLineRatio },
        { l.showHoldValue, l.holdValueAtTop, l.showRmsValue, l.rmsValueAtTop }, s.vertical);
    l.holdValueBoxes = std::move (placed.holdValueBoxes);
    l.rmsValueBoxes = std::move (placed.rmsValueBoxes);
    l.bars = std::move (placed.bars);
    l.holdThickness = placed.holdThickness;
    l.segmentStarts.assign ((size_t) n, 0);
    // For a height of 200, 10 segments and a gap ratio of 0.1, the spacing is 20 and the gap 2.
    // Both come from the component's height, not the bar's.
    l.segmentSpacing = s.segmentCount > 0 ? juce::roundToInt (h / (float) s.segmentCount) : 0;
    l.segmentGap = s.segmentCount > 0 ? juce::roundToInt (s.segmentGapRatio * h / (float) s.segmentCount) : 0;

    for (int i = 0; i < n; ++i)
    {
        const auto& bar = l.bars[(size_t) i];
        // First divider's lower edge, counted from the component's bottom; the divider ends one
        // spacing above the bar's foot. With the numbers above, a full-height bar gives 200 - 200
        // - 0 - 2 + 20 = 18, so it covers 18 to 20.
        l.segmentStarts[(size_t) i] = (int) h - juce::roundToInt (bar.getHeight()) - juce::roundToInt (bar.getY())
                                      - l.segmentGap + l.segmentSpacing;
    }

    for (auto* font : { digitsFont.get(), infinityFont.get() })
        if (font != nullptr)
            font->setSize (w, h);

    for (auto* r : { barRenderer.get(), dividerRenderer.get() })
        if (r != nullptr)
            r->setSize (w, h);

    publish();
}

void DigitalMeterGLComponent::publish()
{
    // Looked up here and stored in the snapshot, so that rendering needs no access to the look and
    // feel.
    layout.textColour = getLookAndFeel().findColour (juce::Label::textColourId);
    auto next = std::make_shared<const Layout> (layout);
    // The copy is made before the lock and only pointers are swapped under it. next is declared
    // before the lock, so it is destroyed after the unlock and the old layout is never freed while
    // the lock is held.
    const juce::SpinLock::ScopedLockType sl (publishLock);
    std::swap (published, next);
}

std::shared_ptr<const DigitalMeterGLComponent::Layout> DigitalMeterGLComponent::loadLayout() const
{
    // The returned pointer shares ownership, so a frame can go on using its layout after a newer
    // one is published.
    const juce::SpinLock::ScopedLockType sl (publishLock);
    return published;
}

void DigitalMeterGLComponent::onResizedDebounced()
{
    // Only sets a flag; renderOpenGL does the glyph work.
    if (digitsFont != nullptr || infinityFont != nullptr)
        fontsDirty = true;
}

void DigitalMeterGLComponent::initialiseOpenGL (juce::OpenGLContext& context)
{
    barRenderer->initialise (context, useGlsl330());
    dividerRenderer->initialise (context, useGlsl330());

    for (auto* font : { digitsFont.get(), infinityFont.get() })
        if (font != nullptr)
            font->initialise (context, useGlsl330());

    fontsInitialised = true;
    // Zero makes drawValueBox measure again, which also prepares the glyphs after the fonts have
    // been initialised anew.
    metrics.fontHeight = 0.0f;
}

void DigitalMeterGLComponent::releaseOpenGL()
{
    for (auto* r : { barRenderer.get(), dividerRenderer.get() })
        if (r != nullptr)
            r->release();

    for (auto* font : { digitsFont.get(), infinityFont.get() })
        if (font != nullptr)
            font->release();

    fontsInitialised = false;
}

void DigitalMeterGLComponent::paintCachedImage (juce::Graphics& g)
{
    const auto l = loadLayout();
    if (l == nullptr)
        return;

    g.setColour (l->style.colours[6]);

    for (const auto& bar : l->bars)
    {
        // A vertical track is given the component's full height from the bar's top, so it also
        // runs behind value boxes placed under the bars. The default track colour is fully
        // transparent.
        const auto track = l->style.vertical ? bar.withHeight (l->height) : bar.withWidth (l->width);

        if (l->style.cornerRadius != 0.0f)
            g.fillRoundedRectangle (track, l->style.cornerRadius);
        else
            g.fillRect (track);
    }
}

float DigitalMeterGLComponent::filledLength (const Layout& l, const juce::Rectangle<float>& bar,
                                             float db) const noexcept
{
    return DigitalMeterLayout::filledLength (l.range, l.fullScale, l.style.vertical ? bar.getHeight() : bar.getWidth(),
                                             db);
}

void DigitalMeterGLComponent::renderOpenGL (juce::OpenGLContext&)
{
    const auto l = loadLayout();
    if (l == nullptr)
        return;

    // exchange reads and clears in one step, so a resize that arrives during the update sets the
    // flag again for the next frame.
    if (fontsDirty.exchange (false))
        updateTextMetrics (*l);

    const auto meter = dsp.lock();
    if (meter == nullptr)
        return;

    // A host may have switched to mono since the layout was made.
    const auto mono = l->monoSource || meter->getNumChannels() == 1;
    const auto start = l->range.start;

    for (int i = 0; i < (int) l->bars.size(); ++i)
    {
        // firstChannel is skipped for mono, so every bar then reads channel 0.
        const auto ch = mono ? 0 : l->firstChannel + i;
        const auto over = meter->isOver (ch);

        if (l->showPeak)
            if (const auto db = juce::Decibels::gainToDecibels (meter->getPeak (ch), start); db > start)
            {
                drawBar (*l, i, db, over, 0, 1, 4);
                if (l->style.vertical)
                    drawDividers (*l, i, db, over);
            }

        if (l->showHold)
            if (const auto db = juce::Decibels::gainToDecibels (meter->getHeldPeak (ch), start); db > start)
                drawHoldMarker (*l, i, db, over);

        // Follows the peak bar, so RMS is drawn over it. The offset applies to the bar only; the
        // read-out below shows the level without it.
        if (l->showRms)
            if (const auto db = juce::Decibels::gainToDecibels (meter->getRms (ch), start) + l->rmsOffsetDb; db > start)
            {
                drawBar (*l, i, db, over, 2, 3, 5);
                if (l->style.vertical && !l->showPeak)
                    drawDividers (*l, i, db, over);
            }

        if (l->style.vertical)
        {
            if (l->showHoldValue)
                drawValueBox (*l, l->holdValueBoxes[(size_t) i],
                              juce::Decibels::gainToDecibels (meter->getHeldPeak (ch), start));

            if (l->showRmsValue)
                drawValueBox (*l, l->rmsValueBoxes[(size_t) i],
                              juce::Decibels::gainToDecibels (meter->getRms (ch), start));
        }
    }
}

void DigitalMeterGLComponent::drawBar (const Layout& l, int index, float db, bool over, int base, int far,
                                       int overColour)
{
    const auto& bar = l.bars[(size_t) index];
    const auto& c = l.style.colours;
    const auto inverted = l.style.inverted;

    if (over)
    {
        barRenderer->setColour (c[(size_t) overColour]);
    }
    else
    {
        // Inverting swaps the two colours, so the base colour stays at the edge the bar grows
        // from.
        barRenderer->setColour (c[(size_t) (inverted ? far : base)]);
        barRenderer->setGradient (c[(size_t) (inverted ? base : far)]);
    }

    const auto H = l.height;

    if (l.style.vertical)
    {
        const auto filled = filledLength (l, bar, db);
        const auto bottom = H - bar.getBottom();
        // With a height of 200 and a bar from 0 to 180, a filled length of 90 starts at 20, or at
        // 110 when inverted, where it reaches up to 200.
        const auto y = inverted ? H - bar.getY() - filled : bottom;
        barRenderer->draw (toIntRect (bar.getX(), y, bar.getWidth(), filled));
    }
    else
    {
        const auto filled = filledLength (l, bar, db);
        const auto x = inverted ? bar.getRight() - filled : bar.getX();
        barRenderer->draw (toIntRect (x, H - bar.getBottom(), filled, bar.getHeight()));
    }
}

void DigitalMeterGLComponent::drawHoldMarker (const Layout& l, int index, float db, bool over)
{
    const auto& bar = l.bars[(size_t) index];
    const auto& c = l.style.colours;
    const auto t = l.holdThickness;
    const auto inverted = l.style.inverted;

    if (over)
    {
        barRenderer->setColour (c[4]);
    }
    else
    {
        barRenderer->setColour (c[inverted ? 1 : 0]);
        barRenderer->setGradient (c[inverted ? 0 : 1]);
    }

    const auto H = l.height;

    if (l.style.vertical)
    {
        const auto filled = filledLength (l, bar, db);
        const auto bottom = H - bar.getBottom();
        const auto top = H - bar.getY();
        // The centre stays a full thickness away from the bar's far end, so the marker is never
        // cut there. With a thickness of 4 and the bar's top at 200, a full level puts the centre
        // at 196 and the marker at 194 to 198.
        const auto centre = inverted ? std::max (top - filled, bottom + t) : std::min (bottom + filled, top - t);
        barRenderer->draw (toIntRect (bar.getX(), centre - t * 0.5f, bar.getWidth(), t));
    }
    else
    {
        const auto filled = filledLength (l, bar, db);
        const auto centre = inverted ? std::max (bar.getRight() - filled, bar.getX() + t)
                                     : std::min (bar.getX() + filled, bar.getRight() - t);
        barRenderer->draw (toIntRect (centre - t * 0.5f, H - bar.getBottom(), t, bar.getHeight()));
    }
}

void DigitalMeterGLComponent::drawDividers (const Layout& l, int index, float db, bool over)
{
    // The spacing rounds to 0 when segments are under half a pixel, such as 500 in a height of
    // 200; the loop below would then never advance.
    if (l.style.segmentCount <= 0 || l.segmentSpacing <= 0 || l.style.inverted)
        return;

    const auto& bar = l.bars[(size_t) index];
    const auto filled = filledLength (l, bar, db);
    const auto filledEnd = l.height - bar.getBottom() + filled;

    dividerRenderer->setColour (l.style.colours[over ? 8 : 7]);

    // A divider is drawn only if it fits wholly inside the lit part. Starting at 18 with spacing
    // 20 and gap 2, a lit end of 50 gets dividers at 18 and 38; the one at 58 would end at 60.
    for (auto y = l.segmentStarts[(size_t) index]; (float) (y + l.segmentGap) <= filledEnd; y += l.segmentSpacing)
        dividerRenderer->draw ({ juce::roundToInt (bar.getX()), y, juce::roundToInt (bar.getWidth()), l.segmentGap });
}

juce::String DigitalMeterGLComponent::formatLevel (float db, bool compact) const
{
    // -12.34 gives "-12" when compact and "-12.3" otherwise.
    return compact ? juce::String (juce::roundToInt (db)) : juce::String (db, 1);
}

float DigitalMeterGLComponent::descent (float fontHeight) const
{
    const auto* face = digitsFont != nullptr ? digitsFont->getFace() : nullptr;
    if (face == nullptr || face->units_per_EM == 0)
        return 0.0f;

    // FreeType gives the descender in font units, usually as a negative number. At -200 of 1000
    // units per em, a height of 20 gives 4 pixels.
    return (float) std::abs (face->descender) / (float) face->units_per_EM * fontHeight;
}

void DigitalMeterGLComponent::updateTextMetrics (const Layout& l)
{
    if (!fontsInitialised || digitsFont == nullptr || infinityFont == nullptr)
        return;

    const juce::Rectangle<float>* box = nullptr;
    if (l.showRmsValue && !l.rmsValueBoxes.empty())
        box = &l.rmsValueBoxes.front();
    else if (l.showHoldValue && !l.holdValueBoxes.empty())
        box = &l.holdValueBoxes.front();

    // Leaves the metrics untouched; while fontHeight is still 0, drawValueBox tries again at its
    // next call.
    if (box == nullptr || box->isEmpty())
        return;

    auto& m = metrics;
    const auto& s = l.style;
    m.compactText = box->getHeight() < s.compactBoxHeight;

    const auto low = formatLevel (l.range.start + 0.1f, m.compactText);
    const auto high = formatLevel (l.displayMax + 0.1f, m.compactText);
    // The longer of the two end values sets the width to centre. For -100 to 0 dB these are
    // "-99.9" and "0.1", or "-100" and "0" when compact.
    m.sampleText = low.length() > high.length() ? low : high;

    // With the default style, a box 40 high gives 14.4, while one 20 high is compact and gives 20
    // * 0.36 * 1.5 = 10.8. Glyphs are prepared at the height rounded up, and getGlyphScale fits
    // them to the exact height when drawn.
    m.fontHeight = box->getHeight() * s.textToBoxRatio * (m.compactText ? s.compactTextScale : 1.0f);
    digitsFont->setPixelHeight (std::ceil (m.fontHeight));
    digitsFont->prepareGlyphs();
    m.textXOffset = (box->getWidth() - digitsFont->getStringWidth (m.sampleText.toRawUTF8(), m.fontHeight, 1.0f)) / 2;

    m.infinityFontHeight = box->getHeight() * s.textToBoxRatio * s.compactTextScale * 1.5f;
    infinityFont->setPixelHeight (m.infinityFontHeight);
    infinityFont->prepareGlyphs();
    m.infinityXOffset = (box->getWidth() - infinityFont->getStringWidth (infinitySign, m.infinityFontHeight, 1.0f)) / 2;
}

void DigitalMeterGLComponent::drawValueBox (const Layout& l, juce::Rectangle<float> box, float db)
{
    if (metrics.fontHeight == 0.0f)
        updateTextMetrics (l);

    barRenderer->setColour (l.style.colours[9]);
    barRenderer->draw (toIntRect (box.getX(), l.height - box.getBottom(), box.getWidth(), box.getHeight()));

    if (digitsFont == nullptr || infinityFont == nullptr || metrics.fontHeight <= 0.0f)
        return;

    const auto& m = metrics;
    const auto d = descent (m.fontHeight);

    if (db > l.range.start)
    {
        auto text = formatLevel (db, m.compactText);
        // Pads on the left to the sample's length, because textXOffset was measured for that:
        // "-6.0" gets one space against "-99.9". The max covers text longer than the sample.
        text = juce::String::repeatedString (" ", std::max (0, m.sampleText.length() - text.length())) + text;

        // Unlike the box rectangle above, the text position counts y from the top. A box at 180,
        // 20 high, with font height 10.8 and descent 2 puts the baseline at 180 + 3.6 + 10.8 =
        // 194.4.
        const auto baseline = box.getY() + (box.getHeight() - m.fontHeight - d) / 2 + m.fontHeight;
        if (digitsFont->beginText (box.getX() + m.textXOffset, baseline, l.textColour))
        {
            const auto k = digitsFont->getGlyphScale (m.fontHeight);
            digitsFont->drawText (0.0f, 0.0f, k, k, text.toRawUTF8());
        }
    }
    else
    {
        // Levels at or below the range's start end up here, silence included, since renderOpenGL
        // floors them at that value.
        const auto baseline = box.getY() + (box.getHeight() - m.infinityFontHeight - d) / 2 + m.infinityFontHeight;
        if (infinityFont->beginText (box.getX() + m.infinityXOffset, baseline, l.textColour))
        {
            const auto k = infinityFont->getGlyphScale (m.infinityFontHeight);
            infinityFont->drawText (0.0f, 0.0f, k, k, infinitySign);
        }
    }
}
} // namespace BV
