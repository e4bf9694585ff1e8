#include "brenvo_plugins_opengl/objects/OpenGLDashedLineRenderer.h"

#include <cmath>

namespace BV
{
namespace
{
// A quarter of a million dashes is far beyond any screen; it only bounds a degenerate pattern.
constexpr double maxDashes = 1 << 18;

int roundedCount (double value) noexcept
{
    return std::isfinite (value) ? (int) std::lround (std::clamp (value, 0.0, maxDashes)) : 0;
}
} // namespace

template <typename ShapeType>
float OpenGLDashedRendererBase<ShapeType>::period() const noexcept
{
    const auto p = dashLength + gapLength;
    return std::isfinite (p) && p > 0.0f ? p : 0.0f;
}

template <typename ShapeType>
int OpenGLDashedRendererBase<ShapeType>::floatsForDashes (double dashes) noexcept
{
    return 4 * roundedCount (dashes);
}

template <typename ShapeType>
bool OpenGLDashedRendererBase<ShapeType>::addSegment (float x1, float y1, float x2, float y2) noexcept
{
    if ((size_t) this->vertexFloatCount + 4 > this->vertices.size())
        return false;

    auto* v = this->vertices.data() + this->vertexFloatCount;
    v[0] = x1;
    v[1] = y1;
    v[2] = x2;
    v[3] = y2;
    this->vertexFloatCount += 4;
    return true;
}

float OpenGLDashedLineRenderer::toX (float x) const noexcept
{
    const auto w = getWidth();
    return w > 0.0f ? x / w * 2.0f - 1.0f : -1.0f;
}

float OpenGLDashedLineRenderer::toY (float y) const noexcept
{
    const auto h = getHeight();
    return h > 0.0f ? y / h * 2.0f - 1.0f : -1.0f;
}

int OpenGLDashedLineRenderer::getFloatsPerShape (const DashedSpan& s) const
{
    const auto p = period();
    return (p > 0.0f ? floatsForDashes ((double) (s.x2 - s.x1) / p) : 0) + 4;
}

void OpenGLDashedLineRenderer::addDashes (const DashedSpan& s) noexcept
{
    const auto p = period();
    const auto y = toY (s.y);

    for (auto x = s.x1; x < s.x2; x += p)
        if (!addSegment (toX (x), y, toX (std::min (s.x2, x + dashLength)), y) || p <= 0.0f)
            break;
}

void OpenGLDashedLineRenderer::rebuildVertices (const DashedSpan& s)
{
    OpenGLShapesRendererBase::rebuildVertices (s);
    addDashes (s);
}

int OpenGLBracketedLineRenderer::getFloatsPerShape (const DashedSpan& s) const
{
    return OpenGLDashedLineRenderer::getFloatsPerShape (s) + (leftBracket ? 12 : 0) + (rightBracket ? 12 : 0);
}

void OpenGLBracketedLineRenderer::rebuildVertices (const DashedSpan& s)
{
    OpenGLShapesRendererBase::rebuildVertices (s);
    addDashes (s);

    const auto x = std::min (s.x1, s.x2), w = std::abs (s.x1 - s.x2);
    const auto y = std::min (top, bottom), h = std::abs (bottom - top);
    const auto t = tickLength;
    const auto segment = [this] (float ax, float ay, float bx, float by)
    { addSegment (toX (ax), toY (ay), toX (bx), toY (by)); };

    if (rightBracket)
    {
        segment (x + w, y, x + w, y + h);
        segment (x + w - t, y, x + w, y);
        segment (x + w - t, y + h, x + w, y + h);
    }

    if (leftBracket)
    {
        segment (x, y, x, y + h);
        segment (x, y, x + t, y);
        segment (x, y + h, x + t, y + h);
    }
}

float OpenGLDashedRayRenderer::toX (float x) const noexcept
{
    const auto w = getWidth();
    return w > 0.0f ? x / w * 2.0f - 1.0f : -1.0f;
}

float OpenGLDashedRayRenderer::toY (float y) const noexcept
{
    const auto h = getHeight();
    return h > 0.0f ? (h - y) / h * 2.0f - 1.0f : -1.0f;
}

int OpenGLDashedRayRenderer::getFloatsPerShape (const juce::Line<float>& line) const
{
    const auto p = period();
    return (p > 0.0f ? floatsForDashes ((double) (line.getLength() - innerRadius) / p) : 0) + 4;
}

void OpenGLDashedRayRenderer::addRay (const juce::Line<float>& line) noexcept
{
    const auto p = period();
    const auto length = line.getLength();
    const auto start = line.getStart();
    const auto dx = std::sin (angle), dy = -std::cos (angle);
    const auto at = [&] (float d) { return juce::Point<float> (start.x + dx * d, start.y + dy * d); };

    for (auto d = innerRadius; d < length; d += p)
    {
        const auto a = at (d), b = at (std::min (length - 2.0f, d + dashLength));
        if (!addSegment (toX (a.x), toY (a.y), toX (b.x), toY (b.y)) || p <= 0.0f)
            break;
    }
}

void OpenGLDashedRayRenderer::rebuildVertices (const juce::Line<float>& line)
{
    OpenGLShapesRendererBase::rebuildVertices (line);
    addRay (line);
}

int OpenGLDashedRayArcRenderer::getFloatsPerShape (const juce::Line<float>& line) const
{
    const auto p = period();
    const auto arcDashes = dashLength > 0.0f ? (double) ((arcEnd - arcStart) * innerRadius / dashLength) : 0.0;
    const auto rayDashes = p > 0.0f ? (double) ((line.getLength() - innerRadius) / p) : 0.0;
    return floatsForDashes (arcDashes) + floatsForDashes (rayDashes) + 8;
}

void OpenGLDashedRayArcRenderer::rebuildVertices (const juce::Line<float>& line)
{
    OpenGLShapesRendererBase::rebuildVertices (line);

    if (line.getLength() > innerRadius)
        addRay (line);

    const auto r = innerRadius;
    const auto start = line.getStart();
    const auto at = [&] (float a)
    { return juce::Point<float> (start.x + std::sin (a) * r, start.y - std::cos (a) * r); };

    // An arc that cannot advance (no radius or no period) draws its first dash only.
    const auto advances = r > 0.0f && period() > 0.0f && dashLength > 0.0f;

    for (auto a = arcStart; a < arcEnd;)
    {
        const auto next = std::min (arcEnd, a + dashLength / r);
        const auto p = at (a), q = at (next);
        if (!addSegment (toX (p.x), toY (p.y), toX (q.x), toY (q.y)) || !advances)
            break;
        a = next + gapLength / r;
    }
}

template class OpenGLDashedRendererBase<DashedSpan>;
template class OpenGLDashedRendererBase<juce::Line<float>>;
} // namespace BV
