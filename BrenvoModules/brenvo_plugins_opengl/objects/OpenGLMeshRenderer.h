#pragma once

#include "brenvo_plugins_opengl/objects/OpenGLObject.h"

#include <vector>

namespace BV
{
/** Holds indexed 3-D meshes on the GPU, in the legacy dialect only: with the GLSL 3.30 flag
    initialise builds nothing. It uploads the meshes and has no drawing of its own. */
class OpenGLMeshRenderer : public OpenGLObject
{
public:
    struct Mesh
    {
        std::vector<juce::Vector3D<float>> positions;
        std::vector<juce::Vector3D<float>> normals;    // empty, or one per position
        std::vector<juce::Point<float>> textureCoords; // empty, or one per position
        std::vector<juce::uint32> indices;
    };

    /** Message thread, before initialise. */
    explicit OpenGLMeshRenderer (std::vector<Mesh> meshesToHold) : meshes (std::move (meshesToHold)) {}

    void initialise (juce::OpenGLContext& context, bool useGlsl330) override;
    void release() override;

    struct Buffers
    {
        juce::uint32 vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
    };
    const std::vector<Buffers>& getBuffers() const noexcept { return buffers; }

    /** A vertex as uploaded: position, normal, colour, texture coordinate; 48 bytes. */
    struct Vertex
    {
        float position[3], normal[3], colour[4], textureCoord[2];
    };
    static std::vector<Vertex> makeVertices (const Mesh& mesh);

private:
    std::vector<Mesh> meshes;
    std::vector<Buffers> buffers;
    std::unique_ptr<juce::OpenGLShaderProgram::Uniform> projectionMatrix, viewMatrix, colour;
    std::unique_ptr<juce::OpenGLShaderProgram::Attribute> position;
};
} // namespace BV
