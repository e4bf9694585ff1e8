#pragma once

#include "brenvo_plugins_opengl/objects/OpenGLObject.h"

namespace BV
{
/** An OpenGL object that shows a software-painted image (owned elsewhere) as a quad.

    The fit and bounds operations may run on the message thread while the render thread draws: the
    bounds are written before boundsChanged is raised, and the render thread picks them up with
    the flag under a small lock, so a frame never sees half of a change. */
class OpenGLImageBase : public OpenGLObject
{
public:
    explicit OpenGLImageBase (juce::Image* imageToShow) : image (imageToShow) {}

    void release() override;
    void setSize (float width, float height) override;

    /** The same pointer again does nothing; another one marks the texture for reloading. */
    virtual void setImage (juce::Image* newImage);
    virtual void fitToWidth (float x, float y, float width) = 0;
    virtual void fitToHeight (float x, float y, float height) = 0;
    virtual void reloadTexture() = 0;

    juce::Rectangle<float> getBounds() const;
    void setBounds (juce::Rectangle<float> newBounds);
    void markImageChanged() noexcept { needsReload = true; }
    bool needsTextureReload() const noexcept { return needsReload.load(); }
    bool areBoundsChanged() const noexcept { return boundsChanged.load(); }

protected:
    int imageWidth() const;
    int imageHeight() const;

    std::atomic<bool> boundsChanged{ true };
    juce::Image* image = nullptr;
    juce::uint32 texture = 0;
    std::atomic<bool> needsReload{ false };

    mutable juce::SpinLock boundsLock;
    juce::Rectangle<float> bounds;
};

/** Draws the image's texture tinted by a colour, over its bounds in logical coordinates. */
class OpenGLImage : public OpenGLImageBase
{
public:
    using OpenGLImageBase::OpenGLImageBase;

    void initialise (juce::OpenGLContext& context, bool useGlsl330) override;
    void fitToWidth (float x, float y, float width) override;
    void fitToHeight (float x, float y, float height) override;
    void reloadTexture() override;

    void draw (juce::Colour tint, juce::uint32 textureTarget = juce::gl::GL_TEXTURE_2D);
    void drawTransformed (juce::Colour tint, const juce::AffineTransform& transform,
                          juce::uint32 textureTarget = juce::gl::GL_TEXTURE_2D);
    void drawTexture (juce::uint32 textureTarget = juce::gl::GL_TEXTURE_2D);

    /** How many times the quad's vertices were uploaded; for tests. */
    int getVertexUploadCount() const noexcept { return vertexUploads; }

protected:
    /** The vertex stage of every image: a quad of (x, y, u, v) vertices through "u_projection". */
    static const char* getVertexShaderSource (bool useGlsl330) noexcept;

    /** Uses the program, reloads a changed texture, sets the tint and the projection and points
        attribute 0 at the quad; false without a program. */
    bool prepareForDrawing (juce::Colour tint);

private:
    void uploadQuad (const std::array<juce::Point<float>, 4>& corners);

    int vertexUploads = 0;
};
} // namespace BV
