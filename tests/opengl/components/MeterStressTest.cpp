#include "MeterTestSupport.h"
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/components/DigitalMeterGLComponent.h"
#include "brenvo_plugins_opengl/components/ValueBoxComponent.h"

#include <gtest/gtest.h>

#include <thread>

using namespace BV;
using namespace BV::Test;

// Everything that can happen to a meter at once: the audio thread feeds it (with clips and the odd
// broken sample), the host prepares it again with every layout, the analysis timer and the render
// thread run, and the message thread builds, shows, resizes, hides and destroys meter components,
// as a theme change does. Run under the thread and address sanitizers.
TEST (MeterStress, FeedingPreparingAndRebuildingComponentsAllAtOnce)
{
    auto dsp = std::make_shared<DigitalMeterDSP>();
    dsp->setAttackMs (0.0f);
    dsp->setReleaseMs (500.0f);
    dsp->prepare ({ 48000.0, 256, 2 });

    std::atomic<int> clipNotices{ 0 };
    for (auto& signal : dsp->clipSignals)
        signal.connect ([&] { ++clipNotices; });

    const auto& font = testFontData();
    GLHarness gl (300, 200);
    std::atomic<bool> stop{ false };

    std::thread audio (
        [&]
        {
            juce::Random random (1);
            TestBlock block (2, 256);
            for (int n = 0; !stop; ++n)
            {
                for (int i = 0; i < 256; ++i)
                    block.set (0, i, random.nextFloat() * 2.0f - 1.0f).set (1, i, 0.25f);
                if (n % 97 == 0)
                    block.set (1, 7, std::numeric_limits<float>::quiet_NaN());
                if (n % 50 == 0)
                    dsp->resetMaxAndClip();
                dsp->push (block.block(), 1.0f);
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        });

    std::thread host (
        [&]
        {
            const juce::dsp::ProcessSpec layouts[]{ { 48000.0, 256, 1 },
                                                    { 44100.0, 512, 2 },
                                                    { 96000.0, 128, 2 },
                                                    { 48000.0, 256, 1 } };
            for (int n = 0; !stop; ++n)
            {
                dsp->prepare (layouts[n % 4]);
                std::this_thread::sleep_for (std::chrono::milliseconds (7));
            }
        });

    juce::Random random (2);
    // A fixed number of rounds, not a fixed time: on a busy machine every round still happens.
    constexpr int rounds = 30;
    for (int round = 0; round < rounds; ++round)
    {
        auto& meter =
            gl.add (std::make_unique<DigitalMeterGLComponent> (dsp, *gl.renderer, font.getData(), font.getSize()),
                    { 0, 0, 100, 200 });
        auto& box =
            gl.add (std::make_unique<DigitalValueBoxComponent> (dsp, *gl.renderer, font.getData(), font.getSize()),
                    { 150, 0, 100, 30 });
        box.setFontHeight (14.0f, 1.0f);

        for (int step = 0; step < 6; ++step)
        {
            meter.setBounds (0, 0, 50 + random.nextInt (100), 100 + random.nextInt (100));
            if (step == 2)
                meter.setVisible (false);
            if (step == 3)
                meter.setVisible (true);
            if (step == 4)
                meter.setPeakAndHoldMode();
            pumpMessages (50);
            juce::Thread::sleep (random.nextInt (12));
        }

        gl.remove (box);
        gl.remove (meter);
    }

    stop = true;
    audio.join();
    host.join();
    gl.waitFrames (3);

    EXPECT_GT (clipNotices.load(), 0);
    EXPECT_EQ (gl.renderer->getNumRetiredObjects(), 0);
    EXPECT_EQ (gl.renderer->getNumRegisteredComponents(), 0);
    EXPECT_EQ (gl.renderer->glErrors.load(), 0);
}
