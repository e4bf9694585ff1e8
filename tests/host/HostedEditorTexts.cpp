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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>

namespace
{
/** A value the host gives a parameter, by its text, before the editor is built. */
struct Setting
{
    const char* parameter;
    const char* text;
};

struct Look
{
    const char* name;
    int theme; // 0 dark, 1 light
    int width;
    bool settingsFile, hints;
    std::vector<Setting> settings; // none: the values a new instance has
    int midSideMode = 0;           // which no host sees: given through the saved state
    const char* trim = "100.0";    // Trim as the editor opens
};

// Without a settings file a new user's editor opens dark, 750 wide, with the hints strip. Every
// other look opens at values of its own, so that a control showing its default cannot pass. The
// bass mono frequencies stay low, where the strip's fill ends short of the value drawn over it;
// at 571 wide a stripe behind it crosses a 0 where an 8 has its waist, so that one has none.
const Look looks[]{
    { "dark_750_new_user", 0, 750, false, true, {} },
    { "dark_750",
      0,
      750,
      true,
      false,
      { { "Width", "180" },
        { "Pan", "-80" },
        { "Stereo Mode", "Left" },
        { "Timing Type", "Ms" },
        { "Timing Ms L", "12.5" },
        { "Highpass Freq", "108.0" },
        { "Bass Mono Freq", "24" },
        { "Phase Shift", "170" } },
      1,
      "40.0" },
    { "dark_571",
      0,
      571,
      true,
      false,
      { { "Width", "10" },
        { "Pan", "30" },
        { "Stereo Mode", "Swap" },
        { "Timing Samples L", "480" },
        { "Highpass Freq", "1000.0" },
        { "Bass Mono Freq", "13" },
        { "Phase Shift", "500" } },
      2,
      "14.0" },
    { "dark_1427_hints",
      0,
      1427,
      true,
      true,
      { { "Width", "108" },
        { "Pan", "8" },
        { "Stereo Mode", "Right" },
        { "Timing Type", "Ms" },
        { "Timing Ms L", "100.0" },
        { "Highpass Freq", "40.5" },
        { "Bass Mono Freq", "12" },
        { "Phase Shift", "18" } },
      1,
      "4.0" },
    { "light_571_hints",
      1,
      571,
      true,
      true,
      { { "Width", "400" },
        { "Pan", "-100" },
        { "Stereo Mode", "Left" },
        { "Timing Samples L", "12" },
        { "Highpass Freq", "20.0" },
        { "Bass Mono Freq", "22" },
        { "Phase Shift", "99" } },
      2,
      "41.0" },
    { "light_750",
      1,
      750,
      true,
      false,
      { { "Width", "40" },
        { "Pan", "1" },
        { "Stereo Mode", "Swap" },
        { "Timing Type", "Ms" },
        { "Timing Ms L", "0.4" },
        { "Highpass Freq", "180.0" },
        { "Bass Mono Freq", "14" },
        { "Phase Shift", "1000" } },
      1,
      "70.0" },
    { "light_1427",
      1,
      1427,
      true,
      false,
      { { "Width", "101" },
        { "Pan", "-9" },
        { "Stereo Mode", "Right" },
        { "Timing Samples L", "4000" },
        { "Highpass Freq", "10.5" },
        { "Bass Mono Freq", "16" },
        { "Phase Shift", "11" } },
      2,
      "1.0" },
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

/** The sums over pairs (u, v) from which their correlation follows. */
struct PairedSums
{
    double n = 0, su = 0, suu = 0, sv = 0, svv = 0, suv = 0;

    void add (double u, double v)
    {
        n += 1;
        su += u;
        suu += u * u;
        sv += v;
        svv += v * v;
        suv += u * v;
    }

    /** The size of the correlation coefficient, so that dark text on a light ground counts as
        well as light on dark; 0 where either side does not vary. */
    double correlation() const
    {
        const auto cov = suv - su * sv / n, vu = suu - su * su / n, vv = svv - sv * sv / n;
        return n == 0 || vu <= 0 || vv <= 1e-6 ? 0.0 : std::abs (cov / std::sqrt (vu * vv));
    }
};

/** Normalised cross-correlation of the stencil with the screen at (x, y), dark text on a light
    ground counting as well as light on dark; only over the template's columns from `left` to
    `right` when given. */
float correlation (const Grey& screen, const Stencil& t, int x, int y, int left = 0, int right = 1 << 30)
{
    const auto* origin = screen.v.data() + y * screen.width + x;
    PairedSums sums;
    for (size_t k = 0; k < t.pixels.size(); ++k)
        if (t.columns[k] >= left && t.columns[k] < right)
            sums.add (t.pixels[k].second, origin[t.pixels[k].first]);
    return (float) sums.correlation();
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

/** Where a text matches best around the place where the expected text was found, and how well. */
struct Fit
{
    float score = 0.0f;
    int x = 0, y = 0;
    Grey drawn; // the template there
};

/** The text, the expected one or a rival, matched as `find` matches it, at the font height and
    on the line where the expected text was found, at any of the sub-pixel offsets and anywhere
    within a glyph's width to either side. */
Fit fitAround (const Grey& screen, const Match& found, const juce::String& text, std::initializer_list<float> offsets)
{
    const auto reach = juce::roundToInt (found.fontHeight) + 2;
    Fit best;
    for (const auto dx : offsets)
    {
        auto drawn = rendered (text, found.fontHeight, dx, found.dy);
        const Stencil t (drawn, screen.width);
        auto improved = false;
        for (int y = found.y - 1; y <= found.y + 1; ++y)
            for (int x = found.x - reach; x <= found.x + reach; ++x)
                if (x >= 0 && y >= 0 && x + t.width <= screen.width && y + t.height <= screen.height)
                    if (const auto c = correlation (screen, t, x, y); c > best.score)
                    {
                        best.score = c;
                        best.x = x;
                        best.y = y;
                        improved = true;
                    }
        if (improved)
            best.drawn = std::move (drawn);
    }
    return best;
}

/** Which of two texts, each where it fits best, the screen shows. Both are compared over the same
    pixels: those near the ink of either, so that ink which one text has and the other lacks counts
    for both. The first's correlation with the screen less the second's, in parts of how far the two
    differ from each other there: 1 where the screen shows the first as drawn here, -1 where it shows
    the second. */
float leadOf (const Grey& screen, const Fit& a, const Fit& b)
{
    const auto area = juce::Rectangle<int> (a.x, a.y, a.drawn.width, a.drawn.height)
                          .getUnion ({ b.x, b.y, b.drawn.width, b.drawn.height })
                          .getIntersection ({ screen.width, screen.height });
    const auto valueOf = [] (const Fit& f, int x, int y)
    {
        x -= f.x;
        y -= f.y;
        return x >= 0 && y >= 0 && x < f.drawn.width && y < f.drawn.height ? f.drawn.at (x, y) : 0.0f;
    };
    const auto nearInk = [&] (int x, int y)
    {
        for (int j = y - 1; j <= y + 1; ++j)
            for (int i = x - 1; i <= x + 1; ++i)
                if (valueOf (a, i, j) > 8.0f || valueOf (b, i, j) > 8.0f)
                    return true;
        return false;
    };

    PairedSums withA, withB, between;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (nearInk (x, y))
            {
                const double ta = valueOf (a, x, y), tb = valueOf (b, x, y), v = screen.at (x, y);
                withA.add (ta, v);
                withB.add (tb, v);
                between.add (ta, tb);
            }
    return (float) ((withA.correlation() - withB.correlation()) / std::max (1.0e-3, 1.0 - between.correlation()));
}

/** Every number one edit away from `number`: a glyph replaced by a digit, a sign or the decimal
    point, a digit or a sign added, or a glyph dropped. A unit after the number stays as it is. */
juce::StringArray oneEditAway (const juce::String& text)
{
    const auto length = text.initialSectionContainingOnly ("+-.0123456789").length();
    const auto number = text.substring (0, length), unit = text.substring (length);
    juce::StringArray edits;
    const auto add = [&] (const juce::String& e)
    {
        if (e.isNotEmpty() && e != number)
            edits.addIfNotAlreadyThere (e + unit);
    };
    for (int i = 0; i <= number.length(); ++i)
    {
        if (i < number.length())
            add (number.substring (0, i) + number.substring (i + 1));
        for (const auto c : juce::String ("0123456789+-."))
        {
            const auto glyph = juce::String::charToString (c);
            if (c != '.')
                add (number.substring (0, i) + glyph + number.substring (i));
            if (i < number.length())
                add (number.substring (0, i) + glyph + number.substring (i + 1));
        }
    }
    return edits;
}

/** The expected text against its closest rival on the screen. */
struct Verdict
{
    float lead = 1.0f; // leadOf the expected text over its closest rival
    juce::String rival;
};

/** The expected text, found at `found`, against every text one edit away when it is a number, and
    every other text in `others`, all matched in the same way. */
Verdict judge (const Grey& screen, const Match& found, const juce::String& text, bool number,
               const juce::StringArray& others)
{
    auto rivals = number ? oneEditAway (text) : juce::StringArray();
    for (const auto& o : others)
        if (o != text)
            rivals.addIfNotAlreadyThere (o);

    // A first pass at the offset that suits the expected text keeps the rivals that come near;
    // those are then matched at every offset, as the expected text is.
    const std::initializer_list<float> offsets{ 0.0f, 0.25f, 0.5f, 0.75f };
    const auto first = fitAround (screen, found, text, { found.dx }).score;
    const auto own = fitAround (screen, found, text, offsets);
    Verdict v;
    for (const auto& r : rivals)
        if (fitAround (screen, found, r, { found.dx }).score > first - 0.15f)
            if (const auto lead = leadOf (screen, own, fitAround (screen, found, r, offsets)); lead < v.lead)
                v = { lead, r };
    return v;
}

/** The text a parameter shows for its current value, through the host: the plug-in's own text
    and unit, with the number given to the places the control shows (as the plug-in gives it for
    `decimals` below 0). */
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

    const auto shown = decimals < 0   ? number
                       : decimals > 0 ? juce::String (number.getDoubleValue(), decimals)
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
    juce::StringArray choices{}; // the other texts that the same control can show
    bool number = false;         // a value, which one edit would turn into another
};

/** Every text that a choice or switch parameter can show. */
juce::StringArray choicesOf (juce::AudioProcessor& plugin, const juce::String& name)
{
    juce::StringArray texts;
    if (auto* p = BV::Test::findParameter (plugin, name); p != nullptr && p->getNumSteps() > 1)
        for (int i = 0; i < p->getNumSteps(); ++i)
            texts.add (p->getText ((float) i / (float) (p->getNumSteps() - 1), 1024));
    return texts;
}

// The mid/side mode's texts, as its box lists them.
const juce::StringArray midSideModes{ "None", "Encode", "Decode" };

/** Up to `times` looks at the screen, every message pending delivered before each, until the
    condition holds of what the screen shows. However slow the run, a look comes only after the
    editor had every message and a moment to draw. */
bool lookUntil (juce::Image& image, juce::Rectangle<int> area, const std::function<bool (const juce::Image&)>& shows,
                int times = 500)
{
    for (int i = 0; i < times; ++i)
    {
        BV::Test::pumpMessages();
        juce::Thread::sleep (20);
        BV::Test::pumpMessages();
        image = BV::Test::grabScreen (area);
        if (image.isValid() && shows (image))
            return true;
    }
    return false;
}

class HostedEditorTexts : public ::testing::TestWithParam<Look>
{
};
} // namespace

TEST_P (HostedEditorTexts, EveryValueAndCaptionShowsItsWholeText)
{
    const auto look = GetParam();
    const auto lookIndex = (int) (std::find_if (std::begin (looks), std::end (looks),
                                                [&] (const Look& l) { return juce::String (l.name) == look.name; })
                                  - std::begin (looks));
    if (look.settingsFile)
        writeSettings (look);

    auto plugin = BV::Test::preparedTolvane();
    ASSERT_NE (plugin, nullptr);
    auto& p = *plugin;

    // The host sets the values before it builds the editor, as when it reopens a project.
    for (const auto& setting : look.settings)
        BV::Test::setParameterText (p, setting.parameter, setting.text);
    BV::Test::setParameterText (p, "Trim", look.trim);
    if (look.midSideMode != 0)
    {
        const auto saved = BV::Test::hostStateOf (p);
        auto document = BV::Test::documentOf (saved);
        ASSERT_NE (document, nullptr);
        BV::Test::setInternal (*document, "NOT_IN_PRESETS_HIDDEN", "MID_SIDE_MODE", look.midSideMode);
        BV::Test::restoreOwnState (p, saved, BV::Test::wrap (*document));
    }
    for (const auto& setting : look.settings)
    {
        auto* parameter = BV::Test::findParameter (p, setting.parameter);
        ASSERT_NE (parameter, nullptr) << setting.parameter;
        ASSERT_NE (parameter->getValue(), parameter->getDefaultValue()) << setting.parameter;
    }
    if (!look.settings.empty())
    {
        ASSERT_NE (BV::Test::findParameter (p, "Trim")->getValue(),
                   BV::Test::findParameter (p, "Trim")->getDefaultValue());
    }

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
    while (juce::Time::getMillisecondCounter() <= until)
    {
        play();
        BV::Test::pumpMessages();
        juce::Thread::sleep (10);
    }
    BV::Test::pumpMessages();
    ASSERT_EQ (editor->getWidth(), look.width) << look.name;
    // When the host window asks the plug-in's view to check a size, JUCE's VST3 wrapper rounds the
    // height that the aspect ratio gives up to the next whole pixel (571 wide: 406 for 405.3);
    // whether a host asks depends on the order of its resize messages.
    ASSERT_NEAR (editor->getHeight(), expectedHeight, 1) << look.name;

    // The first frames of the OpenGL layer may take a while on a busy machine: look until what
    // the screen shows has colour enough to be the painted editor.
    juce::Image image;
    ASSERT_TRUE (lookUntil (image, editor->getScreenBounds(),
                            [] (const juce::Image& i)
                            { return i.getPixelAt (i.getWidth() / 2, i.getHeight() / 3).getBrightness() > 0.0f; }));
    BV::Test::keepScreenshot (image, look.name);
    const auto screen = Grey::of (image);

    // The design's shares of the editor: the hints strip at the bottom, the header, the main
    // section in between.
    const auto total = (float) image.getHeight();
    const auto strip = look.hints ? total * 35.0f / 1048.0f : 0.0f;
    const auto header = total * 81.0f / (float) designHeight;
    const auto W = (float) image.getWidth(), H = total - strip - header, top = header;

    const auto midSide = midSideModes[look.midSideMode];
    const auto delayText = [&] (const juce::String& side)
    {
        // With the link on, as it is here, the right knob shows the left's value.
        juce::ignoreUnused (side);
        const auto samples = BV::Test::findParameter (p, "Timing Type")->getValue() < 0.5f;
        return parameterText (p, samples ? "Timing Samples L" : "Timing Ms L", -1, false);
    };
    const auto trimAt = [&] (const juce::String& text)
    { return Text{ text, 0.747f, 0.9615f, 0.14f, 0.05f, 0.032f, true, {}, true }; };
    const auto value = [] (const juce::String& text, float cx, float cy, float w, float h, float font)
    { return Text{ text, cx, cy, w, h, font, false, {}, true }; };
    const Text texts[]{
        // text                                              centre x, y           box w, h           font (of H)
        { juce::String::fromUTF8 ("\xc3\xb8L"), 0.1675f - 0.0847f, 0.0902f, 0.117f, 0.155f, 0.043f },
        { juce::String::fromUTF8 ("\xc3\xb8R"), 0.1675f + 0.0847f, 0.0902f, 0.117f, 0.155f, 0.043f },
        { parameterText (p, "Stereo Mode", 0, false), 0.1675f, 0.195f, 0.145f, 0.074f, 0.043f, false,
          choicesOf (p, "Stereo Mode") },
        value (parameterText (p, "Phase Shift", 0, false), 0.1675f, 0.40f, 0.12f, 0.08f, 0.048f),
        { parameterUnit (p, "Phase Shift"), 0.1675f, 0.458f, 0.1f, 0.05f, 0.032f },
        value (parameterText (p, "Highpass Freq", -1, false), 0.1675f, 0.725f, 0.12f, 0.08f, 0.048f),
        { parameterUnit (p, "Highpass Freq"), 0.1675f, 0.783f, 0.1f, 0.05f, 0.032f },
        { "Phase", 0.1675f, 0.547f, 0.1f, 0.06f, 0.043f },
        { "Highpass", 0.1675f, 0.872f, 0.1f, 0.06f, 0.043f },
        { "L", 0.4f, 0.099f, 0.135f, 0.135f, 0.048f },
        { "R", 0.6f, 0.099f, 0.135f, 0.135f, 0.048f },
        { parameterText (p, "Timing Type", 0, false), 0.5f, 0.123f, 0.065f, 0.05f, 0.032f, false,
          choicesOf (p, "Timing Type") },
        { "Delay", 0.514f, 0.195f, 0.2f, 0.05f, 0.043f },
        value (delayText ("L"), 0.397f, 0.195f, 0.08f, 0.05f, 0.032f),
        value (delayText ("R"), 0.6f, 0.195f, 0.08f, 0.05f, 0.032f),
        value (parameterText (p, "Width", 0, false), 0.5f, 0.397f, 0.12f, 0.08f, 0.048f),
        { parameterUnit (p, "Width"), 0.5f, 0.452f, 0.1f, 0.05f, 0.032f },
        { "Width", 0.5f, 0.544f, 0.1f, 0.06f, 0.043f },
        { "x2", 0.565f, 0.544f, 0.05f, 0.05f, 0.043f },
        { "Mono", 0.5f, 0.6725f, 0.145f, 0.14f, 0.043f },
        value (parameterText (p, "Bass Mono Freq", 0, false), 0.48f, 0.784f, 0.1f, 0.055f, 0.032f),
        { parameterUnit (p, "Bass Mono Freq"), 0.53f, 0.784f, 0.1f, 0.055f, 0.032f },
        { "Bassmono", 0.5f, 0.872f, 0.15f, 0.06f, 0.043f },
        value (parameterText (p, "Pan", 0, false), 0.833f, 0.094f, 0.08f, 0.06f, 0.032f),
        { parameterUnit (p, "Pan"), 0.833f, 0.117f, 0.05f, 0.035f, 0.019f },
        { "Pan", 0.816f, 0.195f, 0.08f, 0.05f, 0.043f },
        { "x2", 0.86f, 0.195f, 0.05f, 0.05f, 0.043f },
        { "Gain", 0.833f, 0.8285f, 0.2f, 0.05f, 0.034f },
        { "x2", 0.884f, 0.8285f, 0.05f, 0.05f, 0.034f },
        { "-1", 0.833f - 0.104f, 0.8684f, 0.04f, 0.03f, 0.026f, true },
        { "+1", 0.833f + 0.104f, 0.8684f, 0.04f, 0.03f, 0.026f, true },
        { "Trim", 0.43f, 0.9615f, 0.135f, 0.05f, 0.043f },
        trimAt (parameterText (p, "Trim", 1, true)),
        { "MS mode :", 0.835f, 0.9615f, 0.14f, 0.05f, 0.026f, true },
        { midSide, 0.904f, 0.9615f, 0.15f, 0.05f, 0.026f, true, midSideModes },
    };

    // A unit might show another parameter's unit in its place.
    juce::StringArray units;
    for (auto* parameter : p.getParameters())
        if (parameter->getLabel().trim().isNotEmpty())
            units.addIfNotAlreadyThere (parameter->getLabel().trim());
    const auto othersOf = [&] (const Text& t) { return units.contains (t.text) ? units : t.choices; };

    const auto areaOf = [&] (const Text& t)
    {
        const auto bw = t.w * (t.inH ? H : W), bh = t.h * H;
        const auto box = juce::Rectangle<float> (t.cx * W - bw / 2, top + t.cy * H - bh / 2, bw, bh);
        // Room around the box for the drawing's own offsets, but not for a neighbour's text.
        return box.expanded (0.15f * bw + 2.0f, 0.15f * bh + 2.0f).getSmallestIntegerContainer();
    };
    // A text is found where it matches best; there it must be whole (measured over the 245 texts
    // of the seven looks: at least 0.70 as a text and 0.44 for its weakest glyph), and it must
    // match clearly better than any number one edit away from it and than the control's other
    // texts (or, for a unit, the other units). Measured over the seven looks: a lead of 0.43 at
    // least where the expected text is shown as the editor opens, 0.30 after Trim moved (571 wide,
    // "40.0 %" against "49.0 %"), and -0.80 at most where a text one edit away is shown.
    constexpr auto clearLead = 0.15f;
    struct Reading
    {
        Match found;
        Verdict verdict;
        bool accepted;
    };
    const auto read = [&] (const Grey& shown, const Text& t)
    {
        const auto m = find (shown, areaOf (t), t.text, t.font * H);
        const auto v = judge (shown, m, t.text, t.number, othersOf (t));
        return Reading{ m, v, m.score > 0.6f && m.weakestGlyph > 0.25f && v.lead > clearLead };
    };
    const auto describe = [&] (const Reading& r)
    {
        return "best match " + juce::String (r.found.score) + ", weakest glyph " + juce::String (r.found.weakestGlyph)
               + ", at " + juce::String (r.found.x) + ", " + juce::String (r.found.y) + ", font "
               + juce::String (r.found.fontHeight) + "; a lead of " + juce::String (r.verdict.lead) + " over '"
               + r.verdict.rival + "'";
    };
    const auto check = [&] (const Grey& shown, const juce::Image& picture, const Text& t, const juce::String& when)
    {
        const auto r = read (shown, t);
        EXPECT_TRUE (r.accepted) << "'" << t.text << "' is not shown whole in " << look.name << when << " ("
                                 << describe (r) << ")";
        if (!r.accepted)
        {
            const auto area = areaOf (t);
            BV::Test::keepScreenshot (
                picture.getClippedImage (area).rescaled (area.getWidth() * 6, area.getHeight() * 6,
                                                         juce::Graphics::lowResamplingQuality),
                juce::String (look.name) + "-"
                    + t.text.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
        }
        return r;
    };

    auto closest = 1.0f;
    for (const auto& t : texts)
    {
        const auto r = check (screen, image, t, {});
        closest = std::min (closest, r.verdict.lead);
        if (std::getenv ("TOLVANE_TEXT_LEADS") != nullptr)
            std::cout << "'" << t.text << "': " << describe (r) << std::endl;
    }
    std::cout << look.name << ": the least lead of a shown text over a rival: " << closest << std::endl;

    // The reader on itself: one expectation, one glyph wrong, is refused.
    {
        // Trim, the stereo mode, Width, Pan, the highpass, the mid/side mode, the left delay.
        const size_t doctor[]{ 32, 2, 15, 23, 5, 34, 13 };
        const auto& t = texts[doctor[(size_t) lookIndex % std::size (doctor)]];
        auto doctored = t;
        const auto c = t.text[0];
        const auto other = juce::CharacterFunctions::isDigit (c) ? (juce::juce_wchar) ('0' + (c - '0' + 5) % 10)
                           : c == '-'                            ? (juce::juce_wchar) '+'
                           : c == 'k'                            ? (juce::juce_wchar) 'w'
                                                                 : (juce::juce_wchar) 'k';
        doctored.text = juce::String::charToString (other) + t.text.substring (1);
        const auto r = read (screen, doctored);
        std::cout << "'" << doctored.text << "' where '" << t.text << "' is shown: " << describe (r) << std::endl;
        EXPECT_FALSE (r.accepted) << "'" << doctored.text << "' passes where '" << t.text << "' is shown in "
                                  << look.name << " (" << describe (r) << ")";
    }

    // The host moves Trim while nobody touches the editor: the value beside the fader follows,
    // to values whose texts differ from the one before by a glyph or two.
    auto shownTrim = parameterText (p, "Trim", 1, true);
    auto lastScreen = screen;
    for (const auto* trimValue : { "10.0", "40.0" })
    {
        BV::Test::setParameterText (p, "Trim", trimValue);
        const auto moved = trimAt (parameterText (p, "Trim", 1, true));
        ASSERT_EQ (moved.text, juce::String (trimValue) + " %");
        // The change reaches the plug-in's editor through the run loop and its next frame.
        lookUntil (image, editor->getScreenBounds(),
                   [&] (const juce::Image& i) { return read (Grey::of (i), moved).accepted; });
        check (Grey::of (image), image, moved, " after the host moved Trim from " + shownTrim);
        // What the screen showed before the move does not pass for the new value.
        const auto stale = read (lastScreen, moved);
        EXPECT_FALSE (stale.accepted) << "the screen before the move passes for '" << moved.text << "' ("
                                      << describe (stale) << ")";
        lastScreen = Grey::of (image);
        shownTrim = moved.text;
    }

    editor.reset();
    BV::Test::pumpMessages();
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Looks, HostedEditorTexts, ::testing::ValuesIn (looks),
                          [] (const ::testing::TestParamInfo<Look>& look) { return std::string (look.param.name); });
