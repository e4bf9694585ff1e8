// The installed artwork, as the build renders it and the editor reads it: the bitmaps of every
// resolution and theme through the image sets, the icons through the registry. The expected
// geometry is worked out here from the editor's layout fractions, not taken from the generator.

#include "presets/folders/Folders.h"
#include "resources/ImagesManager.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr float designWidth = 1427.0f, designHeight = 1013.0f, headerHeight = 81.0f;

struct Resolution
{
    const char* folder;
    int tallestEditor; // the largest editor height that picks this set
};

// Below 600, 725 and 850 pixels of height the editor picks VSD, SD and MD; HD above, and at least
// the full design size must be sharp.
const Resolution resolutions[]{ { "VSD", 599 }, { "SD", 724 }, { "MD", 849 }, { "HD", 1013 } };

juce::File imagesFolder() { return BV::getInstallFolder().getChildFile ("Images"); }

/** The editor at one width without the hints strip, in editor pixels. */
struct Editor
{
    explicit Editor (float width) : w (width), h (std::round (width * designHeight / designWidth)) {}

    float mainTop() const { return h * headerHeight / designHeight; }
    float W() const { return w; }
    float H() const { return h - mainTop(); }

    /** A rectangle of the main section centred on fractions of its width and height. */
    juce::Rectangle<float> centred (float cx, float cy, float width, float height) const
    {
        return { cx * W() - width / 2, mainTop() + cy * H() - height / 2, width, height };
    }

    juce::Rectangle<float> gainSection() const { return centred (0.833f, 0.577f, 0.25f * W(), 0.47f * H()); }

    /** The two level bars: the meter spans the gain thumb's travel, two bars with 41 % between. */
    std::array<juce::Rectangle<float>, 2> levelBars (const juce::Image& gainThumb) const
    {
        const auto g = gainSection();
        const auto thumbWidth = 0.6f * 0.57f * g.getWidth();
        const auto r = std::round ((float) gainThumb.getHeight() / (float) gainThumb.getWidth() * thumbWidth * 0.5f);
        const juce::Rectangle<float> meter (g.getX() + 0.225f * g.getWidth(), g.getY() + r, 0.55f * g.getWidth(),
                                            g.getHeight() - 2 * r);
        const auto bar = (meter.getWidth() - 0.41f * meter.getWidth()) / 2;
        return { meter.withWidth (bar), meter.withLeft (meter.getRight() - bar) };
    }

    std::vector<juce::Rectangle<float>> windows (const juce::Image& gainThumb) const
    {
        const auto bars = levelBars (gainThumb);
        return { bars[0], bars[1], centred (0.833f - 0.048f, 0.3377f, 0.07f * W(), 0.025f * H()),
                 centred (0.833f + 0.048f, 0.3377f, 0.07f * W(), 0.025f * H()),
                 centred (0.833f, 0.8684f, 0.148f * W(), 0.035f * H()) };
    }

    float w, h;
};

/** Alpha of the image at a point of the area it is stretched over. */
int alphaAt (const juce::Image& image, juce::Rectangle<float> area, juce::Point<float> p)
{
    const auto x = (int) std::floor ((p.x - area.getX()) / area.getWidth() * (float) image.getWidth());
    const auto y = (int) std::floor ((p.y - area.getY()) / area.getHeight() * (float) image.getHeight());
    if (!juce::isPositiveAndBelow (x, image.getWidth()) || !juce::isPositiveAndBelow (y, image.getHeight()))
        return -1;
    return image.getPixelAt (x, y).getAlpha();
}

/** A grid of points over the rectangle. */
std::vector<juce::Point<float>> gridOver (juce::Rectangle<float> r, int n = 6)
{
    std::vector<juce::Point<float>> points;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            points.push_back (
                { r.getX() + r.getWidth() * (float) i / (float) n, r.getY() + r.getHeight() * (float) j / (float) n });
    return points;
}

std::vector<juce::Point<float>> ringAround (juce::Rectangle<float> r)
{
    std::vector<juce::Point<float>> points;
    for (int i = 0; i <= 8; ++i)
    {
        const auto t = (float) i / 8.0f;
        points.push_back ({ r.getX() + t * r.getWidth(), r.getY() });
        points.push_back ({ r.getX() + t * r.getWidth(), r.getBottom() });
        points.push_back ({ r.getX(), r.getY() + t * r.getHeight() });
        points.push_back ({ r.getRight(), r.getY() + t * r.getHeight() });
    }
    return points;
}

struct ThemeSet
{
    juce::String name;
    const ImagesManager::ImageSet* images;
};

class Artwork : public ::testing::Test
{
protected:
    void forEverySet (const std::function<void (const Resolution&, const ThemeSet&)>& check)
    {
        for (const auto& resolution : resolutions)
        {
            const ImagesManager manager (imagesFolder().getChildFile (resolution.folder));
            for (int theme = 0; theme < 2; ++theme)
            {
                const ThemeSet set{ theme == 0 ? "Dark" : "Light", &manager.imageSets[(size_t) theme] };
                SCOPED_TRACE (juce::String (resolution.folder) + " " + set.name);
                check (resolution, set);
            }
        }
    }
};

TEST_F (Artwork, EverySetIsCompleteAndSharpAtTheLargestEditorThatUsesIt)
{
    forEverySet (
        [] (const Resolution& resolution, const ThemeSet& set)
        {
            const auto& s = *set.images;
            const Editor e (std::round ((float) resolution.tallestEditor * designWidth / designHeight));
            const auto headerRound = 1.15f * e.mainTop();

            // Each image with the size it is drawn at in that editor, and the aspect of the box
            // it is stretched into (0 where it keeps its own).
            const struct
            {
                const char* name;
                const juce::Image& image;
                float drawnWidth, boxAspect;
            } images[]{
                { "Background", s.background, e.w, e.w / e.h },
                { "Screens", s.screens, e.w, e.w / e.h },
                { "Screens_Output", s.screensOutput, 0.64f * 0.25f * e.W(),
                  (0.64f * 0.25f * e.W()) / (0.82f * 0.47f * e.H()) },
                { "Btn_Round_Off", s.roundButton[0], std::max (0.103f * e.H(), headerRound), 1.0f },
                { "Btn_Round_On", s.roundButton[1], std::max (0.103f * e.H(), headerRound), 1.0f },
                { "Btn_Phase_L_Off", s.phaseLeftButton[0], 0.117f * e.W(), 0.117f * e.W() / (0.155f * e.H()) },
                { "Btn_Phase_L_On", s.phaseLeftButton[1], 0.117f * e.W(), 0.117f * e.W() / (0.155f * e.H()) },
                { "Btn_Phase_R_Off", s.phaseRightButton[0], 0.117f * e.W(), 0.117f * e.W() / (0.155f * e.H()) },
                { "Btn_Phase_R_On", s.phaseRightButton[1], 0.117f * e.W(), 0.117f * e.W() / (0.155f * e.H()) },
                { "Btn_Mono_Off", s.monoButton[0], 0.145f * e.W(), 0.145f * e.W() / (0.14f * e.H()) },
                { "Btn_Mono_On", s.monoButton[1], 0.145f * e.W(), 0.145f * e.W() / (0.14f * e.H()) },
                { "Btn_Stereo_On", s.stereoButtonOn, 0.0f, 0.0f },
                { "Knob", s.knob, 0.95f * 0.218f * e.W(), 1.0f },
                { "Fader_Gain", s.gainFader, 0.6f * 0.57f * 0.25f * e.W(), 0.0f },
                { "Fader_Trim", s.trimFader, 0.0f, 0.0f },
                { "Screen_Bassmono", s.bassMonoScreen, 0.0f, 0.0f },
                { "Screen_Meter", s.meterScreen, 0.0f, 0.0f },
                { "Clip_LED", s.clipLed, 0.07f * e.W(), 0.07f * e.W() / (0.052f * e.H()) },
            };

            for (const auto& i : images)
            {
                SCOPED_TRACE (i.name);
                ASSERT_TRUE (i.image.isValid());
                EXPECT_GE ((float) i.image.getWidth(), i.drawnWidth - 1.0f);
                if (i.boxAspect > 0)
                {
                    // Within what rounding to whole pixels allows.
                    const auto w = (float) i.image.getWidth(), h = (float) i.image.getHeight();
                    EXPECT_NEAR (w / h, i.boxAspect, i.boxAspect * (0.5f / w + 0.5f / h) * 1.05f);
                }
            }

            // The trim cap is as high as the trim slider.
            EXPECT_GE ((float) s.trimFader.getHeight(), 0.08f * e.H() - 1.0f);
        });
}

TEST_F (Artwork, TheMetersShowThroughEveryPaintedLayerAndNowhereElse)
{
    forEverySet (
        [] (const Resolution& resolution, const ThemeSet& set)
        {
            const auto& s = *set.images;
            for (const auto width :
                 { 571.0f, std::round ((float) resolution.tallestEditor * designWidth / designHeight) })
            {
                const Editor e (width);
                const juce::Rectangle<float> whole (0, 0, e.w, e.h);
                // The Screens layer is placed 0.004 of the height below the top; the output
                // screen on the gain section's own fractions.
                const auto screensArea = whole.translated (0, 0.004f * e.h);
                const auto g = e.gainSection();
                const juce::Rectangle<float> outputArea (g.getCentreX() - 0.32f * g.getWidth(),
                                                         g.getCentreY() - 0.41f * g.getHeight(), 0.64f * g.getWidth(),
                                                         0.82f * g.getHeight());

                for (const auto& window : e.windows (s.gainFader))
                {
                    for (const auto& p : gridOver (window.reduced (1.5f)))
                    {
                        EXPECT_EQ (alphaAt (s.background, whole, p), 0) << p.toString();
                        EXPECT_EQ (alphaAt (s.screens, screensArea, p), 0) << p.toString();
                        if (outputArea.contains (p))
                        {
                            EXPECT_EQ (alphaAt (s.screensOutput, outputArea, p), 0) << p.toString();
                        }
                    }
                    // Just outside, the panel covers the OpenGL layer again.
                    for (const auto& p : ringAround (window.expanded (2.5f)))
                        EXPECT_EQ (alphaAt (s.background, whole, p), 255) << p.toString();
                }
            }
        });
}

TEST_F (Artwork, ButtonsAreOpaqueOnlyWhereTheButtonIs)
{
    forEverySet (
        [] (const Resolution&, const ThemeSet& set)
        {
            const auto& s = *set.images;
            const auto corners = [] (const juce::Image& image)
            {
                const juce::Rectangle<float> box (0, 0, 1, 1);
                for (const auto& p :
                     { juce::Point<float> (0.01f, 0.01f), { 0.99f, 0.01f }, { 0.01f, 0.99f }, { 0.99f, 0.99f } })
                    EXPECT_EQ (alphaAt (image, box, p), 0);
            };
            const auto opaqueAt = [] (const juce::Image& image, float x, float y) {
                EXPECT_EQ (alphaAt (image, { 0, 0, 1, 1 }, { x, y }), 255) << x << ", " << y;
            };

            for (const auto* image : { &s.roundButton[0], &s.roundButton[1], &s.monoButton[0], &s.monoButton[1],
                                       &s.stereoButtonOn, &s.clipLed, &s.gainFader, &s.trimFader })
            {
                corners (*image);
                opaqueAt (*image, 0.5f, 0.5f);
            }

            // The invert buttons' captions sit 0.04 of the width towards the link button.
            for (const auto* image : { &s.phaseLeftButton[0], &s.phaseLeftButton[1] })
            {
                corners (*image);
                opaqueAt (*image, 0.54f, 0.5f);
            }
            for (const auto* image : { &s.phaseRightButton[0], &s.phaseRightButton[1] })
            {
                corners (*image);
                opaqueAt (*image, 0.46f, 0.5f);
            }

            // The invert buttons lie above the link button between them; where their boxes
            // overlap it, they must let its clicks through.
            const Editor e (designWidth);
            const auto left = e.centred (0.1675f - 0.0847f, 0.0902f, 0.117f * e.W(), 0.155f * e.H());
            const auto right = e.centred (0.1675f + 0.0847f, 0.0902f, 0.117f * e.W(), 0.155f * e.H());
            const auto link = e.centred (0.1675f, 0.094f, 0.103f * e.H(), 0.103f * e.H());
            ASSERT_TRUE (left.intersects (link) && right.intersects (link));
            for (const auto& p : gridOver (left.getIntersection (link).reduced (0.5f), 4))
                EXPECT_EQ (alphaAt (s.phaseLeftButton[0], left, p), 0) << p.toString();
            for (const auto& p : gridOver (right.getIntersection (link).reduced (0.5f), 4))
                EXPECT_EQ (alphaAt (s.phaseRightButton[1], right, p), 0) << p.toString();
        });
}

TEST_F (Artwork, TheKnobCarriesItsArcAndPointerAndLeavesTheRingOfDotsOnThePanel)
{
    forEverySet (
        [] (const Resolution&, const ThemeSet& set)
        {
            const auto& knob = set.images->knob;
            // A large knob: a slider box of 0.218 W, its image 0.95 of that; the section paints
            // dots of 0.0045 W at 0.083 W from the centre, the value arc lies at 0.625 of the
            // box less half its line, the pointer at 0.238 of the box.
            const auto box = 0.218f, image = 0.95f * box;
            const juce::Rectangle<float> area (-image / 2, -image / 2, image, image);
            const auto at = [&] (float radius, float angle) {
                return alphaAt (knob, area, { radius * std::sin (angle), -radius * std::cos (angle) });
            };

            for (int i = 0; i < 36; ++i)
            {
                const auto angle = juce::MathConstants<float>::twoPi * (float) i / 36.0f;
                EXPECT_LT (at (0.083f, angle), 60) << "dot ring, angle " << angle;
                EXPECT_EQ (at (0.625f * box / 2 - 0.027f * 0.625f * box / 2, angle), 255) << "arc, angle " << angle;
                EXPECT_EQ (at (0.238f * box, angle), 255) << "pointer, angle " << angle;
            }
        });
}

/** The registry built on the artwork installed beside this test program. */
class InstalledIcons : public ::testing::Test
{
protected:
    InstalledIcons() { Resources::deleteInstance(); }
    ~InstalledIcons() override { Resources::deleteInstance(); }

    static bool hasColour (const juce::Drawable& d, juce::Colour c)
    {
        return d.createCopy()->replaceColour (c, juce::Colours::transparentBlack);
    }
};

TEST_F (InstalledIcons, TakeTheThemeColoursWhereTheyAreTintedAndKeepTheirOwnElsewhere)
{
    const auto& r = *Resources::getInstance();
    const juce::Colour black (0xff000000);

    for (const auto& theme : r.themes)
    {
        // Built with these colours; "Light" tints its icons darker than it finally shows.
        const auto dark = theme.get() == r.themes[0].get();
        const auto icon = dark ? r.silver : juce::Colour (0xff918f8c);
        const auto text = dark ? r.lightGrey : juce::Colour (0xff727272);
        const auto accent = theme->accentColour;

        const struct
        {
            const char* name;
            const juce::Drawable* drawable;
            juce::Colour colour;
        } tinted[]{
            { "power", theme->powerIcon.get(), icon },
            { "power accent", theme->powerIconAccent.get(), accent },
            { "settings", theme->settingsIcon.get(), icon },
            { "settings accent", theme->settingsIconAccent.get(), accent },
            { "arrow", theme->arrowIcon.get(), icon },
            { "arrow 180", theme->arrowIcon180.get(), icon },
            { "arrow 90", theme->arrowIcon90.get(), icon },
            { "arrow 90 accent", theme->arrowIcon90Accent.get(), accent },
            { "arrow -90 accent", theme->arrowIconMinus90Accent.get(), accent },
            { "link", theme->linkIcon.get(), icon },
            { "link accent", theme->linkIconAccent.get(), accent },
            { "headphones", theme->headphonesIcon.get(), icon },
            { "headphones accent", theme->headphonesIconAccent.get(), accent },
            { "high-pass", theme->highpassIcon.get(), icon },
            { "high-pass text", theme->highpassIconText.get(), text },
            { "word mark", theme->productLogo.get(), dark ? r.lightGrey : juce::Colour (0xff505050) },
        };
        for (const auto& t : tinted)
        {
            SCOPED_TRACE (t.name);
            ASSERT_NE (t.drawable, nullptr);
            EXPECT_FALSE (t.drawable->getDrawableBounds().isEmpty());
            EXPECT_TRUE (hasColour (*t.drawable, t.colour));
            EXPECT_FALSE (hasColour (*t.drawable, black));
        }

        EXPECT_TRUE (hasColour (*theme->productLogomark, juce::Colours::white));
        EXPECT_FALSE (theme->productLogomark->getDrawableBounds().isEmpty());
    }

    for (const auto* d : { r.moonIcon.get(), r.sunIcon.get() })
        EXPECT_TRUE (hasColour (*d, r.silver));
    for (const auto* d : { r.moonIconBright.get(), r.sunIconBright.get() })
        EXPECT_TRUE (hasColour (*d, r.lightGrey));
}

TEST_F (InstalledIcons, TurnedArrowsStayInTheirOwnBox)
{
    // A turn pivots on half the drawable's width and height, so an arrow whose outline does not
    // start at the origin would be carried off its button.
    const auto& theme = *Resources::getInstance()->themes[0];
    const auto plain = theme.arrowIcon->getDrawableBounds();
    const auto turned = [] (const juce::Drawable& d) { return d.getDrawableBounds().transformedBy (d.getTransform()); };

    EXPECT_NEAR (turned (*theme.arrowIcon180).getCentreX(), plain.getCentreX(), 0.01f);
    EXPECT_NEAR (turned (*theme.arrowIcon180).getCentreY(), plain.getCentreY(), 0.01f);
    for (const auto* quarter :
         { theme.arrowIcon90.get(), theme.arrowIcon90Accent.get(), theme.arrowIconMinus90Accent.get() })
    {
        EXPECT_NEAR (turned (*quarter).getCentreX(), plain.getCentreX(), 0.01f);
        EXPECT_NEAR (turned (*quarter).getCentreY(), plain.getCentreY(), 0.01f);
        EXPECT_NEAR (turned (*quarter).getWidth(), plain.getHeight(), 0.01f);
    }

    // The unturned arrow points right: its tip is the rightmost point, at mid height.
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (image);
        theme.arrowIcon->drawWithin (g, { 0, 0, 40, 40 }, juce::RectanglePlacement::centred, 1.0f);
    }
    const auto columnHasInk = [&] (int x)
    {
        for (int y = 0; y < 40; ++y)
            if (image.getPixelAt (x, y).getAlpha() > 128)
                return true;
        return false;
    };
    int rightmost = 0;
    for (int x = 0; x < 40; ++x)
        if (columnHasInk (x))
            rightmost = x;
    EXPECT_GT (image.getPixelAt (rightmost - 1, 20).getAlpha(), 128);
    EXPECT_EQ (image.getPixelAt (rightmost - 1, 4).getAlpha(), 0);
}

TEST_F (InstalledIcons, TheBassMonoOutlineHasTheProportionsOfItsBar)
{
    // It is stretched over a bar of 0.234 W by 0.055 H of the main section (1427 by 932 at the
    // design size); its shape must not be distorted by that.
    const auto outline = Resources::getInstance()->bassMonoIcon->getOutlineAsPath();
    ASSERT_FALSE (outline.isEmpty());
    const auto bounds = outline.getBounds();
    EXPECT_NEAR (bounds.getWidth() / bounds.getHeight(), (0.234f * 1427.0f) / (0.055f * 932.0f), 0.02f);
}
} // namespace
