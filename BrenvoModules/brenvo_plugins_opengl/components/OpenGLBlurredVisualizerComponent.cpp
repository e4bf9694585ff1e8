/*
 * Renders content into an offscreen buffer that persists between frames, which gives the trail,
 * and adds a blurred copy of it to the screen, which gives the glow. The nested Effect owns the
 * shader programs, vertex buffers and two frame buffers, while the component decides per frame
 * whether to use them and calls the subclass hooks in between. The passes rely on the render
 * target, viewport and blend mode that renderOpenGL sets up, so their order matters. Atomic flags
 * carry requests to remake the buffers or to force the effect into the next frame.
 */
#include "brenvo_plugins_opengl/components/OpenGLBlurredVisualizerComponent.h"

namespace BV
{
using namespace juce::gl;

namespace
{
// Locations 0 and 1 are the attribute indices that blurPass feeds.
const char* const blurVertex330 = R"(#version 330 core
layout (location = 0) in vec3 position;
layout (location = 1) in vec2 iTexCoords;
out vec2 texCoords;
void main()
{
    gl_Position = vec4 (position, 1.0);
    texCoords = iTexCoords;
}
)";

// No locations are declared here, so the attribute names must stay the same as those passed to
// buildProgram.
const char* const blurVertexLegacy = R"(
attribute vec3 position;
attribute vec2 iTexCoords;
varying vec2 texCoords;
void main()
{
    gl_Position = vec4 (position, 1.0);
    texCoords = iTexCoords;
}
)";

// An incremental Gaussian (sigma = pi) along the diagonal, less a filter that darkens the source.
#define BV_BLUR_BODY(sample)                                                                                           \
    "    const float pi = 3.14159265;\n"                                                                               \
    "    vec2 offset = vec2 (u_blurRadius, u_blurRadius);\n"                                                           \
    "    vec4 darkening = vec4 (u_opacity, u_opacity, u_opacity, 2.0 * u_opacity);\n"                                  \
    "    int n = u_blurKernelSize / 2;\n"                                                                              \
    "    vec3 g = vec3 (1.0 / (sqrt (2.0 * pi) * pi), exp (-0.5 / (pi * pi)), 0.0);\n"                                 \
    "    g.z = g.y * g.y;\n"                                                                                           \
    "    vec4 sum = (" sample " (u_texture, texCoords) - darkening) * g.x;\n"                                          \
    "    float weight = g.x;\n"                                                                                        \
    "    g.xy *= g.yz;\n"                                                                                              \
    "    for (int i = 1; i <= n; ++i)\n"                                                                               \
    "    {\n"                                                                                                          \
    "        sum += (" sample " (u_texture, texCoords - float (i) * offset) - darkening) * g.x\n"                      \
    "             + (" sample " (u_texture, texCoords + float (i) * offset) - darkening) * g.x;\n"                     \
    "        weight += 2.0 * g.x;\n"                                                                                   \
    "        g.xy *= g.yz;\n"                                                                                          \
    "    }\n"

// In the blur body g.x is the current weight, g.y the ratio to the next one and g.z the factor by
// which that ratio shrinks, so no exp is needed per sample: the centre weighs about 0.127 and its
// neighbours 0.127 * 0.951, or about 0.121. A kernel size of 5 gives n = 2 and five samples; a
// size of 1 reads the centre alone. Dividing by the summed weight keeps brightness independent of
// the kernel size, so an even 0.5 with u_opacity 0.1 becomes 0.4.
const char* const blurFragment330 = "#version 330 core\n"
                                    "in vec2 texCoords;\n"
                                    "uniform sampler2D u_texture;\n"
                                    "uniform float u_blurRadius;\n"
                                    "uniform int u_blurKernelSize;\n"
                                    "uniform float u_opacity;\n"
                                    "out vec4 color;\n"
                                    "void main()\n"
                                    "{\n" BV_BLUR_BODY ("texture") "    color = sum / weight;\n"
                                                                   "}\n";

const char* const blurFragmentLegacy = "varying vec2 texCoords;\n"
                                       "uniform sampler2D u_texture;\n"
                                       "uniform float u_blurRadius;\n"
                                       "uniform int u_blurKernelSize;\n"
                                       "uniform float u_opacity;\n"
                                       "void main()\n"
                                       "{\n" BV_BLUR_BODY ("texture2D") "    gl_FragColor = sum / weight;\n"
                                                                        "}\n";
#undef BV_BLUR_BODY

const char* const darkenVertex330 = R"(#version 330 core
layout (location = 0) in vec2 position;
void main()
{
    gl_Position = vec4 (position, 0.5, 1.0);
}
)";

const char* const darkenVertexLegacy = R"(
attribute vec2 position;
void main()
{
    gl_Position = vec4 (position, 0.5, 1.0);
}
)";

// Drawn with alpha blending, this black scales what is already in the target by 1 - u_opacity.
const char* const darkenFragment330 = R"(#version 330 core
uniform float u_opacity;
out vec4 color;
void main()
{
    color = vec4 (0.0, 0.0, 0.0, u_opacity);
}
)";

const char* const darkenFragmentLegacy = R"(
uniform float u_opacity;
void main()
{
    gl_FragColor = vec4 (0.0, 0.0, 0.0, u_opacity);
}
)";

// Two triangles covering all of clip space, three floats per vertex.
const float darkenQuad[] = { 1, -1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0, -1, -1, 0, 1, 1, 0 };
// The same area with five floats per vertex, x, y, z, u and v, where u = (x + 1) / 2 and v = (y +
// 1) / 2. blurPass's stride of 20 bytes and offset of 12 follow from this layout.
const float texturedQuad[] = { 1,  -1, 0, 1, 0, -1, -1, 0, 0, 0, 1, 1, 0, 1, 1,
                               -1, 1,  0, 0, 1, -1, -1, 0, 0, 0, 1, 1, 0, 1, 1 };
} // namespace

/** The effect's GL side: both programs, both quads and the frame buffers. Being an OpenGL object,
    it is released on the render thread like every other. */
class OpenGLBlurredVisualizerComponent::Effect : public OpenGLObject
{
public:
    void initialise (juce::OpenGLContext& c, bool useGlsl330) override
    {
        context = &c;

        // The zero checks keep a repeated initialise from generating a second buffer and losing
        // the first one's name.
        if (vertexBuffer == 0)
        {
            glGenBuffers (1, &vertexBuffer);
            glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
            glBufferData (GL_ARRAY_BUFFER, sizeof (darkenQuad), darkenQuad, GL_STATIC_DRAW);
        }

        if (texturedBuffer == 0)
        {
            glGenBuffers (1, &texturedBuffer);
            glBindBuffer (GL_ARRAY_BUFFER, texturedBuffer);
            glBufferData (GL_ARRAY_BUFFER, sizeof (texturedQuad), texturedQuad, GL_STATIC_DRAW);
        }

        glBindBuffer (GL_ARRAY_BUFFER, 0);

        // A program is replaced only when the new one was built, so a failed build leaves the
        // earlier one, if there is one, in use.
        if (auto built = buildProgram (c, useGlsl330 ? blurVertex330 : blurVertexLegacy,
                                       useGlsl330 ? blurFragment330 : blurFragmentLegacy, "position", "iTexCoords"))
            program = std::move (built);

        if (auto built = buildProgram (c, useGlsl330 ? darkenVertex330 : darkenVertexLegacy,
                                       useGlsl330 ? darkenFragment330 : darkenFragmentLegacy, "position"))
            darken = std::move (built);
    }

    void release() override
    {
        OpenGLObject::release();
        darken.reset();
        frameBuffer.release();
        source.release();

        if (texturedBuffer != 0)
        {
            glDeleteBuffers (1, &texturedBuffer);
            // Zero makes the next initialise create the buffer again.
            texturedBuffer = 0;
        }
    }

    // blurPass and darkenPass dereference their programs unchecked, so this must hold before
    // either is called.
    bool isReady() const noexcept { return program != nullptr && darken != nullptr; }

    void remakeFrameBuffers (juce::OpenGLContext& c, int w, int h)
    {
        // Both buffers get the same size, which lets the copy between them run pixel for pixel.
        // They are cleared to opaque black because the next frame reads the old contents before it
        // draws anything.
        for (auto* fb : { &frameBuffer, &source })
        {
            fb->release();
            fb->initialise (c, w, h);
            fb->clear (juce::Colour (0xff000000));
        }
    }

    /** A copy of the frame buffer, so the first pass reads one texture while it draws into the
        other: a texture that is read while it is drawn into gives undefined results. */
    void copyFrameBufferToSource (juce::OpenGLContext& c)
    {
        const auto w = frameBuffer.getWidth(), h = frameBuffer.getHeight();
        glBindFramebuffer (GL_READ_FRAMEBUFFER, frameBuffer.getFrameBufferID());
        glBindFramebuffer (GL_DRAW_FRAMEBUFFER, source.getFrameBufferID());
        glBlitFramebuffer (0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Goes back to the context's own frame buffer, which need not be number 0.
        glBindFramebuffer (GL_FRAMEBUFFER, c.getFrameBufferID());
    }

    // Draws into whichever target is current, with the caller's viewport and blend mode. textureID
    // must not belong to that target.
    void blurPass (juce::uint32 textureID, float radius, int kernelSize, float opacity)
    {
        program->use();
        program->setUniform ("u_blurRadius", radius);
        program->setUniform ("u_blurKernelSize", (GLint) kernelSize);
        program->setUniform ("u_opacity", opacity);
        // Sampler unit 0 matches GL_TEXTURE0 below.
        program->setUniform ("u_texture", (GLint) 0);
        glActiveTexture (GL_TEXTURE0);
        glBindTexture (GL_TEXTURE_2D, textureID);
        glBindBuffer (GL_ARRAY_BUFFER, texturedBuffer);
        glVertexAttribPointer (0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
        glVertexAttribPointer (1, 2, GL_FLOAT, GL_FALSE, 20, (const void*) (size_t) 12);
        glEnableVertexAttribArray (0);
        glEnableVertexAttribArray (1);
        glDrawArrays (GL_TRIANGLES, 0, 6);
        // Attributes, buffer, texture and program are unbound again so that later drawing in this
        // context does not inherit them.
        glDisableVertexAttribArray (0);
        glDisableVertexAttribArray (1);
        glBindBuffer (GL_ARRAY_BUFFER, 0);
        glBindTexture (GL_TEXTURE_2D, 0);
        glUseProgram (0);
    }

    // Fades the older content in the current target; the caller's viewport decides the area. With
    // trailOpacity 0.9 the black quad has alpha 0.1, so this pass alone leaves 90% of the old
    // colour after one frame and about 35% after ten.
    void darkenPass (float trailOpacity)
    {
        darken->use();
        darken->setUniform ("u_opacity", 1.0f - trailOpacity);
        glEnable (GL_BLEND);
        glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
        // Three floats are fed per vertex though the shader takes a vec2; z is dropped and the
        // shader sets its own depth.
        glVertexAttribPointer (0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray (0);
        glDrawArrays (GL_TRIANGLES, 0, 6);
        glDisableVertexAttribArray (0);
        glBindBuffer (GL_ARRAY_BUFFER, 0);
        glUseProgram (0);
    }

    std::unique_ptr<juce::OpenGLShaderProgram> darken;
    juce::uint32 texturedBuffer = 0;
    juce::OpenGLFrameBuffer frameBuffer, source;
};

OpenGLBlurredVisualizerComponent::OpenGLBlurredVisualizerComponent (std::weak_ptr<VisualizersDSP> dsp,
                                                                    OpenGLVisualizersRenderer& r)
    : OpenGLVisualizerComponent (std::move (dsp), r), effect (std::make_unique<Effect>())
{
}

OpenGLBlurredVisualizerComponent::~OpenGLBlurredVisualizerComponent() { leaveRenderer(); }

void OpenGLBlurredVisualizerComponent::handOverOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>>& objects)
{
    // effect is null from here on, which is why the OpenGL callbacks test it.
    objects.push_back (std::move (effect));
}

void OpenGLBlurredVisualizerComponent::consumeForceEffect() noexcept
{
    // The flag works once. If it was set, the buffers and the trail in them are kept; if not, they
    // are marked to be remade. It has to be read before it is cleared.
    frameBufferDirty = !forceEffect.load();
    forceEffect = false;
}

void OpenGLBlurredVisualizerComponent::initialiseOpenGL (juce::OpenGLContext& context)
{
    initialiseContent (context);

    if (effect != nullptr)
        effect->initialise (context, useGlsl330());
}

void OpenGLBlurredVisualizerComponent::releaseOpenGL()
{
    releaseContent();

    if (effect != nullptr)
        effect->release();

    // The frame buffers have just been released, so they must be remade before the next pass uses
    // them.
    frameBufferDirty = true;
    hooksPending = true;
}

void OpenGLBlurredVisualizerComponent::renderOpenGL (juce::OpenGLContext& context)
{
    const auto w = getPublishedWidth(), h = getPublishedHeight();
    if (w <= 0.0f || h <= 0.0f || effect == nullptr)
        return;

    // Without both programs the content is still drawn, only plainly.
    if ((!isResizingOrMoving() || forceEffect.load()) && effect->isReady())
    {
        const auto scale = context.getRenderingScale();
        // The buffers are sized in physical pixels, so a new scale needs new ones: a width of 300
        // takes 450 pixels at 1.5 and 600 at 2.
        if (scale != lastScale)
        {
            frameBufferDirty = true;
            lastScale = scale;
        }

        const auto fw = juce::roundToInt (w * scale), fh = juce::roundToInt (h * scale);
        glViewport (0, 0, (GLsizei) (w * scale), (GLsizei) (h * scale));

        // Reading and clearing in one step means that a request arriving from another thread
        // afterwards stays set for the next frame.
        if (frameBufferDirty.exchange (false))
            effect->remakeFrameBuffers (context, fw, fh);

        if (!hooksPending.load())
            updateBeforeFrame();

        // Copied after updateBeforeFrame, so changes that hook makes to passes count in this
        // frame.
        const auto p = passes;
        glEnable (GL_BLEND);
        glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Has to come before makeCurrentRenderingTarget, because the copy ends by binding the
        // context's frame buffer.
        effect->copyFrameBufferToSource (context);
        effect->frameBuffer.makeCurrentRenderingTarget();
        effect->blurPass (effect->source.getTextureID(), p.firstRadius, p.firstKernelSize, p.firstOpacity);
        effect->darkenPass (p.trailOpacity);
        // Drawn after the darkening, so new content enters at full strength and starts to fade in
        // the next frame.
        drawContentIntoFrameBuffer (context);
        effect->frameBuffer.releaseAsRenderingTarget();

        // The viewport still has the offscreen buffer's origin and size, so it is set again before
        // drawing to the screen.
        setViewport (context);
        glEnable (GL_BLEND);
        // Colours are added here, so black parts of the buffer leave the cached background as it
        // is.
        glBlendFunc (GL_ONE, GL_ONE);
        effect->blurPass (effect->frameBuffer.getTextureID(), p.secondRadius, p.secondKernelSize, p.secondOpacity);
    }
    else
    {
        glEnable (GL_BLEND);
        glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawContentWithoutEffect (context);
    }

    // Set again for both branches, since the glow pass used additive blending and a subclass may
    // have changed the state.
    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawOnTop (context);
    glDisable (GL_BLEND);
}
} // namespace BV
