/*
 * Turns CPU meshes into static vertex and index buffers on the GPU, together with a legacy-dialect
 * program and handles to its inputs. initialise() builds the program first and uploads only when
 * that succeeds; getBuffers() then gives a buffer pair per mesh, in mesh order. release() frees
 * the buffers but keeps the meshes, so a later initialise() can upload them again.
 */
#include "brenvo_plugins_opengl/objects/OpenGLMeshRenderer.h"

namespace BV
{
using namespace juce::gl;

namespace
{
const char* const meshVertexLegacy = R"(
attribute vec4 position;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;
varying vec4 pos;
void main()
{
    pos = position;
    gl_Position = viewMatrix * projectionMatrix * position;
}
)";

const char* const meshFragmentLegacy = R"(
uniform vec4 color;
void main()
{
    gl_FragColor = color;
}
)";

// Vertices are uploaded as raw memory, so the struct must have no padding: 3 + 3 + 4 + 2 = 12
// floats of 4 bytes.
static_assert (sizeof (OpenGLMeshRenderer::Vertex) == 48);
} // namespace

std::vector<OpenGLMeshRenderer::Vertex> OpenGLMeshRenderer::makeVertices (const Mesh& mesh)
{
    const auto green = juce::Colour (0xff008000);
    std::vector<Vertex> vertices (mesh.positions.size());

    for (size_t i = 0; i < vertices.size(); ++i)
    {
        const auto& p = mesh.positions[i];
        // A missing normal or texture coordinate falls back to 0.5 per component, so a short array
        // is not read past its end; entries beyond the positions are ignored.
        const auto n = i < mesh.normals.size() ? mesh.normals[i] : juce::Vector3D<float> (0.5f, 0.5f, 0.5f);
        const auto t = i < mesh.textureCoords.size() ? mesh.textureCoords[i] : juce::Point<float> (0.5f, 0.5f);
        vertices[i] = { { p.x, p.y, p.z },
                        { n.x, n.y, n.z },
                        { green.getFloatRed(), green.getFloatGreen(), green.getFloatBlue(), green.getFloatAlpha() },
                        { t.x, t.y } };
    }

    return vertices;
}

void OpenGLMeshRenderer::initialise (juce::OpenGLContext& c, bool useGlsl330)
{
    context = &c;

    if (useGlsl330)
        return;

    auto built = buildProgram (c, meshVertexLegacy, meshFragmentLegacy, "position");
    if (built == nullptr)
        return;

    program = std::move (built);
    // Uniforms and attributes look up their locations when constructed, so the program must be
    // linked by now.
    projectionMatrix = std::make_unique<juce::OpenGLShaderProgram::Uniform> (*program, "projectionMatrix");
    viewMatrix = std::make_unique<juce::OpenGLShaderProgram::Uniform> (*program, "viewMatrix");
    colour = std::make_unique<juce::OpenGLShaderProgram::Uniform> (*program, "color");
    position = std::make_unique<juce::OpenGLShaderProgram::Attribute> (*program, "position");

    for (const auto& mesh : meshes)
    {
        const auto vertices = makeVertices (mesh);
        Buffers pair;
        glGenBuffers (1, &pair.vertexBuffer);
        glBindBuffer (GL_ARRAY_BUFFER, pair.vertexBuffer);
        glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (vertices.size() * sizeof (Vertex)), vertices.data(),
                      GL_STATIC_DRAW);

        glGenBuffers (1, &pair.indexBuffer);
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, pair.indexBuffer);
        glBufferData (GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr) (mesh.indices.size() * sizeof (juce::uint32)),
                      mesh.indices.data(), GL_STATIC_DRAW);
        // Counts indices, not bytes; they are 32-bit, so a draw call needs GL_UNSIGNED_INT.
        pair.indexCount = (int) mesh.indices.size();
        buffers.push_back (pair);
    }

    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
}

void OpenGLMeshRenderer::release()
{
    // These refer to the program that OpenGLObject::release() destroys, so they go first.
    projectionMatrix.reset();
    viewMatrix.reset();
    colour.reset();
    position.reset();
    OpenGLObject::release();

    for (auto& pair : buffers)
    {
        glDeleteBuffers (1, &pair.vertexBuffer);
        glDeleteBuffers (1, &pair.indexBuffer);
    }

    buffers.clear();
}
} // namespace BV
