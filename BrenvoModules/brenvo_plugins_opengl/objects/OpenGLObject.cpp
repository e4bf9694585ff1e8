/*
 * Supplies what the drawing objects share: building a program, a projection, texture sampling and
 * the freeing of program and vertex buffer. The base initialise() only stores the context, so a
 * subclass has to build its program itself.
 */
#include "brenvo_plugins_opengl/objects/OpenGLObject.h"

namespace BV
{
using namespace juce::gl;

OpenGLObject::~OpenGLObject() = default;

void OpenGLObject::initialise (juce::OpenGLContext& c, bool) { context = &c; }

void OpenGLObject::release()
{
    program.reset();

    // Zero means no buffer, so a second release() does nothing and a subclass's initialise() can
    // tell that it must create one.
    if (vertexBuffer != 0)
    {
        glDeleteBuffers (1, &vertexBuffer);
        vertexBuffer = 0;
    }
}

void OpenGLObject::setSize (float w, float h)
{
    width = w;
    height = h;
}

std::array<float, 16> OpenGLObject::makeOrthographic (float w, float h) noexcept
{
    // For 800 x 600 the point (0, 0) goes to (-1, 1) and (800, 600) to (1, -1). An empty size
    // gives a zero scale instead of a division by zero.
    const auto sx = w > 0.0f ? 2.0f / w : 0.0f;
    const auto sy = h > 0.0f ? -2.0f / h : 0.0f;
    return { sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1 };
}

void OpenGLObject::setClampedLinearSampling (juce::uint32 textureTarget)
{
    const auto target = (GLenum) textureTarget;
    glTexParameteri (target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri (target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The default minifying filter expects mipmaps, without which the texture would be incomplete.
    glTexParameteri (target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

std::unique_ptr<juce::OpenGLShaderProgram> OpenGLObject::buildProgram (juce::OpenGLContext& c, const char* vertexSource,
                                                                       const char* fragmentSource,
                                                                       const char* attributeName,
                                                                       const char* secondAttributeName)
{
    auto built = std::make_unique<juce::OpenGLShaderProgram> (c);

    if (!built->addVertexShader (vertexSource) || !built->addFragmentShader (fragmentSource))
        return nullptr;

    // The legacy dialect cannot place its attribute itself; the 3.30 one already says location 0.
    glBindAttribLocation (built->getProgramID(), 0, attributeName);

    if (secondAttributeName != nullptr)
        glBindAttribLocation (built->getProgramID(), 1, secondAttributeName);

    // Attribute locations take effect at link time, so the bindings above have to come first.
    if (!built->link())
        return nullptr;

    return built;
}
} // namespace BV
