/*
 * Draws one frame of a film strip, either from raw pixels in a texture buffer or from one layer of
 * an array texture. In both classes initialise builds the program and GL objects and ends by
 * calling reloadTexture, which uploads the image. drawFrame then selects the frame through a
 * uniform and leaves the drawing to the base class. Without a program, reloadTexture and drawFrame
 * return early, so nothing happens before a successful initialise. The frame size measured from
 * the image drives both the fit operations and the upload.
 */
#include "brenvo_plugins_opengl/objects/OpenGLStripImage.h"

namespace BV
{
using namespace juce::gl;

namespace
{
// The buffer holds the image's bytes B, G, R, A, so a texel's colour is its (z, y, x, w).
const char* const stripFragment330 = R"(#version 330 core
in vec2 texCoords;
uniform samplerBuffer u_texture;
uniform vec2 u_textureSize;
uniform int u_lineStride;
uniform int u_stripOffset;
uniform bool u_isVertical;
uniform vec4 u_color;
out vec4 color;
void main()
{
    int x = int (round (texCoords.x * u_textureSize.x));
    int y = int (round (texCoords.y * u_textureSize.y));
    int index = u_isVertical ? x + (y + u_stripOffset) * u_lineStride : x + u_stripOffset + y * u_lineStride;
    color = texelFetch (u_texture, index).zyxw * u_color;
}
)";

// No swizzle here, unlike the buffer variant, because the upload names its data GL_BGRA and GL
// reorders it. Filtering stays within one layer, so neighbouring frames do not bleed into each
// other.
const char* const stripArrayFragment330 = R"(#version 330 core
in vec2 texCoords;
uniform sampler2DArray u_texture;
uniform int u_stripIndex;
uniform vec4 u_color;
out vec4 color;
void main()
{
    color = texture (u_texture, vec3 (texCoords, float (u_stripIndex))) * u_color;
}
)";
} // namespace

// At least one frame is assumed, so the division in updateFrameSize never meets zero.
OpenGLStripImage::OpenGLStripImage (juce::Image* strip, int frames, bool vertical)
    : OpenGLImage (strip), frameCount (std::max (1, frames)), isVertical (vertical)
{
    updateFrameSize (strip);
}

// A vertical strip of 64 x 640 pixels with 10 frames gives 64 x 64. A null or invalid image gives
// 0 x 0, which the fit operations check before dividing.
void OpenGLStripImage::updateFrameSize (const juce::Image* strip)
{
    const auto w = strip != nullptr && strip->isValid() ? (float) strip->getWidth() : 0.0f;
    const auto h = strip != nullptr && strip->isValid() ? (float) strip->getHeight() : 0.0f;
    frameWidth = isVertical ? w : w / (float) frameCount;
    frameHeight = isVertical ? h / (float) frameCount : h;
}

void OpenGLStripImage::setImage (juce::Image* newImage)
{
    updateFrameSize (newImage);
    // The new frame may have another aspect ratio, so the height is worked out again from the
    // current position and width. This happens even when the pointer is unchanged.
    const auto b = getBounds();
    fitToWidth (b.getX(), b.getY(), b.getWidth());

    if (newImage != image)
    {
        image = newImage;
        needsReload = true;
    }
}

void OpenGLStripImage::fitToWidth (float x, float y, float w)
{
    // A 64 x 32 frame fitted to a width of 100 becomes 50 high.
    setBounds ({ x, y, w, frameWidth > 0.0f ? w * frameHeight / frameWidth : 0.0f });
}

void OpenGLStripImage::fitToHeight (float x, float y, float h)
{
    setBounds ({ x, y, frameHeight > 0.0f ? h * frameWidth / frameHeight : 0.0f, h });
}

void OpenGLStripImage::initialise (juce::OpenGLContext& c, bool useGlsl330)
{
    context = &c;

    if (!useGlsl330)
        return;

    // Built into a local first, so a failed build leaves the existing program in place.
    auto built = buildProgram (c, getVertexShaderSource (true), stripFragment330, "vertex");
    if (built == nullptr)
        return;

    program = std::move (built);
    // Uniforms go to the program in use, so this has to come before them.
    program->use();
    program->setUniform ("u_textureSize", frameWidth, frameHeight);
    program->setUniform ("u_lineStride", (GLint) imageWidth());
    program->setUniform ("u_isVertical", (GLint) (isVertical ? 1 : 0));

    if (vertexBuffer == 0)
        glGenBuffers (1, &vertexBuffer);
    if (texture == 0)
        glGenTextures (1, &texture);
    if (textureBuffer == 0)
        glGenBuffers (1, &textureBuffer);

    needsReload = false;
    reloadTexture();
}

void OpenGLStripImage::reloadTexture()
{
    needsReload = false;

    if (program == nullptr || textureBuffer == 0 || imageWidth() <= 0 || imageHeight() <= 0)
        return;

    // The fragment stage addresses whole rows of the image's width, so the rows go up packed.
    const juce::Image::BitmapData pixels (*image, juce::Image::BitmapData::readOnly);
    const auto rowBytes = (size_t) pixels.width * 4;
    juce::HeapBlock<juce::uint8> packed (rowBytes * (size_t) pixels.height);

    // A bitmap's line stride can be larger than its width times four, so rows are copied one at a
    // time through their own line pointers.
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy (packed + (size_t) y * rowBytes, pixels.getLinePointer (y), rowBytes);

    glBindBuffer (GL_TEXTURE_BUFFER, textureBuffer);
    // glBufferData copies the bytes, so the packed block may be freed on return.
    glBufferData (GL_TEXTURE_BUFFER, (GLsizeiptr) (rowBytes * (size_t) pixels.height), packed.get(), GL_STATIC_DRAW);
    glBindTexture (GL_TEXTURE_BUFFER, texture);
    // The texture reads from the buffer's storage rather than holding a copy, so the buffer has to
    // live as long as the texture is drawn.
    glTexBuffer (GL_TEXTURE_BUFFER, GL_RGBA8, textureBuffer);
    glBindBuffer (GL_TEXTURE_BUFFER, 0);
}

void OpenGLStripImage::drawFrame (int frame, juce::Colour tint)
{
    if (program == nullptr)
        return;

    program->use();
    // Rounded after the multiplication, so a fractional frame size does not add up its error: 100
    // rows in 3 frames put frame 2 at round (66.67) = 67.
    program->setUniform ("u_stripOffset",
                         (GLint) juce::roundToInt ((float) frame * (isVertical ? frameHeight : frameWidth)));
    draw (tint, GL_TEXTURE_BUFFER);
}

void OpenGLStripImage::release()
{
    if (textureBuffer != 0)
    {
        glDeleteBuffers (1, &textureBuffer);
        textureBuffer = 0;
    }

    OpenGLImage::release();
}

OpenGLStripArrayImage::OpenGLStripArrayImage (juce::Image* strip, int frames) : OpenGLStripImage (strip, frames, true)
{
}

void OpenGLStripArrayImage::initialise (juce::OpenGLContext& c, bool useGlsl330)
{
    context = &c;

    if (!useGlsl330)
        return;

    // This does not call the parent's initialise, so no texture buffer is created and the
    // inherited release finds none to delete.
    auto built = buildProgram (c, getVertexShaderSource (true), stripArrayFragment330, "vertex");
    if (built == nullptr)
        return;

    program = std::move (built);

    if (vertexBuffer == 0)
        glGenBuffers (1, &vertexBuffer);

    reloadTexture();
}

void OpenGLStripArrayImage::reloadTexture()
{
    needsReload = false;

    if (program == nullptr)
        return;

    program->use();

    if (texture != 0)
        glDeleteTextures (1, &texture);
    glGenTextures (1, &texture);

    glBindTexture (GL_TEXTURE_2D_ARRAY, texture);
    setClampedLinearSampling (GL_TEXTURE_2D_ARRAY);

    // Cut to whole pixels: 100 rows in 3 frames give layers of 33 rows, starting at rows 0, 33 and
    // 66.
    const auto w = (int) frameWidth, h = (int) frameHeight;
    if (w <= 0 || h <= 0 || imageWidth() <= 0)
        return;

    // One level of frame-sized layers; a frame is h rows of the strip, packed row after row.
    glTexImage3D (GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, w, h, frameCount, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);

    const juce::Image::BitmapData pixels (*image, juce::Image::BitmapData::readOnly);
    // GL counts the row length in pixels, not bytes: a stride of 256 bytes at 4 bytes per pixel
    // gives 64.
    glPixelStorei (GL_UNPACK_ROW_LENGTH, pixels.lineStride / pixels.pixelStride);

    // Stops at the last frame that lies wholly inside the bitmap, so no read runs past its end.
    for (int i = 0; i < frameCount && (i + 1) * h <= pixels.height; ++i)
        glTexSubImage3D (GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, w, h, 1, GL_BGRA, GL_UNSIGNED_BYTE,
                         pixels.getLinePointer (i * h));

    // Unpack settings belong to the context and would otherwise distort later uploads.
    glPixelStorei (GL_UNPACK_ROW_LENGTH, 0);
}

void OpenGLStripArrayImage::drawFrame (int frame, juce::Colour tint)
{
    if (program == nullptr)
        return;

    program->use();
    program->setUniform ("u_stripIndex", (GLint) frame);
    draw (tint, GL_TEXTURE_2D_ARRAY);
}

void OpenGLStripArrayImage::release() { OpenGLStripImage::release(); }
} // namespace BV
