/*
 * Stacks the level meter, three gain faders and a painted dB scale so that levels, fader positions
 * and numbers share one vertical axis. The constructor binds the faders and lays them over the
 * meter, and updateGainMode shows either the first or the other two. resized measures the single
 * fader's thumb and stores the radius; the meter's bounds and the scale in paint are both inset by
 * it, so paint relies on a layout having run. Meter and scale take their range from the same
 * resource.
 */
#include "editor/GainSection.h"

#include "editor/PluginEditor.h"

#include "gui/widgets/ComponentPlacement.h"
#include "presets/resources/ResourceIds.h"

namespace
{
// Indices into the faders array, in the order of the parameter list in the constructor.
enum Fader
{
    single,
    left,
    right
};

const juce::Colour overColour{ 0xffff5050 };
} // namespace

GainSection::GainSection (PluginEditor& e) : editor (e), meter (e)
{
    using namespace BV::Ids;
    auto& state = editor.getProcessor().getValueTreeState();
    const auto& theme = editor.getTheme();

    const Resources::ParamIndex ids[]{ Resources::GAIN, Resources::GAIN_L, Resources::GAIN_R };
    for (size_t i = 0; i < faders.size(); ++i)
        faders[i] = std::make_unique<BV::Slider> (state, Resources::id (ids[i]), juce::Slider::LinearVertical);

    setLookAndFeel (&lookAndFeel);
    lookAndFeel.setValue (Linear::unitShown, false);
    lookAndFeel.setValue (Slider::hitWidth, 0.5);
    lookAndFeel.setValue (Slider::hitHeight, 1.0);
    lookAndFeel.setColour (Linear::valueColour, theme.textColour);

    // Clicks beside the children fall through the section, while the faders still get theirs.
    setInterceptsMouseClicks (false, true);

    meter.showFirstTwoChannels();
    meter.setPeakAndHoldMode();
    meter.hideValues();
    meter.setRange (Resources::getInstance()->meterRange);
    auto style = meter.getStyle();
    style.colours[0] = theme.accentColour;
    style.colours[1] = theme.accentColour;
    style.colours[4] = overColour;
    style.colours[6] = theme.panelColour;
    meter.setStyle (style);

    addAndMakeVisible (meter);
    // Added after the meter so that they lie above it, and hidden until updateGainMode picks.
    for (auto& fader : faders)
        addChildComponent (*fader);
    faders[left]->setColour (Linear::valueBarColour, juce::Colour (0x00000000));
    faders[right]->setColour (Linear::valueBarColour, juce::Colour (0x00000000));

    auto& hints = editor.getHintsPanel();
    for (size_t i = 0; i < faders.size(); ++i)
        hints.registerComponents (*faders[i], Resources::getInstance()->paramIDs[ids[i]]);

    addParamListenerAndInit (Resources::id (Resources::GAIN_MODE), &state, [this] { updateGainMode(); });
}

GainSection::~GainSection()
{
    // Without its children first, clearing the look-and-feel would rebuild every fader only for it
    // to be deleted.
    removeAllChildren();
    // The look-and-feel is declared last and so destroyed first; the component must let go of it
    // before that.
    setLookAndFeel (nullptr);
}

void GainSection::updateGainMode()
{
    auto* mode = editor.getProcessor().getValueTreeState().getParameter (Resources::id (Resources::GAIN_MODE));
    // getValue() is normalised, so 0 is the first choice and anything else means dual. A missing
    // parameter or a single output gives the single fader.
    const auto dual =
        editor.getProcessor().getTotalNumOutputChannels() >= 2 && mode != nullptr && mode->getValue() != 0.0f;

    faders[single]->setVisible (!dual);
    faders[left]->setVisible (dual);
    faders[right]->setVisible (dual);
}

void GainSection::resized()
{
    using namespace BV::Ids;
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    if (const auto* images = editor.getImageSet())
        lookAndFeel.setImage (Linear::thumbImage, images->gainFader);
    lookAndFeel.setFont (Linear::valueFont, editor.getFont (2));

    faders[single]->setValue (Linear::thumbSize, (double) 0.6f);
    faders[left]->setValue (Linear::thumbSize, (double) 0.5f);
    faders[right]->setValue (Linear::thumbSize, (double) 0.5f);

    const auto F = 0.57f * W;
    BV::Utils::setBoundsFloat (*faders[single], 0.5f * W - 0.5f * F, 0.0f, F, H);
    // The two boxes overlap: at a width of 100 the left one runs from 9.5 to 66.5 and the right
    // one from 33.5 to 90.5.
    BV::Utils::setBoundsFloat (*faders[left], 0.38f * W - 0.5f * F, 0.5f * H - 0.485f * H, F, 0.97f * H);
    BV::Utils::setBoundsFloat (*faders[right], 0.62f * W - 0.5f * F, 0.5f * H - 0.485f * H, F, 0.97f * H);

    // Measured after the image, thumb size and bounds are set, and before the meter is placed by
    // it.
    thumbRadius = (float) lookAndFeel.getSliderThumbRadius (*faders[single]);

    auto style = meter.getStyle();
    style.barGapRatio = 0.41f;
    meter.setStyle (style);

    // With a height of 400 and a radius of 20 the meter runs from 20 to 380, the travel of the
    // thumb's centre.
    BV::Utils::setBoundsFloat (meter, 0.225f * W, thumbRadius, 0.55f * W, H - 2.0f * thumbRadius);
}

void GainSection::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    const auto r = thumbRadius;

    g.setColour (editor.getTheme().iconColour);
    g.setFont (getScaleFont());

    const auto t = 0.07f * H;
    const auto& values = scaleValues();
    const auto& range = Resources::getInstance()->meterRange;
    // Kept at zero or above for a section too low to hold the thumb.
    const auto span = std::max (0.0f, H - 2.0f * r);

    // Each column is a tenth of the width, and its numbers are set against the edge that faces the
    // meter.
    drawScaleLabels (g, values, range, { 0.0f, r, std::max (0.0f, 0.1f * W), span }, t,
                     juce::Justification::centredRight);
    drawScaleLabels (g, values, range, { W - 0.1f * W, r, std::max (0.0f, 0.1f * W), span }, t,
                     juce::Justification::centredLeft);

    if (const auto* images = editor.getImageSet();
        images != nullptr && images->screensOutput.isValid() && !g.getClipBounds().isEmpty())
        g.drawImage (images->screensOutput, { 0.5f * W - 0.32f * W, 0.5f * H - 0.41f * H, 0.64f * W, 0.82f * H },
                     juce::RectanglePlacement::stretchToFit);
}

juce::Font GainSection::getScaleFont() const
{
    auto font = editor.getFont (1);
    // A section 300 wide has columns of 30 and room for 29.4; a widest number of 42 then scales
    // the font height by 0.7.
    const auto column = 0.1f * (float) getWidth();
    auto widest = 0.0f;
    for (const auto v : scaleValues())
        widest = std::max (widest, font.getStringWidthFloat (juce::String (juce::roundToInt (v))));

    // A hair of room, so that rounding in the glyph layout never pushes a digit over the edge.
    const auto room = 0.98f * column;
    return widest > room ? font.withHeight (font.getHeight() * room / widest) : font;
}

const std::vector<float>& GainSection::scaleValues()
{
    static const std::vector<float> values{ -60.0f, -48.0f, -36.0f, -24.0f, -12.0f, 0.0f };
    return values;
}

void GainSection::drawScaleLabels (juce::Graphics& g, const std::vector<float>& values,
                                   const juce::NormalisableRange<float>& range, juce::Rectangle<float> area,
                                   float textHeight, juce::Justification justification)
{
    for (const auto v : values)
    {
        const auto s = range.snapToLegalValue (v);
        const auto p = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (s));
        // The range position counts from the bottom: in an area from 20 to 380, a position of 0.5
        // centres the label on 200.
        const juce::Rectangle<float> label (area.getX(), area.getBottom() - p * area.getHeight() - textHeight / 2.0f,
                                            area.getWidth(), textHeight);
        // One line at the label's height, never curtailed; the scale's font fits the column.
        const auto font = g.getCurrentFont();
        // Half the difference of ascent and descent below the centre puts the middle of the text
        // line on it.
        const auto baseline = label.getCentreY() + (font.getAscent() - font.getDescent()) / 2.0f;
        const auto right = justification.testFlags (juce::Justification::right);
        // For right-justified text the x given here is the right edge, not the left.
        g.drawSingleLineText (juce::String (juce::roundToInt (v)),
                              juce::roundToInt (right ? label.getRight() : label.getX()), juce::roundToInt (baseline),
                              right ? juce::Justification::right : juce::Justification::left);
    }
}
