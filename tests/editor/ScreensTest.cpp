#include "EditorFixture.h"
#include "editor/GainSection.h"
#include "editor/HighpassSlopeButton.h"
#include "editor/ScreenGrab.h"

#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/widgets/Label.h"
#include "presets/resources/ResourceIds.h"

#include <functional>

using namespace EditorTest;
using R = Resources;

namespace
{
/** Plays a block of two unrelated tones, louder than full scale now and then, through the
    processor, and lets the editor and its meters catch up. */
void playSignal (PluginProcessor& processor, int blocks)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    static int phase = 0;

    for (int block = 0; block < blocks; ++block)
    {
        for (int i = 0; i < 512; ++i, ++phase)
        {
            buffer.setSample (0, i, 0.8f * std::sin ((float) phase * 0.031f));
            buffer.setSample (1, i, 0.5f * std::sin ((float) phase * 0.047f + 1.0f));
        }
        processor.processBlock (buffer, midi);
        BV::Test::pumpMessages();
        juce::Thread::sleep (12);
    }
}

/** How many pixels of the area the screen shows otherwise than the painted layer alone. */
int pixelsDrawnBeneath (const juce::Image& screen, const juce::Image& painted, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto a = screen.getPixelAt (x, y), b = painted.getPixelAt (x, y);
            if (std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                    + std::abs (a.getBlue() - b.getBlue())
                > 24)
                ++count;
        }
    return count;
}
/** A line of text as the section shows it: the glyphs as drawn, the width the text takes at its
    font without squeezing, and the box it is drawn into, all in the section's coordinates. */
struct Caption
{
    juce::String owner;
    const juce::Component* component;
    juce::Rectangle<float> ink, box;
    float naturalWidth, boxWidth;
};

bool isShownWithin (const juce::Component& c, const juce::Component& root)
{
    for (auto* p = &c; p != &root; p = p->getParentComponent())
        if (p == nullptr || !p->isVisible() || p->getAlpha() <= 0.0f)
            return false;
    return true;
}

/** Lays the text out as JUCE's fitted-text drawing does and returns where its glyphs' outlines
    land: the ink, not the font's line box, so stacked lines that only share leading do not count. */
juce::Rectangle<float> inkOf (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
                              juce::Justification justification, int maximumLines, float minimumHorizontalScale)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification,
                          maximumLines, minimumHorizontalScale);
    juce::Path outlines;
    glyphs.createPath (outlines);
    return outlines.getBounds();
}

/** Every label and text button shown in the section, found as a person sees them: visible and not
    faded out, with the font and justification they are drawn with. */
std::vector<Caption> captionsOf (juce::Component& root)
{
    std::vector<Caption> result;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
            visit (*child);

        if (&c == &root || !isShownWithin (c, root))
            return;

        auto* lf = dynamic_cast<BV::LookAndFeel*> (&c.getLookAndFeel());
        if (lf == nullptr)
            return;

        const auto* parent = c.getParentComponent();
        const auto prefix = parent != nullptr && parent != &root ? parent->getName() + "/" : juce::String();

        if (auto* label = dynamic_cast<juce::Label*> (&c);
            label != nullptr && label->getText().isNotEmpty() && !label->isBeingEdited())
        {
            const auto font = lf->getLabelFont (*label);
            auto* own = dynamic_cast<BV::Label*> (label);
            const auto justification = own != nullptr ? own->getJustificationType() : label->getJustificationType();
            const auto area = lf->getLabelBorderSize (*label).subtractedFrom (label->getLocalBounds()).toFloat();
            const auto lines = std::max (1, (int) (area.getHeight() / font.getHeight()));
            const auto ink =
                inkOf (label->getText(), font, area, justification, lines, label->getMinimumHorizontalScale());
            const auto scale = root.getLocalArea (label, area).getWidth() / std::max (1.0f, area.getWidth());
            result.push_back ({ prefix + "'" + label->getText() + "'", label, root.getLocalArea (label, ink),
                                root.getLocalArea (label, area), font.getStringWidthFloat (label->getText()) * scale,
                                area.getWidth() * scale });
        }
        else if (auto* button = dynamic_cast<juce::TextButton*> (&c);
                 button != nullptr && button->getButtonText().isNotEmpty()
                 && dynamic_cast<HighpassSlopeButton*> (button) == nullptr) // paints its own number
        {
            using namespace BV::Ids;
            const auto font = lf->getTextButtonFont (*button, button->getHeight());
            auto area = button->getLocalBounds().toFloat();
            const auto offset = [&] (int id)
            { return lf->isValueSpecified (*button, id) ? lf->findFloatValue (*button, id) : 0.0f; };
            area.translate (offset (Button::textOffsetX) * area.getWidth(),
                            offset (Button::textOffsetY) * area.getHeight());
            const auto ink =
                inkOf (button->getButtonText(), font, area,
                       juce::Justification (lf->findIntValue (*button, Button::textJustification)), 4, 0.0f);
            const auto scale = root.getLocalArea (button, area).getWidth() / std::max (1.0f, area.getWidth());
            result.push_back ({ "button '" + button->getButtonText() + "'", button, root.getLocalArea (button, ink),
                                root.getLocalArea (button, area),
                                font.getStringWidthFloat (button->getButtonText()) * scale, area.getWidth() * scale });
        }
    };
    visit (root);
    return result;
}

/** Where the thumbs of the linear sliders shown in the section travel: along the whole box, across
    as wide as the thumb. */
std::vector<std::pair<juce::Slider*, juce::Rectangle<float>>> thumbPathsOf (juce::Component& root)
{
    std::vector<std::pair<juce::Slider*, juce::Rectangle<float>>> result;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
            visit (*child);
        if (auto* slider = dynamic_cast<juce::Slider*> (&c);
            slider != nullptr && slider->isHorizontal() != slider->isVertical() && isShownWithin (c, root)
            && slider->getSliderStyle() != juce::Slider::LinearBar)
        {
            auto* lf = dynamic_cast<BV::LookAndFeel*> (&slider->getLookAndFeel());
            const auto thumb = lf != nullptr ? lf->findFloatValue (*slider, BV::Ids::Linear::thumbSize) : 1.0f;
            auto path = slider->getLocalBounds().toFloat();
            path = slider->isVertical() ? path.withSizeKeepingCentre (path.getWidth() * thumb, path.getHeight())
                                        : path.withSizeKeepingCentre (path.getWidth(), path.getHeight() * thumb);
            result.emplace_back (slider, root.getLocalArea (slider, path));
        }
    };
    visit (root);
    return result;
}
} // namespace

/** Text cut short, squeezed or drawn over other text is what a layout gets wrong first when the
    window is small; the fonts follow the height and the boxes the width, so every size is tried. */
TEST (EditorScreens, EveryCaptionFitsItsBoxAndNoTwoCaptionsOverlap)
{
    struct Mode
    {
        const char* name;
        int inputs, outputs;
        bool dual;
    };

    for (const auto theme : { 0, 1 })
        for (const auto width : { 571, 750, 1000, 1427 })
            for (const auto mode :
                 { Mode{ "single", 2, 2, false }, Mode{ "dual", 2, 2, true }, Mode{ "mono", 1, 1, false } })
            {
                const auto name =
                    juce::String (theme == 0 ? "dark " : "light ") + juce::String (width) + " " + mode.name;
                EditorRig rig (mode.inputs, mode.outputs, (float) width);
                setTheme (theme);
                for (const auto p : { R::WIDTH_MODE, R::PAN_MODE, R::GAIN_MODE })
                    rig.set (p, mode.dual ? 1.0f : 0.0f);
                rig.main().trimSlider.setValue (rig.main().trimSlider.getMaximum());
                BV::Test::pumpMessages();

                auto captions = captionsOf (rig.main());
                ASSERT_GT (captions.size(), 20u) << name;
                {
                    // The header's captions, in the main section's coordinates so that all compare.
                    auto& header = *rig.editor->getHeader();
                    const auto inHeader = captionsOf (header);
                    ASSERT_FALSE (inHeader.empty()) << "the preset's name in " << name;
                    for (auto c : inHeader)
                    {
                        c.ink = rig.main().getLocalArea (&header, c.ink);
                        c.box = rig.main().getLocalArea (&header, c.box);
                        captions.push_back (c);
                    }
                }

                for (const auto& c : captions)
                    EXPECT_LE (c.naturalWidth, c.boxWidth + 0.5f) << c.owner << " is squeezed into its box in " << name;

                for (size_t i = 0; i < captions.size(); ++i)
                    for (size_t j = i + 1; j < captions.size(); ++j)
                    {
                        const auto overlap = captions[i].ink.getIntersection (captions[j].ink);
                        EXPECT_LT (overlap.getWidth() * overlap.getHeight(), 1.0f)
                            << captions[i].owner << " and " << captions[j].owner << " overlap in " << name;
                    }

                // A fader's thumb goes wherever its box reaches; no caption may lie in its way.
                for (const auto& [slider, travel] : thumbPathsOf (rig.main()))
                {
                    for (const auto& c : captions)
                    {
                        const auto inTheWay = !slider->isParentOf (c.component) && c.ink.intersects (travel);
                        EXPECT_FALSE (inTheWay)
                            << c.owner << " lies where the " << slider->getName() << " fader's thumb goes in " << name;
                    }
                }

                // The dB scale beside the meter is painted, not a component: each number stays in
                // its column, which is all the gain section leaves it.
                auto& gain = rig.main().gainSection;
                const auto font = gain.getScaleFont();
                for (const auto* text : { "-60", "-48", "-36", "-24", "-12", "0" })
                    EXPECT_LE (font.getStringWidthFloat (text), 0.1f * (float) gain.getWidth() + 0.01f)
                        << text << " overhangs the gain section in " << name;
            }
}

TEST (EditorScreens, TheMetersShowThroughTheArtworkInBothThemesAtEveryWidthAndMode)
{
    struct Mode
    {
        const char* name;
        int inputs, outputs;
        bool dual;
    };

    for (const auto theme : { 0, 1 })
        for (const auto width : { 571, 750, 1427 })
            for (const auto mode :
                 { Mode{ "single", 2, 2, false }, Mode{ "dual", 2, 2, true }, Mode{ "mono", 1, 1, false } })
            {
                const auto name =
                    juce::String (theme == 0 ? "dark" : "light") + "-" + juce::String (width) + "-" + mode.name;
                EditorRig rig (mode.inputs, mode.outputs, (float) width);
                setTheme (theme);
                for (const auto p : { R::WIDTH_MODE, R::PAN_MODE, R::GAIN_MODE })
                    rig.set (p, mode.dual ? 1.0f : 0.0f);

                auto& editor = *rig.editor;
                editor.addToDesktop (0);
                editor.setTopLeftPosition (0, 0);
                editor.setVisible (true);
                ASSERT_TRUE (BV::Test::pumpMessagesUntil ([&] { return editor.isShowing(); }));
                playSignal (rig.processor, 40);

                const auto screen = BV::Test::grabScreen (editor.getScreenBounds());
                ASSERT_TRUE (screen.isValid());
                BV::Test::keepScreenshot (screen, name);
                const auto painted = editor.createComponentSnapshot (editor.getLocalBounds());

                auto& m = rig.main();
                for (const auto& [meter, what] :
                     { std::pair<juce::Component*, const char*>{ &m.gainSection.getMeter(), "level" },
                       { m.peakValueBoxes[0].get(), "peak" },
                       { &m.correlationMeter, "correlation" } })
                {
                    const auto area = editor.getLocalArea (meter, meter->getLocalBounds());
                    EXPECT_GT (pixelsDrawnBeneath (screen, painted, area), area.getWidth())
                        << what << " meter hidden in " << name;
                }
            }
}
