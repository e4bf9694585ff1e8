#pragma once

#include "brenvo_plugins_opengl/objects/OpenGLObject.h"

#include <vector>

namespace BV
{
/** An OpenGL object that turns one shape into vertex data, keeps it in its buffer and uploads it
    again only when the shape or the drawing area changed.

    Shape coordinates are in the drawing area given to setSize, from its bottom-left corner with y
    growing upwards. initialise, draw and release run on the render thread; setSize may come from
    any thread. */
template <typename ShapeType>
class OpenGLShapesRendererBase : public OpenGLObject
{
public:
    void initialise (juce::OpenGLContext& context, bool useGlsl330) override;
    void release() override;
    void setSize (float width, float height) override;

    virtual void setColour (juce::Colour newColour) { colour = newColour; }
    juce::Colour getColour() const noexcept { return colour; }

    /** Uploads when needed, then draws with the matrix as the world transform. */
    void draw (const ShapeType& shape, const std::array<float, 16>& matrix = identity);

    /** How many times vertex data was uploaded; for tests. */
    int getUploadCount() const noexcept { return uploads; }
    int getVertexFloatCount() const noexcept { return vertexFloatCount; }

protected:
    virtual void rebuildVertices (const ShapeType& shape);
    virtual int getFloatsPerShape (const ShapeType& shape) const = 0;
    virtual void drawVertices (const std::array<float, 16>& matrix);
    virtual const char* getVertexShaderSource (bool useGlsl330) const;
    virtual const char* getFragmentShaderSource (bool useGlsl330) const;

    void pointAttributeAtVertices();

    ShapeType lastShape{};
    std::vector<float> vertices;
    int vertexFloatCount = 0;
    std::atomic<bool> dirty{ false };
    juce::Colour colour{ 0xff000000 };

private:
    int uploads = 0;
};

/** An axis-aligned rectangle, in one colour or with a vertical gradient that runs from the colour
    at the bottom of the drawing area to the end colour at its top. */
template <typename ValueType>
class OpenGLRectangleRenderer : public OpenGLShapesRendererBase<juce::Rectangle<ValueType>>
{
public:
    using Shape = juce::Rectangle<ValueType>;

    /** Also switches the gradient off. */
    void setColour (juce::Colour newColour) override;

    /** Call after setColour. */
    void setGradient (juce::Colour endColour);

    bool isUsingGradient() const noexcept { return useGradient; }

protected:
    void rebuildVertices (const Shape& shape) override;
    int getFloatsPerShape (const Shape&) const override { return 8; }
    void drawVertices (const std::array<float, 16>& matrix) override;
    const char* getFragmentShaderSource (bool useGlsl330) const override;

private:
    bool useGradient = false;
    juce::Colour gradientEndColour{ 0x00000000 };
};

extern template class OpenGLShapesRendererBase<juce::Rectangle<int>>;
extern template class OpenGLShapesRendererBase<juce::Rectangle<float>>;
extern template class OpenGLRectangleRenderer<int>;
extern template class OpenGLRectangleRenderer<float>;
} // namespace BV
