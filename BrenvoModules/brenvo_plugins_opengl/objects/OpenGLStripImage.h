#pragma once

#include "brenvo_plugins_opengl/objects/OpenGLImage.h"

namespace BV
{
/** One frame of a film strip: an image of equally sized frames stacked vertically or side by
    side. The fit operations use the frame's aspect ratio. GLSL 3.30 only: with the legacy dialect
    initialise builds nothing and the image draws nothing.

    This one keeps the image's raw pixels in a texture buffer and picks the frame's texels in the
    fragment stage. */
class OpenGLStripImage : public OpenGLImage
{
public:
    OpenGLStripImage (juce::Image* strip, int frameCount, bool isVertical);

    void initialise (juce::OpenGLContext& context, bool useGlsl330) override;
    void release() override;
    void setImage (juce::Image* newImage) override;
    void fitToWidth (float x, float y, float width) override;
    void fitToHeight (float x, float y, float height) override;
    void reloadTexture() override;

    virtual void updateFrameSize (const juce::Image* strip);

    /** Render thread. */
    virtual void drawFrame (int frame, juce::Colour tint = juce::Colours::white);

    int getFrameCount() const noexcept { return frameCount; }
    float getFrameWidth() const noexcept { return frameWidth; }
    float getFrameHeight() const noexcept { return frameHeight; }

protected:
    int frameCount = 1;
    float frameWidth = 0.0f, frameHeight = 0.0f;

private:
    bool isVertical = true;
    juce::uint32 textureBuffer = 0;
};

/** One frame of a vertical film strip kept as the layers of a two-dimensional array texture. */
class OpenGLStripArrayImage : public OpenGLStripImage
{
public:
    OpenGLStripArrayImage (juce::Image* strip, int frameCount);

    void initialise (juce::OpenGLContext& context, bool useGlsl330) override;
    void release() override;
    void reloadTexture() override;
    void drawFrame (int frame, juce::Colour tint = juce::Colours::white) override;
};
} // namespace BV
