// window_capture TITLE CAPTURE.png REFERENCE.png DONE-FILE -- COMMAND...
//
// Starts COMMAND, waits for a top-level X window named TITLE, lets it draw, and captures it with
// the window that Wine draws its OpenGL content into, through XComposite (an ordinary screenshot
// shows Wine's OpenGL child windows black). Writes the capture, creates DONE-FILE so that the
// command may close its window, and succeeds when the command succeeded and the capture shows the
// reference (the panel painted under the controls) in at least half of its opaque pixels.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <png.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }

struct Rgb
{
    int width = 0, height = 0;
    std::vector<unsigned char> pixels; // RGB, row by row
};

struct Rgba
{
    int width = 0, height = 0;
    std::vector<unsigned char> pixels; // RGBA, row by row
};

Window findWindow (Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName (display, window, &name) != 0 && name != nullptr)
    {
        const bool found = title == name;
        XFree (name);
        if (found)
            return window;
    }

    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window result = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && result == 0; ++i)
            result = findWindow (display, children[i], title);
        if (children != nullptr)
            XFree (children);
    }
    return result;
}

/** Wine draws OpenGL into a window of its own below a 1 x 1 window off the screen rather than into
    the window that shows it: the largest such window that fits the shown one is the editor's. */
Window findOffscreenClient (Display* display, Window shown, int maxWidth, int maxHeight)
{
    Window best = 0;
    long bestArea = 0;
    Window root, parent, *tops = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &tops, &count) == 0)
        return 0;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes top;
        if (tops[i] == shown || XGetWindowAttributes (display, tops[i], &top) == 0 || top.width != 1 || top.height != 1)
            continue;

        Window* children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree (display, tops[i], &root, &parent, &children, &childCount) == 0)
            continue;
        for (unsigned int c = 0; c < childCount; ++c)
        {
            XWindowAttributes child;
            if (XGetWindowAttributes (display, children[c], &child) != 0 && child.map_state != IsUnmapped
                && child.width <= maxWidth && child.height <= maxHeight && (long) child.width * child.height > bestArea)
            {
                best = children[c];
                bestArea = (long) child.width * child.height;
            }
        }
        if (children != nullptr)
            XFree (children);
    }
    if (tops != nullptr)
        XFree (tops);
    return best;
}

/** Paints the window's own contents, then its mapped children in stacking order, at (x, y). */
void paintWindow (Display* display, Window window, int x, int y, Rgb& into)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state == IsUnmapped)
        return;

    XCompositeRedirectWindow (display, window, CompositeRedirectAutomatic);
    XSync (display, False);
    const Pixmap pixmap = XCompositeNameWindowPixmap (display, window);
    XSync (display, False);

    if (XImage* image = XGetImage (display, pixmap, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height,
                                   AllPlanes, ZPixmap))
    {
        for (int row = 0; row < attributes.height; ++row)
            for (int column = 0; column < attributes.width; ++column)
            {
                const int tx = x + column, ty = y + row;
                if (tx < 0 || ty < 0 || tx >= into.width || ty >= into.height)
                    continue;
                const auto pixel = XGetPixel (image, column, row);
                auto* out = &into.pixels[(size_t) (ty * into.width + tx) * 3];
                out[0] = (unsigned char) ((pixel >> 16) & 0xff);
                out[1] = (unsigned char) ((pixel >> 8) & 0xff);
                out[2] = (unsigned char) (pixel & 0xff);
            }
        XDestroyImage (image);
    }
    XFreePixmap (display, pixmap);

    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes child;
            if (XGetWindowAttributes (display, children[i], &child) != 0)
                paintWindow (display, children[i], x + child.x, y + child.y, into);
        }
        if (children != nullptr)
            XFree (children);
    }
}

bool readPng (const char* path, Rgba& result)
{
    png_image image;
    std::memset (&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file (&image, path) == 0)
        return false;
    image.format = PNG_FORMAT_RGBA;
    result.width = (int) image.width;
    result.height = (int) image.height;
    result.pixels.resize (PNG_IMAGE_SIZE (image));
    return png_image_finish_read (&image, nullptr, result.pixels.data(), 0, nullptr) != 0;
}

bool writePng (const char* path, const Rgb& rgb)
{
    png_image image;
    std::memset (&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32) rgb.width;
    image.height = (png_uint_32) rgb.height;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file (&image, path, 0, rgb.pixels.data(), 0, nullptr) != 0;
}

/** The share of the reference's opaque pixels, scaled to the rectangle (x, y, w, h) of the capture,
    that the capture shows in the same colour: the painted panel shows wherever no control lies on
    it. */
double shareShown (const Rgb& capture, const Rgba& reference, int x, int y, int w, int h)
{
    long opaque = 0, same = 0;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
        {
            const auto* r =
                &reference
                     .pixels[(size_t) ((row * reference.height / h) * reference.width + column * reference.width / w)
                             * 4];
            const int cx = x + column, cy = y + row;
            if (r[3] < 255 || cx < 0 || cy < 0 || cx >= capture.width || cy >= capture.height)
                continue;
            const auto* c = &capture.pixels[(size_t) (cy * capture.width + cx) * 3];
            ++opaque;
            if (std::abs (c[0] - r[0]) <= 12 && std::abs (c[1] - r[1]) <= 12 && std::abs (c[2] - r[2]) <= 12)
                ++same;
        }
    return opaque > 0 ? (double) same / (double) opaque : 0.0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 7 || std::strcmp (argv[5], "--") != 0)
    {
        std::fprintf (stderr, "usage: %s TITLE CAPTURE.png REFERENCE.png DONE-FILE -- COMMAND...\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const char *capturePath = argv[2], *referencePath = argv[3], *donePath = argv[4];
    std::remove (donePath);

    const pid_t child = fork();
    if (child == 0)
    {
        execvp (argv[6], argv + 6);
        std::perror ("exec");
        _exit (127);
    }

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler (ignoreXError);

    // The first window of that name that is shown.
    Window window = 0;
    XWindowAttributes attributes{};
    for (int i = 0; i < 600 && window == 0; ++i)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        window = findWindow (display, DefaultRootWindow (display), title);
        if (window != 0
            && (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable
                || attributes.width < 2 || attributes.height < 2))
            window = 0;
    }

    bool resembles = false;
    if (window == 0)
        std::fprintf (stderr, "no window named \"%s\" within a minute\n", title.c_str());
    else
    {
        // The editor's OpenGL window comes a little later; then it draws its first frames.
        XGetWindowAttributes (display, window, &attributes);
        Window client = 0;
        for (int i = 0; i < 300 && client == 0; ++i)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            client = findOffscreenClient (display, window, attributes.width, attributes.height);
        }
        std::this_thread::sleep_for (std::chrono::seconds (2));

        Rgb capture{ attributes.width, attributes.height, {} };
        capture.pixels.assign ((size_t) (capture.width * capture.height * 3), 0);
        paintWindow (display, window, 0, 0, capture);

        // Where the window's frame leaves room for it: equal borders left, right and below, and
        // the title bar above.
        XWindowAttributes clientAttributes;
        Rgba reference;
        if (client == 0 || XGetWindowAttributes (display, client, &clientAttributes) == 0)
            std::fprintf (stderr, "no OpenGL window found\n");
        else if (!readPng (referencePath, reference))
            std::fprintf (stderr, "cannot read %s\n", referencePath);
        else
        {
            const int border = (attributes.width - clientAttributes.width) / 2;
            const int top = attributes.height - clientAttributes.height - border;
            paintWindow (display, client, border, top, capture);
            const auto share =
                shareShown (capture, reference, border, top, clientAttributes.width, clientAttributes.height);
            std::printf ("captured %dx%d; %.0f %% of the painted panel shows\n", clientAttributes.width,
                         clientAttributes.height, 100.0 * share);
            resembles = share >= 0.5;
        }
        writePng (capturePath, capture);
    }
    XCloseDisplay (display);
    std::ofstream (donePath) << "done\n";

    int status = 0;
    waitpid (child, &status, 0);
    const bool commandOk = WIFEXITED (status) && WEXITSTATUS (status) == 0;
    if (!commandOk)
        std::fprintf (stderr, "the command failed\n");
    return commandOk && resembles ? 0 : 1;
}
