/*
 * Checks how meshes become vertices and when they are uploaded. The first test calls the static
 * conversion directly. The second initialises a renderer holding two meshes through a probe, once
 * for each shader dialect, and closes the harness to see that the buffers go away.
 */
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/objects/OpenGLMeshRenderer.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

namespace
{
OpenGLMeshRenderer::Mesh triangle (bool withNormals)
{
    OpenGLMeshRenderer::Mesh mesh;
    mesh.positions = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    if (withNormals)
        mesh.normals = { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } };
    mesh.indices = { 0, 1, 2 };
    return mesh;
}
} // namespace

TEST (OpenGLMeshRenderer, FillsInMissingNormalsAndTextureCoordinatesAndColoursVerticesGreen)
{
    const auto plain = OpenGLMeshRenderer::makeVertices (triangle (false));
    ASSERT_EQ (plain.size(), 3u);
    EXPECT_EQ (plain[1].position[0], 1.0f);
    // The mesh has neither normals nor texture coordinates, so 0.5 is the filler value in both.
    EXPECT_EQ (plain[1].normal[2], 0.5f);
    EXPECT_EQ (plain[2].textureCoord[1], 0.5f);
    // JUCE's green is 0, 128, 0 and not full green, which gives 128 / 255 here.
    EXPECT_EQ (plain[0].colour[1], 128.0f / 255.0f);
    EXPECT_EQ (plain[0].colour[0], 0.0f);
    EXPECT_EQ (plain[0].colour[3], 1.0f);
    // Normals that the mesh does supply are kept as they are.
    EXPECT_EQ (OpenGLMeshRenderer::makeVertices (triangle (true))[0].normal[2], 1.0f);
}

TEST (OpenGLMeshRenderer, UploadsEveryMeshInTheLegacyDialectOnlyAndReleasesThem)
{
    for (const auto profile : { GLHarness::Profile::legacy, GLHarness::Profile::core32 })
    {
        OpenGLMeshRenderer meshes ({ triangle (false), triangle (true) });
        // Lives outside the inner block because it is set while the harness shuts down and read
        // after that.
        std::atomic<bool> released{ false };
        {
            GLHarness gl (16, 16, 1.0f, profile);
            auto probe = std::make_unique<ProbeGLComponent> (std::weak_ptr<VisualizersDSP>(), *gl.renderer);
            probe->onInitialise = [&] (juce::OpenGLContext& c) { meshes.initialise (c, gl.renderer->getUseGlsl330()); };
            probe->onRelease = [&]
            {
                meshes.release();
                released = true;
            };
            gl.add (std::move (probe), { 0, 0, 16, 16 });
            gl.waitFrames (2);

            const auto legacy = profile == GLHarness::Profile::legacy;
            EXPECT_EQ (meshes.isInitialised(), legacy);
            // In the core profile there must be no buffers at all, so the loop has nothing to
            // visit.
            ASSERT_EQ (meshes.getBuffers().size(), legacy ? 2u : 0u);
            for (const auto& pair : meshes.getBuffers())
            {
                EXPECT_NE (pair.vertexBuffer, 0u);
                EXPECT_NE (pair.indexBuffer, pair.vertexBuffer);
                EXPECT_EQ (pair.indexCount, 3);
            }
            EXPECT_EQ (gl.renderer->glErrors.load(), 0);
        }
        EXPECT_TRUE (released.load()) << "closing the context releases the meshes";
        EXPECT_TRUE (meshes.getBuffers().empty());
    }
}
