#pragma once

#include "brenvo_plugins_opengl/objects/OpenGLObject.h"

#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace BV
{
/** Prints UTF-8 text with OpenGL from a font in memory, through its own FreeType instance.

    The preset characters are rasterised, one single-channel texture per glyph, at the physical
    pixel size (pixel height x render scale) and drawn as one quad per glyph, so text stays sharp
    at any display scale. Glyphs are rasterised again when the scale or the pixel height changes.

    Construction and destruction on the message thread; everything else on the render thread,
    except setPixelHeight, which any thread may call. The font data is not copied and must outlive
    the renderer. Font data that FreeType cannot open leaves a renderer that draws nothing. */
class OpenGLFontRenderer : public OpenGLObject
{
public:
    /** An empty character set preloads every character of the font. */
    OpenGLFontRenderer (float pixelHeight, const void* fontData, int dataSize, juce::String characterSet);
    ~OpenGLFontRenderer() override;

    void initialise (juce::OpenGLContext& context, bool useGlsl330) override;
    void release() override;

    void setPixelHeight (float newHeight);
    float getPixelHeight() const noexcept { return pixelHeight.load(); }

    /** Whether the font data could be opened. */
    bool hasFace() const noexcept { return face != nullptr; }
    FT_FaceRec_* getFace() const noexcept { return face; }

    float getGlyphScale (float height) const noexcept;

    /** Rasterises again when the scale or the pixel height changed; beginText does it too, so
        measurements taken after a size change use the new glyphs. Render thread. */
    void prepareGlyphs();

    /** Sets up the program, the origin (logical pixels, y down) and the colour for drawText. */
    bool beginText (float x, float y, juce::Colour colour);

    /** Draws from the pen start (relative to the origin) along the baseline y. */
    void drawText (float x, float y, float glyphScale, float advanceScale, const char* utf8);

    float getStringWidth (const char* utf8, float height, float advanceFactor) const;

    /** Draws with the top of the line at (x, y): the baseline lies `height` below. */
    void drawTextAt (float x, float y, const char* utf8, juce::Colour colour, float height, float advanceFactor);

    /** Draws within the rectangle with JUCE justification flags. */
    void drawTextInRectangle (juce::Rectangle<float> area, const char* utf8, juce::Colour colour, float height,
                              int justificationFlags, float advanceFactor);

    /** How many times the glyphs were rasterised; for tests. */
    int getRasteriseCount() const noexcept { return rasterisations; }
    float getRenderScale() const noexcept { return renderScale; }

private:
    struct Glyph
    {
        juce::uint32 texture = none;
        juce::uint32 width = 0, rows = 0;
        juce::int32 left = 0, top = 0;
        juce::uint32 advance = 0;
        static constexpr juce::uint32 none = 0xffffffffu;
    };

    void preload();
    void loadGlyph (juce::juce_wchar codePoint);
    const Glyph* findGlyph (juce::juce_wchar codePoint) const;
    void setFacePixelSize();
    void deleteGlyphTextures();

    FT_FaceRec_* face = nullptr;
    FT_LibraryRec_* library = nullptr;
    std::vector<Glyph> glyphs;
    std::atomic<float> pixelHeight;
    juce::String characterSet;
    std::atomic<bool> glyphsDirty{ true };
    float renderScale = 1.0f;
    int rasterisations = 0;
};
} // namespace BV
