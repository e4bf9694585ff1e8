#pragma once

#include "brenvo_plugins_opengl/objects/OpenGLShapesRenderer.h"

namespace BV
{
/** A horizontal span from x1 to x2 at height y, in the drawing area from its bottom-left corner. */
struct DashedSpan
{
    float x1 = 0.0f, y = 0.0f, x2 = 0.0f;

    bool operator== (const DashedSpan& other) const noexcept
    {
        return x1 == other.x1 && y == other.y && x2 == other.x2;
    }
};

/** Shared by the dashed renderers: the dash pattern and the bounded vertex writer.

    A pattern whose period (dash + gap) is not positive draws a single dash, and no shape writes
    more segments than it reserved, so building always ends. */
template <typename ShapeType>
class OpenGLDashedRendererBase : public OpenGLShapesRendererBase<ShapeType>
{
public:
    /** In pixels. */
    void setDash (float newDashLength, float newGapLength)
    {
        dashLength = newDashLength;
        gapLength = newGapLength;
        this->dirty = true;
    }

    float getDashLength() const noexcept { return dashLength; }
    float getGapLength() const noexcept { return gapLength; }

    /** The number of GL_LINES segments the last build produced. */
    int getSegmentCount() const noexcept { return this->vertexFloatCount / 4; }

protected:
    /** The period of the pattern, or 0 when it cannot advance. */
    float period() const noexcept;

    /** Floats for `dashes` dashes; the count is bounded so a tiny period cannot exhaust memory. */
    static int floatsForDashes (double dashes) noexcept;

    /** Appends one segment in normalised device coordinates; false when the reservation is full. */
    bool addSegment (float x1, float y1, float x2, float y2) noexcept;

    float dashLength = 4.0f, gapLength = 4.0f;
};

/** Dashes along a horizontal span. */
class OpenGLDashedLineRenderer : public OpenGLDashedRendererBase<DashedSpan>
{
protected:
    void rebuildVertices (const DashedSpan& shape) override;
    int getFloatsPerShape (const DashedSpan& shape) const override;

    void addDashes (const DashedSpan& shape) noexcept;
    float toX (float x) const noexcept;
    float toY (float y) const noexcept;
};

/** A dashed span closed at either end by a vertical bracket from `top` to `bottom`, with ticks of
    `tickLength` turned inwards at both of its ends. */
class OpenGLBracketedLineRenderer : public OpenGLDashedLineRenderer
{
public:
    float top = 0.0f, bottom = 0.0f, tickLength = 4.0f;
    bool leftBracket = true, rightBracket = true;

    /** Call after changing the bracket fields, so the next draw rebuilds. */
    void markChanged() noexcept { dirty = true; }

protected:
    void rebuildVertices (const DashedSpan& shape) override;
    int getFloatsPerShape (const DashedSpan& shape) const override;
};

/** Dashes along a ray from the line's start point, at `angle` radians (0 up, clockwise), from
    `innerRadius` out to the line's length. Component coordinates, y downwards. */
class OpenGLDashedRayRenderer : public OpenGLDashedRendererBase<juce::Line<float>>
{
public:
    float innerRadius = 0.0f, angle = 0.0f;

    void markChanged() noexcept { dirty = true; }

protected:
    void rebuildVertices (const juce::Line<float>& shape) override;
    int getFloatsPerShape (const juce::Line<float>& shape) const override;

    void addRay (const juce::Line<float>& shape) noexcept;
    float toX (float x) const noexcept;
    float toY (float y) const noexcept;
};

/** The dashed ray, plus a dashed arc of the inner radius around the start point from `arcStart` to
    `arcEnd` (radians, 0 up, clockwise). */
class OpenGLDashedRayArcRenderer : public OpenGLDashedRayRenderer
{
public:
    float arcStart = 0.0f, arcEnd = 0.0f;

protected:
    void rebuildVertices (const juce::Line<float>& shape) override;
    int getFloatsPerShape (const juce::Line<float>& shape) const override;
};

extern template class OpenGLShapesRendererBase<DashedSpan>;
extern template class OpenGLShapesRendererBase<juce::Line<float>>;
extern template class OpenGLDashedRendererBase<DashedSpan>;
extern template class OpenGLDashedRendererBase<juce::Line<float>>;
} // namespace BV
