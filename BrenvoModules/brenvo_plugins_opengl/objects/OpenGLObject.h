#pragma once

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <atomic>
#include <memory>

namespace BV
{
/** The base of every OpenGL drawing object: one shader program and one vertex buffer.

    initialise, the drawing and release run on the OpenGL render thread with the context current;
    setSize may come from any thread. GL names are created only by initialise and freed only by
    release; the destructor issues no GL call of its own. Every object carries its shaders in two
    dialects: GLSL 3.30 core and the legacy dialect without a version line. */
class OpenGLObject
{
public:
    OpenGLObject() = default;
    virtual ~OpenGLObject();

    OpenGLObject (const OpenGLObject&) = delete;
    OpenGLObject& operator= (const OpenGLObject&) = delete;

    virtual void initialise (juce::OpenGLContext& context, bool useGlsl330);
    virtual void release();
    virtual void setSize (float width, float height);

    float getWidth() const noexcept { return width.load(); }
    float getHeight() const noexcept { return height.load(); }

    /** Whether the last initialise built a program; an object without one draws nothing. */
    bool isInitialised() const noexcept { return program != nullptr; }

    /** Column-major orthographic projection over a W x H area with y growing downwards. */
    static std::array<float, 16> makeOrthographic (float w, float h) noexcept;

    static constexpr std::array<float, 16> identity{ 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

protected:
    /** Compiles and links the two sources on the context, with the named vertex attribute at
        location 0 (and a second one, if named, at location 1); null at the first step that
        fails. */
    static std::unique_ptr<juce::OpenGLShaderProgram>
        buildProgram (juce::OpenGLContext& context, const char* vertexSource, const char* fragmentSource,
                      const char* attributeName, const char* secondAttributeName = nullptr);

    /** The sampling every texture here uses: clamped to the edge, linear, no mipmaps; for the
        texture bound to the target. */
    static void setClampedLinearSampling (juce::uint32 textureTarget);

    juce::OpenGLContext* context = nullptr;
    std::atomic<float> width{ 0.0f }, height{ 0.0f };
    std::unique_ptr<juce::OpenGLShaderProgram> program;
    juce::uint32 vertexBuffer = 0;
};
} // namespace BV
