#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace
{
// Without a window manager, JUCE's windows provoke X errors (BadAtom) that would end the process
// under Xlib's default handler; the tests only need them not to be fatal.
int ignoreXError (Display*, XErrorEvent*) { return 0; }

/** Every test program gets a new, empty home folder of its own, with its own temporary folder
    inside, removed when it ends: tests never see the user's home, and programs that CTest runs
    side by side never share settings, presets or scratch files. */
std::string useOwnHomeFolder()
{
    const char* tmp = std::getenv ("TMPDIR");
    std::string pattern = std::string (tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/tolvane-test-home-XXXXXX";

    if (mkdtemp (pattern.data()) == nullptr)
        return {};

    setenv ("HOME", pattern.c_str(), 1);
    const auto temporary = pattern + "/tmp";
    if (mkdir (temporary.c_str(), 0700) == 0)
        setenv ("TMPDIR", temporary.c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_DATA_HOME");
    return pattern;
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (ignoreXError);
    const auto home = useOwnHomeFolder();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        BV::Test::pumpMessages();

        if (!home.empty())
            juce::File (home).deleteRecursively();
    }
    return result;
}
