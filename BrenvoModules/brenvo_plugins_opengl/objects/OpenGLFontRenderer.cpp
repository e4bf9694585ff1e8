#include "brenvo_plugins_opengl/objects/OpenGLFontRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace BV
{
using namespace juce::gl;

namespace
{
const char* const textVertex330 = R"(#version 330 core
layout (location = 0) in vec4 vertex;
uniform mat4 projection;
uniform vec2 posOffset;
out vec2 TexCoords;
void main()
{
    gl_Position = projection * vec4 (vertex.x + posOffset.x, vertex.y + posOffset.y, 0.0, 1.0);
    TexCoords = vertex.zw;
}
)";

const char* const textFragment330 = R"(#version 330 core
in vec2 TexCoords;
uniform sampler2D text;
uniform vec3 textColor;
out vec4 color;
void main()
{
    color = vec4 (textColor, 1.0) * vec4 (1.0, 1.0, 1.0, texture (text, TexCoords).r);
}
)";

const char* const textVertexLegacy = R"(
attribute  vec4 vertex;
uniform mat4 projection;
uniform vec2 posOffset;
varying vec2 TexCoords;
void main()
{
    gl_Position = projection * vec4 (vertex.x + posOffset.x, vertex.y + posOffset.y, 0.0, 1.0);
    TexCoords = vertex.zw;
}
)";

const char* const textFragmentLegacy = R"(
varying vec2 TexCoords;
uniform sampler2D text;
uniform vec3 textColor;
void main()
{
    gl_FragColor = vec4 (textColor, 1.0) * vec4 (1.0, 1.0, 1.0, texture2D (text, TexCoords).r);
}
)";

template <typename Visitor>
void forEachCodePoint (const char* utf8, Visitor&& visit)
{
    if (utf8 == nullptr)
        return;

    for (juce::CharPointer_UTF8 p (utf8); !p.isEmpty();)
        visit (p.getAndAdvance());
}
} // namespace

OpenGLFontRenderer::OpenGLFontRenderer (float nominalHeight, const void* fontData, int dataSize,
                                        juce::String characters)
    : pixelHeight (nominalHeight), characterSet (std::move (characters))
{
    if (FT_Init_FreeType (&library) != 0)
    {
        library = nullptr;
        return;
    }

    if (fontData == nullptr || dataSize <= 0
        || FT_New_Memory_Face (library, static_cast<const FT_Byte*> (fontData), (FT_Long) dataSize, 0, &face) != 0)
    {
        face = nullptr;
        return;
    }

    setFacePixelSize();
}

OpenGLFontRenderer::~OpenGLFontRenderer()
{
    if (face != nullptr)
        FT_Done_Face (face);

    if (library != nullptr)
        FT_Done_FreeType (library);
}

void OpenGLFontRenderer::setFacePixelSize()
{
    // FreeType refuses a size of 0; such text is drawn at height 0 anyway.
    const auto size = std::max (1, (int) (pixelHeight.load() * renderScale));
    FT_Set_Pixel_Sizes (face, 0, (FT_UInt) size);
}

void OpenGLFontRenderer::initialise (juce::OpenGLContext& c, bool useGlsl330)
{
    context = &c;

    if (face == nullptr)
        return;

    auto built = useGlsl330 ? buildProgram (c, textVertex330, textFragment330, "vertex")
                            : buildProgram (c, textVertexLegacy, textFragmentLegacy, "vertex");
    if (built == nullptr)
        return;

    program = std::move (built);

    if (vertexBuffer == 0)
        glGenBuffers (1, &vertexBuffer);

    FT_Select_Charmap (face, FT_ENCODING_UNICODE);

    deleteGlyphTextures();
    glyphs.assign ((size_t) std::max<FT_Long> (0, face->num_glyphs), Glyph{});
    preload();
}

void OpenGLFontRenderer::deleteGlyphTextures()
{
    for (auto& g : glyphs)
    {
        if (g.texture != Glyph::none)
            glDeleteTextures (1, &g.texture);

        g.texture = Glyph::none;
    }
}

void OpenGLFontRenderer::release()
{
    OpenGLObject::release();
    deleteGlyphTextures();
    glyphsDirty = true;
}

void OpenGLFontRenderer::setPixelHeight (float newHeight)
{
    if (pixelHeight.exchange (newHeight) != newHeight)
        glyphsDirty = true;
}

void OpenGLFontRenderer::preload()
{
    ++rasterisations;

    if (characterSet.isNotEmpty())
    {
        forEachCodePoint (characterSet.toRawUTF8(), [this] (juce::juce_wchar c) { loadGlyph (c); });
        return;
    }

    FT_UInt index = 0;
    for (auto code = FT_Get_First_Char (face, &index); index != 0; code = FT_Get_Next_Char (face, code, &index))
        loadGlyph ((juce::juce_wchar) code);
}

void OpenGLFontRenderer::loadGlyph (juce::juce_wchar codePoint)
{
    glPixelStorei (GL_UNPACK_ALIGNMENT, 1);

    const auto index = FT_Get_Char_Index (face, (FT_ULong) codePoint);
    if (index >= glyphs.size() || FT_Load_Glyph (face, index, FT_LOAD_RENDER) != 0)
        return;

    auto& entry = glyphs[index];
    if (entry.texture == Glyph::none)
        glGenTextures (1, &entry.texture);

    const auto& bitmap = face->glyph->bitmap;
    glBindTexture (GL_TEXTURE_2D, entry.texture);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RED, (GLsizei) bitmap.width, (GLsizei) bitmap.rows, 0, GL_RED, GL_UNSIGNED_BYTE,
                  bitmap.buffer);
    setClampedLinearSampling (GL_TEXTURE_2D);

    entry.width = bitmap.width;
    entry.rows = bitmap.rows;
    entry.left = face->glyph->bitmap_left;
    entry.top = face->glyph->bitmap_top;
    entry.advance = (juce::uint32) face->glyph->advance.x;
}

const OpenGLFontRenderer::Glyph* OpenGLFontRenderer::findGlyph (juce::juce_wchar codePoint) const
{
    if (face == nullptr)
        return nullptr;

    const auto index = FT_Get_Char_Index (face, (FT_ULong) codePoint);
    return index < glyphs.size() ? &glyphs[index] : nullptr;
}

float OpenGLFontRenderer::getGlyphScale (float textHeight) const noexcept
{
    const auto physical = pixelHeight.load() * renderScale;
    return physical > 0.0f ? textHeight / physical : 0.0f;
}

void OpenGLFontRenderer::prepareGlyphs()
{
    if (program == nullptr || context == nullptr)
        return;

    const auto scale = (float) context->getRenderingScale();
    if (scale != renderScale)
    {
        renderScale = scale;
        glyphsDirty = true;
    }

    if (glyphsDirty.exchange (false))
    {
        setFacePixelSize();
        preload();
    }
}

bool OpenGLFontRenderer::beginText (float x, float y, juce::Colour colour)
{
    if (program == nullptr || context == nullptr)
        return false;

    program->use();
    prepareGlyphs();

    // The depth test is on for the text, but the glyphs write no depth: text drawn earlier (in this
    // frame or in one that was not cleared) must never hide later text.
    glEnable (GL_DEPTH_TEST);
    glDepthFunc (GL_LESS);
    glDepthMask (GL_FALSE);
    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    program->use();
    program->setUniform ("posOffset", x, y);
    program->setUniform ("textColor", colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue());
    const auto projection = makeOrthographic (getWidth(), getHeight());
    program->setUniformMat4 ("projection", projection.data(), 1, GL_FALSE);

    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glEnableVertexAttribArray (0);
    glVertexAttribPointer (0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    return true;
}

void OpenGLFontRenderer::drawText (float x, float y, float k, float advanceScale, const char* utf8)
{
    if (program == nullptr)
        return;

    forEachCodePoint (utf8,
                      [&] (juce::juce_wchar c)
                      {
                          const auto* g = findGlyph (c);
                          if (g == nullptr || g->texture == Glyph::none)
                              return;

                          const auto left = x + (float) g->left * k;
                          const auto right = left + (float) g->width * k;
                          const auto bottom = y + ((float) g->rows - (float) g->top) * k;
                          const auto top = bottom - (float) g->rows * k;

                          const float quad[] = { left, top, 0, 0, left,  bottom, 0, 1, right, bottom, 1, 1,
                                                 left, top, 0, 0, right, bottom, 1, 1, right, top,    1, 0 };

                          glBindTexture (GL_TEXTURE_2D, g->texture);
                          glBufferData (GL_ARRAY_BUFFER, sizeof (quad), quad, GL_DYNAMIC_DRAW);
                          glDrawArrays (GL_TRIANGLES, 0, 6);

                          x += (float) (g->advance >> 6) * advanceScale;
                      });

    glBindTexture (GL_TEXTURE_2D, 0);
    glDisable (GL_BLEND);
    glDepthMask (GL_TRUE);
    glDisable (GL_DEPTH_TEST);
}

float OpenGLFontRenderer::getStringWidth (const char* utf8, float textHeight, float advanceFactor) const
{
    const auto k = getGlyphScale (textHeight);
    auto total = 0.0f;

    forEachCodePoint (utf8,
                      [&] (juce::juce_wchar c)
                      {
                          if (const auto* g = findGlyph (c))
                              total += (float) (g->advance >> 6) * k * advanceFactor;
                      });
    return total;
}

void OpenGLFontRenderer::drawTextAt (float x, float y, const char* utf8, juce::Colour colour, float textHeight,
                                     float advanceFactor)
{
    if (!beginText (x, y + textHeight, colour))
        return;

    const auto k = getGlyphScale (textHeight);
    drawText (0.0f, 0.0f, k, k * advanceFactor, utf8);
}

void OpenGLFontRenderer::drawTextInRectangle (juce::Rectangle<float> r, const char* utf8, juce::Colour colour,
                                              float textHeight, int flags, float advanceFactor)
{
    if (!beginText (r.getX(), r.getBottom(), colour))
        return;

    const auto w = getStringWidth (utf8, textHeight, advanceFactor);

    const auto horizontal = flags
                            & (juce::Justification::left | juce::Justification::right
                               | juce::Justification::horizontallyCentred | juce::Justification::horizontallyJustified);
    const auto vertical =
        flags & (juce::Justification::top | juce::Justification::bottom | juce::Justification::verticallyCentred);

    auto dx = 0.0f;
    if (horizontal == juce::Justification::right)
        dx = r.getWidth() - w;
    else if (horizontal == juce::Justification::horizontallyCentred)
        dx = (r.getWidth() - w) * 0.5f;

    auto dy = 0.0f;
    if (vertical == juce::Justification::top)
        dy = -(r.getHeight() - textHeight);
    else if (vertical == juce::Justification::verticallyCentred)
        dy = textHeight * 0.4f - r.getHeight() * 0.5f;

    const auto k = getGlyphScale (textHeight);
    drawText (dx, dy, k, k * advanceFactor, utf8);
}
} // namespace BV
