// The built bundle's editor as a host shows it, read back from the screen: every value and
// caption must be there, whole, with the text the parameter itself gives.
//
// The plug-in runs its own copy of JUCE inside the bundle, so this host cannot look at its
// components; it sees what a user sees. Each case runs in a process and on a display of its own
// (see CMakeLists.txt): the plug-in reads its settings file once per process, and a display of
// 1200 pixels holds the editor at its full design size.

#include "editor/ScreenGrab.h"
#include "host/HostedPlugin.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Look
{
    const char* name;
    int theme; // 0 dark, 1 light
    int width;
    bool settingsFile, hints;
};

// Without a settings file a new user's editor opens dark, 750 wide, with the hints strip.
const Look looks[]{
    { "dark_750_new_user", 0, 750, false, true }, { "dark_750", 0, 750, true, false },
    { "dark_571", 0, 571, true, false },          { "dark_1427_hints", 0, 1427, true, true },
    { "light_571_hints", 1, 571, true, true },    { "light_750", 1, 750, true, false },
    { "light_1427", 1, 1427, true, false },
};

void PrintTo (const Look& look, std::ostream* out) { *out << look.name; }

/** The settings a user left behind: written where the plug-in reads them, before it loads. */
void writeSettings (const Look& look)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("Brenvo/Tolvane/settings.prefs");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<SETTINGS><PREFS>"
                                       "<PARAM id=\"HINTS\" value=\""
                                       + juce::String (look.hints ? 1 : 0)
                                       + "\"/>"
                                         "<PARAM id=\"PLG_W\" value=\""
                                       + juce::String (look.width)
                                       + "\"/>"
                                         "<PARAM id=\"THEME\" value=\""
                                       + juce::String (look.theme) + "\"/></PREFS></SETTINGS>"));
}

/** A grey-level picture: what the screen shows, or a text rendered for comparison. */
struct Grey
{
    int width = 0, height = 0;
    std::vector<float> v;

    float at (int x, int y) const { return v[(size_t) (y * width + x)]; }

    static Grey of (const juce::Image& image)
    {
        Grey g{ image.getWidth(), image.getHeight(), {} };
        g.v.resize ((size_t) (g.width * g.height));
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
            {
                const auto c = pixels.getPixelColour (x, y);
                g.v[(size_t) (y * g.width + x)] =
                    0.299f * (float) c.getRed() + 0.587f * (float) c.getGreen() + 0.114f * (float) c.getBlue();
            }
        return g;
    }
};

/** The interface typeface that the bundle compiles in, from the same file. */
const juce::Typeface::Ptr& interfaceTypeface()
{
    static const juce::Typeface::Ptr typeface = []
    {
        juce::MemoryBlock data;
        juce::File (TOLVANE_INTERFACE_FONT).loadFileAsData (data);
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }();
    return typeface;
}

constexpr int textMargin = 2;

/** The text drawn white on black at the given font height and sub-pixel offset, with a margin of
    ground around it: the margin must be empty on the screen too. */
Grey rendered (const juce::String& text, float fontHeight, float dx, float dy)
{
    const juce::Font font (interfaceTypeface());
    const auto f = font.withHeight (fontHeight);
    constexpr int margin = textMargin;
    const auto w = (int) std::ceil (f.getStringWidthFloat (text)) + 2 * margin + 1;
    const auto h = (int) std::ceil (f.getHeight()) + 2 * margin + 1;

    juce::Image image (juce::Image::RGB, w, h, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (f, text, (float) margin + dx, (float) margin + dy + f.getAscent());
        glyphs.draw (g);
    }
    return Grey::of (image);
}

struct Match
{
    float score = 0.0f; // normalised cross-correlation, its size: 1 is a perfect match
    int x = 0, y = 0, w = 0, h = 0;
    float fontHeight = 0.0f, dx = 0.0f, dy = 0.0f;
    float weakestGlyph = 0.0f; // the same, of the glyph that matches least
};

/** The template's pixels that a comparison looks at: the glyphs and a pixel of ground around
    them. Beyond that lie the neighbours' edges and the artwork, which say nothing of the text. */
struct Stencil
{
    int width = 0, height = 0;
    std::vector<std::pair<int, float>> pixels; // offset in the screen's rows, template value
    std::vector<int> columns;                  // each pixel's column in the template
    double sum = 0, sumOfSquares = 0;

    Stencil (const Grey& t, int screenWidth) : width (t.width), height (t.height)
    {
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
            {
                auto nearInk = false;
                for (int j = std::max (0, y - 1); j <= std::min (t.height - 1, y + 1); ++j)
                    for (int i = std::max (0, x - 1); i <= std::min (t.width - 1, x + 1); ++i)
                        nearInk = nearInk || t.at (i, j) > 8.0f;
                if (!nearInk)
                    continue;
                const auto v = t.at (x, y);
                pixels.emplace_back (y * screenWidth + x, v);
                columns.push_back (x);
                sum += v;
                sumOfSquares += (double) v * v;
            }
    }
};

/** Normalised cross-correlation of the stencil with the screen at (x, y), dark text on a light
    ground counting as well as light on dark; only over the template's columns from `left` to
    `right` when given. */
float correlation (const Grey& screen, const Stencil& t, int x, int y, int left = 0, int right = 1 << 30)
{
    const auto* origin = screen.v.data() + y * screen.width + x;
    double n = 0, st = 0, stt = 0, sp = 0, spp = 0, stp = 0;
    for (size_t k = 0; k < t.pixels.size(); ++k)
    {
        if (t.columns[k] < left || t.columns[k] >= right)
            continue;
        const double a = t.pixels[k].second, b = origin[t.pixels[k].first];
        n += 1;
        st += a;
        stt += a * a;
        sp += b;
        spp += b * b;
        stp += a * b;
    }
    const auto cov = stp - st * sp / n, vt = stt - st * st / n, vp = spp - sp * sp / n;
    return n == 0 || vt <= 0 || vp <= 1e-6 ? 0.0f : (float) std::abs (cov / std::sqrt (vt * vp));
}

/** Looks for the text inside the area at font heights around the expected one: first on a coarse
    grid, then at sub-pixel offsets around the best place. */
Match find (const Grey& screen, juce::Rectangle<int> area, const juce::String& text, float fontHeight)
{
    area = area.getIntersection ({ screen.width, screen.height });
    Match best;

    const auto search = [&] (float h, float dx, float dy, juce::Rectangle<int> places, int step)
    {
        const Stencil t (rendered (text, h, dx, dy), screen.width);
        for (int y = places.getY(); y + t.height <= area.getBottom() && y <= places.getBottom(); y += step)
            for (int x = places.getX(); x + t.width <= area.getRight() && x <= places.getRight(); x += step)
                if (x >= area.getX() && y >= area.getY())
                    if (const auto s = correlation (screen, t, x, y); s > best.score)
                        best = { s, x, y, t.width, t.height, h, dx, dy, 0.0f };
    };

    for (auto k = 0.62f; k <= 1.1f; k += 0.04f)
        search (fontHeight * k, 0.0f, 0.0f, area, 2);

    const auto coarse = best;
    for (auto k = 0.94f; k <= 1.061f; k += 0.02f)
        for (const auto dx : { 0.0f, 0.25f, 0.5f, 0.75f })
            for (const auto dy : { 0.0f, 0.5f })
                search (coarse.fontHeight * k, dx, dy, { coarse.x - 3, coarse.y - 3, 6, 6 }, 1);

    // A text cut short or another text in its place still matches in part; each glyph must be
    // there on its own.
    const Stencil t (rendered (text, best.fontHeight, best.dx, best.dy), screen.width);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (interfaceTypeface()).withHeight (best.fontHeight), text,
                          (float) textMargin + best.dx, 0.0f);
    best.weakestGlyph = 1.0f;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        if (!glyphs.getGlyph (i).isWhitespace())
        {
            const auto& g = glyphs.getGlyph (i);
            best.weakestGlyph =
                std::min (best.weakestGlyph, correlation (screen, t, best.x, best.y, (int) std::floor (g.getLeft()) - 1,
                                                          (int) std::ceil (g.getRight()) + 1));
        }
    return best;
}

/** The text a parameter shows for its current value, through the host: the plug-in's own text
    and unit, with the number given to the places the control shows. */
juce::String parameterText (juce::AudioProcessor& plugin, const juce::String& name, int decimals, bool withUnit)
{
    auto* p = BV::Test::findParameter (plugin, name);
    if (p == nullptr)
    {
        ADD_FAILURE() << "no parameter " << name;
        return {};
    }
    const auto text = p->getText (p->getValue(), 1024);
    const auto number = text.initialSectionContainingOnly ("+-0123456789.");
    if (number.isEmpty())
        return text; // a choice or a switch: its text as it stands

    const auto shown = decimals > 0 ? juce::String (number.getDoubleValue(), decimals)
                                    : juce::String (juce::roundToInt (number.getDoubleValue()));
    return withUnit ? shown + " " + p->getLabel().trim() : shown;
}

/** The unit a parameter's value shows with. */
juce::String parameterUnit (juce::AudioProcessor& plugin, const juce::String& name)
{
    auto* p = BV::Test::findParameter (plugin, name);
    return p != nullptr ? p->getLabel().trim() : juce::String();
}

/** One line of text the editor shows: where (a centre and size in fractions of the main
    section's width W and height H: the design's box, or for a unit under a knob's value where
    the knob's drawing puts it; the gain caption row sits lower than the design, where the editor
    moved it clear of the faders), and at about which font height (a fraction of H). */
struct Text
{
    juce::String text;
    float cx, cy, w, h; // w and h in W and H, unless inH says both are in H
    float font;
    bool inH = false;
};

class HostedEditorTexts : public ::testing::TestWithParam<Look>
{
};
} // namespace

TEST_P (HostedEditorTexts, EveryValueAndCaptionShowsItsWholeText)
{
    const auto look = GetParam();
    if (look.settingsFile)
        writeSettings (look);

    auto plugin = BV::Test::preparedTolvane();
    ASSERT_NE (plugin, nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (BV::Test::pumpMessagesUntil ([&] { return editor->isShowing(); }));

    // 1427 / 1013, or 1427 / 1048 with the hints strip, at the stored width.
    const auto designHeight = look.hints ? 1048.0 : 1013.0;
    const auto expectedHeight = juce::roundToInt (look.width * designHeight / 1427.0);

    // A signal through the plug-in, so that the meters move as they do on a track; the editor
    // paints and settles through the run loop that the host lends it. The display check runs
    // every 300 ms and would shrink an editor that the display cannot hold.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    int phase = 0;
    const auto play = [&]
    {
        for (int i = 0; i < 512; ++i, ++phase)
        {
            buffer.setSample (0, i, 0.8f * std::sin ((float) phase * 0.031f));
            buffer.setSample (1, i, 0.5f * std::sin ((float) phase * 0.047f + 1.0f));
        }
        plugin->processBlock (buffer, midi);
    };
    const auto until = juce::Time::getMillisecondCounter() + 1500;
    BV::Test::pumpMessagesUntil (
        [&]
        {
            play();
            juce::Thread::sleep (10);
            return juce::Time::getMillisecondCounter() > until;
        },
        5000);
    BV::Test::pumpMessages();
    ASSERT_EQ (editor->getWidth(), look.width) << look.name;
    // When the host window asks the plug-in's view to check a size, JUCE's VST3 wrapper rounds the
    // height that the aspect ratio gives up to the next whole pixel (571 wide: 406 for 405.3);
    // whether a host asks depends on the order of its resize messages.
    ASSERT_NEAR (editor->getHeight(), expectedHeight, 1) << look.name;

    // The first frames of the OpenGL layer may take a while on a busy machine: wait until what
    // the screen shows has colour enough to be the painted editor.
    juce::Image image;
    BV::Test::pumpMessagesUntil (
        [&]
        {
            image = BV::Test::grabScreen (editor->getScreenBounds());
            return image.isValid()
                   && image.getPixelAt (image.getWidth() / 2, image.getHeight() / 3).getBrightness() > 0.0f;
        },
        60000);
    ASSERT_TRUE (image.isValid());
    BV::Test::keepScreenshot (image, look.name);
    const auto screen = Grey::of (image);

    // The design's shares of the editor: the hints strip at the bottom, the header, the main
    // section in between.
    const auto total = (float) image.getHeight();
    const auto strip = look.hints ? total * 35.0f / 1048.0f : 0.0f;
    const auto header = total * 81.0f / (float) designHeight;
    const auto W = (float) image.getWidth(), H = total - strip - header, top = header;

    auto& p = *plugin;
    const Text texts[]{
        // text                                              centre x, y           box w, h           font (of H)
        { juce::String::fromUTF8 ("\xc3\xb8L"), 0.1675f - 0.0847f, 0.0902f, 0.117f, 0.155f, 0.043f },
        { juce::String::fromUTF8 ("\xc3\xb8R"), 0.1675f + 0.0847f, 0.0902f, 0.117f, 0.155f, 0.043f },
        { parameterText (p, "Stereo Mode", 0, false), 0.1675f, 0.195f, 0.145f, 0.074f, 0.043f },
        { parameterText (p, "Phase Shift", 0, false), 0.1675f, 0.40f, 0.12f, 0.08f, 0.048f },
        { parameterUnit (p, "Phase Shift"), 0.1675f, 0.458f, 0.1f, 0.05f, 0.032f },
        { parameterText (p, "Highpass Freq", 1, false), 0.1675f, 0.725f, 0.12f, 0.08f, 0.048f },
        { parameterUnit (p, "Highpass Freq"), 0.1675f, 0.783f, 0.1f, 0.05f, 0.032f },
        { "Phase", 0.1675f, 0.547f, 0.1f, 0.06f, 0.043f },
        { "Highpass", 0.1675f, 0.872f, 0.1f, 0.06f, 0.043f },
        { "L", 0.4f, 0.099f, 0.135f, 0.135f, 0.048f },
        { "R", 0.6f, 0.099f, 0.135f, 0.135f, 0.048f },
        { parameterText (p, "Timing Type", 0, false), 0.5f, 0.123f, 0.065f, 0.05f, 0.032f },
        { "Delay", 0.514f, 0.195f, 0.2f, 0.05f, 0.043f },
        { parameterText (p, "Width", 0, false), 0.5f, 0.397f, 0.12f, 0.08f, 0.048f },
        { parameterUnit (p, "Width"), 0.5f, 0.452f, 0.1f, 0.05f, 0.032f },
        { "Width", 0.5f, 0.544f, 0.1f, 0.06f, 0.043f },
        { "x2", 0.565f, 0.544f, 0.05f, 0.05f, 0.043f },
        { "Mono", 0.5f, 0.6725f, 0.145f, 0.14f, 0.043f },
        { parameterText (p, "Bass Mono Freq", 0, false), 0.48f, 0.784f, 0.1f, 0.055f, 0.032f },
        { parameterUnit (p, "Bass Mono Freq"), 0.53f, 0.784f, 0.1f, 0.055f, 0.032f },
        { "Bassmono", 0.5f, 0.872f, 0.15f, 0.06f, 0.043f },
        { parameterText (p, "Pan", 0, false), 0.833f, 0.094f, 0.08f, 0.06f, 0.032f },
        { parameterUnit (p, "Pan"), 0.833f, 0.117f, 0.05f, 0.035f, 0.019f },
        { "Pan", 0.816f, 0.195f, 0.08f, 0.05f, 0.043f },
        { "x2", 0.86f, 0.195f, 0.05f, 0.05f, 0.043f },
        { "Gain", 0.833f, 0.8285f, 0.2f, 0.05f, 0.034f },
        { "x2", 0.884f, 0.8285f, 0.05f, 0.05f, 0.034f },
        { "-1", 0.833f - 0.104f, 0.8684f, 0.04f, 0.03f, 0.026f, true },
        { "+1", 0.833f + 0.104f, 0.8684f, 0.04f, 0.03f, 0.026f, true },
        { "Trim", 0.43f, 0.9615f, 0.135f, 0.05f, 0.043f },
        { parameterText (p, "Trim", 1, true), 0.747f, 0.9615f, 0.14f, 0.05f, 0.032f, true },
        { "MS mode :", 0.835f, 0.9615f, 0.14f, 0.05f, 0.026f, true },
        { "None", 0.904f, 0.9615f, 0.15f, 0.05f, 0.026f, true }, // the mid/side mode, which no host sees
    };

    const auto areaOf = [&] (const Text& t)
    {
        const auto bw = t.w * (t.inH ? H : W), bh = t.h * H;
        const auto box = juce::Rectangle<float> (t.cx * W - bw / 2, top + t.cy * H - bh / 2, bw, bh);
        // Room around the box for the drawing's own offsets, but not for a neighbour's text.
        return box.expanded (0.15f * bw + 2.0f, 0.15f * bh + 2.0f).getSmallestIntegerContainer();
    };
    // Measured over the 238 texts of the seven looks: at least 0.70 for a whole text and 0.44 for
    // its weakest glyph. "0.0 %" where "100.0 %" belongs scored 0.72 to 0.77 as a text, but 0.07 at
    // most for its missing "1", which the glyph bound catches.
    const auto isWhole = [] (const Match& m) { return m.score > 0.6f && m.weakestGlyph > 0.25f; };
    const auto check = [&] (const Grey& shown, const juce::Image& picture, const Text& t, const juce::String& when)
    {
        const auto area = areaOf (t);
        const auto m = find (shown, area, t.text, t.font * H);
        EXPECT_TRUE (isWhole (m)) << "'" << t.text << "' is not shown whole in " << look.name << when << " (best match "
                                  << m.score << ", weakest glyph " << m.weakestGlyph << ", at " << m.x << ", " << m.y
                                  << ", font " << m.fontHeight << ")";
        if (!isWhole (m))
            BV::Test::keepScreenshot (
                picture.getClippedImage (area).rescaled (area.getWidth() * 6, area.getHeight() * 6,
                                                         juce::Graphics::lowResamplingQuality),
                juce::String (look.name) + "-"
                    + t.text.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    };

    for (const auto& t : texts)
        check (screen, image, t, {});

    // The host moves Trim while nobody touches the editor: the value beside the fader follows.
    auto* trim = BV::Test::findParameter (p, "Trim");
    ASSERT_NE (trim, nullptr);
    trim->setValueNotifyingHost (trim->getValueForText ("42.5"));
    const Text moved{ parameterText (p, "Trim", 1, true), 0.747f, 0.9615f, 0.14f, 0.05f, 0.032f, true };
    ASSERT_EQ (moved.text, "42.5 %");
    // The change reaches the plug-in's editor through the run loop and its next frame.
    BV::Test::pumpMessagesUntil (
        [&]
        {
            image = BV::Test::grabScreen (editor->getScreenBounds());
            return isWhole (find (Grey::of (image), areaOf (moved), moved.text, moved.font * H));
        },
        10000);
    check (Grey::of (image), image, moved, " after the host moved Trim");

    editor.reset();
    BV::Test::pumpMessages();
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Looks, HostedEditorTexts, ::testing::ValuesIn (looks),
                          [] (const ::testing::TestParamInfo<Look>& look) { return std::string (look.param.name); });
