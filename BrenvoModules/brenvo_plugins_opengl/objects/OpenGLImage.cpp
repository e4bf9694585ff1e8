/*
 * Uploads a software-painted image to a texture and draws it as a tinted quad of two triangles.
 * The setters only store state and raise flags; the GL work waits for a draw call, where
 * prepareForDrawing() reloads marked pixels and sets up program, blending and attribute,
 * uploadQuad() refreshes the vertices and drawTexture() issues the draw. Until initialise() has
 * built a program, drawing returns early. release() frees the GL names but keeps the image pointer
 * and the bounds, so a later initialise() can show them again.
 */
#include "brenvo_plugins_opengl/objects/OpenGLImage.h"

namespace BV
{
using namespace juce::gl;

namespace
{
const char* const imageVertex330 = R"(#version 330 core
layout (location = 0) in vec4 vertex;
uniform mat4 u_projection;
out vec2 texCoords;
void main()
{
    gl_Position = u_projection * vec4 (vertex.xy, 0.0, 1.0);
    texCoords = vertex.zw;
}
)";

const char* const imageFragment330 = R"(#version 330 core
in vec2 texCoords;
uniform sampler2D u_texture;
uniform vec4 u_color;
out vec4 color;
void main()
{
    color = texture (u_texture, texCoords) * u_color;
}
)";

const char* const imageVertexLegacy = R"(
attribute vec4 vertex;
uniform mat4 u_projection;
varying vec2 texCoords;
void main()
{
    gl_Position = u_projection * vec4 (vertex.xy, 0.0, 1.0);
    texCoords = vertex.zw;
}
)";

const char* const imageFragmentLegacy = R"(
varying vec2 texCoords;
uniform sampler2D u_texture;
uniform vec4 u_color;
void main()
{
    gl_FragColor = texture2D (u_texture, texCoords) * u_color;
}
)";
} // namespace

const char* OpenGLImage::getVertexShaderSource (bool useGlsl330) noexcept
{
    return useGlsl330 ? imageVertex330 : imageVertexLegacy;
}

void OpenGLImageBase::release()
{
    OpenGLObject::release();

    if (texture != 0)
    {
        glDeleteTextures (1, &texture);
        texture = 0;
    }

    // The next vertex buffer starts out empty, so the quad has to be uploaded again even if the
    // bounds stay the same.
    boundsChanged = true;
}

void OpenGLImageBase::setSize (float w, float h)
{
    OpenGLObject::setSize (w, h);
    fitToWidth (0.0f, 0.0f, w);
}

void OpenGLImageBase::setImage (juce::Image* newImage)
{
    if (newImage == image)
        return;

    image = newImage;
    needsReload = true;
}

juce::Rectangle<float> OpenGLImageBase::getBounds() const
{
    const juce::SpinLock::ScopedLockType sl (boundsLock);
    return bounds;
}

void OpenGLImageBase::setBounds (juce::Rectangle<float> newBounds)
{
    {
        const juce::SpinLock::ScopedLockType sl (boundsLock);
        bounds = newBounds;
    }
    // Raised after the bounds are stored: the other way round, draw() could clear the flag, read
    // the old bounds and never upload the new ones.
    boundsChanged = true;
}

int OpenGLImageBase::imageWidth() const { return image != nullptr && image->isValid() ? image->getWidth() : 0; }
int OpenGLImageBase::imageHeight() const { return image != nullptr && image->isValid() ? image->getHeight() : 0; }

void OpenGLImage::initialise (juce::OpenGLContext& c, bool useGlsl330)
{
    context = &c;

    auto built = useGlsl330 ? buildProgram (c, imageVertex330, imageFragment330, "vertex")
                            : buildProgram (c, imageVertexLegacy, imageFragmentLegacy, "vertex");
    if (built == nullptr)
        return;

    program = std::move (built);

    if (vertexBuffer == 0)
        glGenBuffers (1, &vertexBuffer);

    if (texture == 0)
        glGenTextures (1, &texture);

    glBindTexture (GL_TEXTURE_2D, texture);
    setClampedLinearSampling (GL_TEXTURE_2D);

    if (imageWidth() > 0 && imageHeight() > 0)
        reloadTexture();
}

void OpenGLImage::fitToWidth (float x, float y, float w)
{
    // Without pixels there is no aspect ratio: the quad then has no height until the image is
    // painted and fitted again.
    const auto iw = imageWidth();
    setBounds ({ x, y, w, iw > 0 ? w * (float) imageHeight() / (float) iw : 0.0f });
}

void OpenGLImage::fitToHeight (float x, float y, float h)
{
    const auto ih = imageHeight();
    // A 200 x 100 image fitted to h = 50 gets the width 50 * 200 / 100 = 100.
    setBounds ({ x, y, ih > 0 ? h * (float) imageWidth() / (float) ih : 0.0f, h });
}

void OpenGLImage::reloadTexture()
{
    if (program == nullptr || imageWidth() <= 0 || imageHeight() <= 0)
        return;

    // Cleared before the pixels are read, so a mark raised during the upload survives for the next
    // draw. The early return above leaves the flag as it was, so a marked image is tried again
    // once it has pixels.
    needsReload = false;
    program->use();
    glBindTexture (GL_TEXTURE_2D, texture);

    const juce::Image::BitmapData pixels (*image, juce::Image::BitmapData::readOnly);

    // JUCE's ARGB rows may be padded; the texture wants them packed.
    glPixelStorei (GL_UNPACK_ROW_LENGTH, pixels.lineStride / pixels.pixelStride);
    // Four bytes per pixel are read in blue, green, red, alpha order, so the image must hold ARGB
    // pixels laid out that way.
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA8, image->getWidth(), image->getHeight(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                  pixels.data);
    // Unpack state belongs to the context; left set, this row length would skew later uploads of
    // other textures.
    glPixelStorei (GL_UNPACK_ROW_LENGTH, 0);
}

bool OpenGLImage::prepareForDrawing (juce::Colour tint)
{
    if (program == nullptr)
        return false;

    program->use();

    if (needsReload.load())
        reloadTexture();

    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    program->setUniform ("u_color", tint.getFloatRed(), tint.getFloatGreen(), tint.getFloatBlue(),
                         tint.getFloatAlpha());
    const auto projection = makeOrthographic (getWidth(), getHeight());
    program->setUniformMat4 ("u_projection", projection.data(), 1, GL_FALSE);

    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glEnableVertexAttribArray (0);
    // The 16 bytes are the four floats of a vertex; the null offset refers to the buffer bound
    // just above, which uploadQuad() also fills.
    glVertexAttribPointer (0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    return true;
}

void OpenGLImage::uploadQuad (const std::array<juce::Point<float>, 4>& c)
{
    // Corners: top-left, top-right, bottom-left, bottom-right; v = 0 is the image's first row.
    const float vertices[] = { c[2].x, c[2].y, 0, 1, c[0].x, c[0].y, 0, 0, c[1].x, c[1].y, 1, 0,
                               c[2].x, c[2].y, 0, 1, c[1].x, c[1].y, 1, 0, c[3].x, c[3].y, 1, 1 };
    glBufferData (GL_ARRAY_BUFFER, sizeof (vertices), vertices, GL_DYNAMIC_DRAW);
    ++vertexUploads;
}

void OpenGLImage::draw (juce::Colour tint, juce::uint32 textureTarget)
{
    if (!prepareForDrawing (tint))
        return;

    // The flag is lowered before the bounds are read, so a setBounds() landing in between raises
    // it again and costs at most one more upload.
    if (boundsChanged.exchange (false))
    {
        const auto b = getBounds();
        uploadQuad ({ b.getTopLeft(), b.getTopRight(), b.getBottomLeft(), b.getBottomRight() });
    }

    drawTexture (textureTarget);
}

void OpenGLImage::drawTransformed (juce::Colour tint, const juce::AffineTransform& t, juce::uint32 textureTarget)
{
    if (!prepareForDrawing (tint))
        return;

    const auto b = getBounds();
    // The transform can change without raising a flag, so the quad is uploaded on each call.
    // Moving the corners one by one keeps rotation and shear, which a rectangle could not hold.
    uploadQuad ({ b.getTopLeft().transformedBy (t), b.getTopRight().transformedBy (t),
                  b.getBottomLeft().transformedBy (t), b.getBottomRight().transformedBy (t) });
    drawTexture (textureTarget);
}

// Relies on the program, buffer and attribute left in place by prepareForDrawing() and on a quad
// already uploaded.
void OpenGLImage::drawTexture (juce::uint32 textureTarget)
{
    if (program == nullptr)
        return;

    glBindTexture ((GLenum) textureTarget, texture);
    glDrawArrays (GL_TRIANGLES, 0, 6);
}
} // namespace BV
