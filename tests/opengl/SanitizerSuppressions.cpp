// Reports from inside third-party code that the OpenGL and network tests run: the software OpenGL driver, the X
// client libraries and JUCE's X11 context code lock, race and keep allocations in ways of their own.
// Our own code is not listed.

#include <dlfcn.h>
#include <stdlib.h>

// The sanitizers' runtimes look these up in the program, so they stay visible whatever the
// build's default visibility.
#define BV_SANITIZER_HOOK extern "C" __attribute__ ((visibility ("default")))

BV_SANITIZER_HOOK const char* __tsan_default_suppressions();
BV_SANITIZER_HOOK const char* __lsan_default_suppressions();

BV_SANITIZER_HOOK const char* __tsan_default_suppressions()
{
    return "race:libGLX_mesa.so\n"
           "race:swrast_dri.so\n"
           "race:libgallium\n"
           "race:libLLVM\n"
           "race:libX11.so\n"
           "race:libxcb.so\n"
           "deadlock:libX11.so\n"
           "deadlock:libLLVM\n"
           "deadlock:swrast_dri.so\n"
           "deadlock:libxcb.so\n"
           "mutex:libX11.so\n"
           "mutex:libxcb.so\n"
           "mutex:juce::OpenGLContext::NativeContext::shutdownOnRenderThread\n"
           "race:juce::OpenGLContext::NativeContext::DummyComponent\n"
           // JUCE's libcurl stream: cancel() from another thread clears fields that the reading
           // thread's isExhausted() reads without the stream's lock.
           "race:juce::WebInputStream::Pimpl::cleanup\n"
           // JUCE's parameter state starts its 10 Hz flush timer before it fills its parameter
           // table, so when a host constructs the plug-in on its own thread the plug-in's message
           // thread may run the flush while the table is still being filled.
           "race:juce::AudioProcessorValueTreeState::flushParameterValuesToValueTree\n"
           "mutex:libLLVM\n"
           "mutex:swrast_dri.so\n"
           "called_from_lib:libGLX_mesa.so\n"
           "called_from_lib:swrast_dri.so\n";
}

BV_SANITIZER_HOOK const char* __lsan_default_suppressions()
{
    return "leak:XGetVisualInfo\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n";
}

namespace
{
#if defined(__SANITIZE_THREAD__)
// The thread sanitizer's lock tracking overflows inside the JIT of the default software renderer;
// Mesa's other software renderer draws the same OpenGL without one.
[[maybe_unused]] const auto renderer = setenv ("GALLIUM_DRIVER", "softpipe", 0);
#endif

// Keeps the driver mapped until the end, so that the leak report can still name it.
[[maybe_unused]] const auto driver = dlopen ("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
} // namespace
