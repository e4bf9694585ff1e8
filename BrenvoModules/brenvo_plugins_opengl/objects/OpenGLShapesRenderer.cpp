/*
 * Draws simple shapes from a cached vertex buffer: lines by default, or a filled rectangle in a
 * plain colour or a gradient. draw() compares the shape with the last one, rebuilds and uploads
 * the vertices only when it differs or the dirty flag is up, then hands over to drawVertices().
 * Colours and the matrix are uniforms, so changing them needs no upload. Rectangle vertices are
 * normalised by the object's size, so setSize() raises the flag; release() does too, because the
 * next buffer starts empty.
 */
#include "brenvo_plugins_opengl/objects/OpenGLShapesRenderer.h"

#include "brenvo_plugins_opengl/objects/OpenGLDashedLineRenderer.h"

namespace BV
{
using namespace juce::gl;

namespace
{
// The untransformed position is passed on as texCoords, which the rectangle's gradient reads; the
// matrix therefore moves the shape but not its gradient values.
const char* const shapeVertex330 = R"(#version 330 core
layout (location = 0) in vec2 position;
uniform mat4 u_world;
out vec2 texCoords;
void main()
{
    gl_Position = u_world * vec4 (position, 0.0, 1.0);
    texCoords = position;
}
)";

const char* const shapeVertexLegacy = R"(
attribute  vec2 a_position;
uniform mat4 u_world;
varying vec2 texCoords;
void main()
{
    gl_Position = u_world * vec4 (a_position, 0.0, 1.0);
    texCoords = a_position;
}
)";

const char* const shapeFragment330 = R"(#version 330 core
in vec2 texCoords;
uniform vec4 u_color;
out vec4 color;
void main()
{
    color = u_color;
}
)";

const char* const shapeFragmentLegacy = R"(
varying vec2 texCoords;
uniform vec4 u_color;
void main()
{
    gl_FragColor = u_color;
}
)";

// The blend runs over y from -1 to 1, which is the height of the whole area and not of the
// rectangle. A rectangle over the first quarter of the height has y from -1 to -0.5, so its mix
// goes from 0 to only about 0.16 of the end colour.
const char* const rectangleFragment330 = R"(#version 330 core
in vec2 texCoords;
uniform bool u_useGradient;
uniform vec4 u_color;
uniform vec4 u_gradientEndColor;
out vec4 color;
void main()
{
    color = u_useGradient ? mix (u_color, u_gradientEndColor, smoothstep (-1.0, 1.0, texCoords.y)) : u_color;
}
)";

const char* const rectangleFragmentLegacy = R"(
varying vec2 texCoords;
uniform bool u_useGradient;
uniform vec4 u_color;
uniform vec4 u_gradientEndColor;
void main()
{
    gl_FragColor = u_useGradient ? mix (u_color, u_gradientEndColor, smoothstep (-1.0, 1.0, texCoords.y)) : u_color;
}
)";

bool sameShape (const juce::Rectangle<int>& a, const juce::Rectangle<int>& b) noexcept { return a == b; }

// Float rectangles compare exactly, so a NaN component always rebuilds.
bool sameShape (const juce::Rectangle<float>& a, const juce::Rectangle<float>& b) noexcept
{
    return a.getX() == b.getX() && a.getY() == b.getY() && a.getWidth() == b.getWidth()
           && a.getHeight() == b.getHeight();
}

// Other shapes compare with their own operator.
template <typename ShapeType>
bool sameShape (const ShapeType& a, const ShapeType& b) noexcept
{
    return a == b;
}

void setColourUniform (juce::OpenGLShaderProgram& program, const char* name, juce::Colour c)
{
    program.setUniform (name, c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha());
}
} // namespace

template <typename ShapeType>
void OpenGLShapesRendererBase<ShapeType>::initialise (juce::OpenGLContext& c, bool useGlsl330)
{
    context = &c;

    // The name must match the attribute in the chosen vertex source, since buildProgram() binds it
    // to location 0, where pointAttributeAtVertices() feeds it.
    auto built = buildProgram (c, getVertexShaderSource (useGlsl330), getFragmentShaderSource (useGlsl330),
                               useGlsl330 ? "position" : "a_position");
    if (built == nullptr)
        return;

    program = std::move (built);

    if (vertexBuffer == 0)
        glGenBuffers (1, &vertexBuffer);
}

template <typename ShapeType>
void OpenGLShapesRendererBase<ShapeType>::release()
{
    OpenGLObject::release();
    dirty = true;
}

template <typename ShapeType>
void OpenGLShapesRendererBase<ShapeType>::setSize (float w, float h)
{
    OpenGLObject::setSize (w, h);
    dirty = true;
}

template <typename ShapeType>
void OpenGLShapesRendererBase<ShapeType>::draw (const ShapeType& shape, const std::array<float, 16>& matrix)
{
    if (program == nullptr || vertexBuffer == 0)
        return;

    // Bound even when nothing is uploaded, because the attribute pointer set while drawing takes
    // the buffer bound at that moment.
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);

    if (dirty.load() || !sameShape (shape, lastShape))
    {
        lastShape = shape;
        rebuildVertices (shape);
        glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) ((size_t) vertexFloatCount * sizeof (float)), vertices.data(),
                      GL_STATIC_DRAW);
        ++uploads;
    }

    drawVertices (matrix);
}

template <typename ShapeType>
void OpenGLShapesRendererBase<ShapeType>::rebuildVertices (const ShapeType& shape)
{
    vertices.assign ((size_t) getFloatsPerShape (shape), 0.0f);
    // No vertices count yet: a subclass writes its own and sets the number after calling this.
    vertexFloatCount = 0;
    // Lowered before a subclass reads the size, so a setSize() during the rebuild raises it again
    // for the next draw.
    dirty = false;
}

template <typename ShapeType>
void OpenGLShapesRendererBase<ShapeType>::pointAttributeAtVertices()
{
    glVertexAttribPointer (0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray (0);
}

template <typename ShapeType>
void OpenGLShapesRendererBase<ShapeType>::drawVertices (const std::array<float, 16>& matrix)
{
    program->use();
    pointAttributeAtVertices();
    program->setUniformMat4 ("u_world", matrix.data(), 1, GL_FALSE);
    setColourUniform (*program, "u_color", colour);
    glDrawArrays (GL_LINES, 0, vertexFloatCount / 2);
}

template <typename ShapeType>
const char* OpenGLShapesRendererBase<ShapeType>::getVertexShaderSource (bool useGlsl330) const
{
    return useGlsl330 ? shapeVertex330 : shapeVertexLegacy;
}

template <typename ShapeType>
const char* OpenGLShapesRendererBase<ShapeType>::getFragmentShaderSource (bool useGlsl330) const
{
    return useGlsl330 ? shapeFragment330 : shapeFragmentLegacy;
}

template <typename ValueType>
void OpenGLRectangleRenderer<ValueType>::setColour (juce::Colour newColour)
{
    this->colour = newColour;
    // A plain colour ends the gradient, so setColour() goes before setGradient(), which keeps this
    // colour as its start.
    useGradient = false;
}

template <typename ValueType>
void OpenGLRectangleRenderer<ValueType>::setGradient (juce::Colour endColour)
{
    gradientEndColour = endColour;
    useGradient = true;
}

template <typename ValueType>
void OpenGLRectangleRenderer<ValueType>::rebuildVertices (const Shape& shape)
{
    OpenGLShapesRendererBase<Shape>::rebuildVertices (shape);

    const auto w = this->getWidth();
    const auto h = this->getHeight();
    const auto r = shape.toFloat();
    // With w = 200, x = 50 gives 50 / 200 * 2 - 1 = -0.5. In the same way y = 0 gives -1, so a
    // top-down layout needs its flip in the matrix. A zero size puts the corners at -1, which
    // leaves no area to fill.
    const auto toX = [w] (float x) { return w > 0.0f ? x / w * 2.0f - 1.0f : -1.0f; };
    const auto toY = [h] (float y) { return h > 0.0f ? y / h * 2.0f - 1.0f : -1.0f; };

    const float corners[] = { toX (r.getX()), toY (r.getY()),      toX (r.getRight()), toY (r.getY()),
                              toX (r.getX()), toY (r.getBottom()), toX (r.getRight()), toY (r.getBottom()) };
    // getFloatsPerShape() must give at least 8 for a rectangle, as this copy does not check the
    // room in vertices.
    std::copy (std::begin (corners), std::end (corners), this->vertices.begin());
    this->vertexFloatCount = 8;
}

template <typename ValueType>
void OpenGLRectangleRenderer<ValueType>::drawVertices (const std::array<float, 16>& matrix)
{
    auto& p = *this->program;
    p.use();
    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    this->pointAttributeAtVertices();
    p.setUniformMat4 ("u_world", matrix.data(), 1, GL_FALSE);
    p.setUniform ("u_useGradient", (GLint) (useGradient ? 1 : 0));
    setColourUniform (p, "u_color", this->colour);

    if (useGradient)
        setColourUniform (p, "u_gradientEndColor", gradientEndColour);

    glDrawArrays (GL_TRIANGLE_STRIP, 0, this->vertexFloatCount / 2);
    // Objects drawn after this one have to enable blending themselves.
    glDisable (GL_BLEND);
}

template <typename ValueType>
const char* OpenGLRectangleRenderer<ValueType>::getFragmentShaderSource (bool useGlsl330) const
{
    return useGlsl330 ? rectangleFragment330 : rectangleFragmentLegacy;
}

// The template bodies are defined in this source file and not in a header, so a shape type used
// elsewhere has to be instantiated here or linking fails.
template class OpenGLShapesRendererBase<juce::Rectangle<int>>;
template class OpenGLShapesRendererBase<juce::Rectangle<float>>;
template class OpenGLRectangleRenderer<int>;
template class OpenGLRectangleRenderer<float>;
template class OpenGLShapesRendererBase<DashedSpan>;
template class OpenGLShapesRendererBase<juce::Line<float>>;
} // namespace BV
