/*
 * Checks an address before it is opened as a web page and then hands it to a launcher.
 * openInBrowser refuses whatever isSafeWebAddress rejects, so a replacement set through
 * setBrowserLauncher sees checked addresses only.
 */
#include "gui/update/WebBrowser.h"

namespace BV
{
namespace
{
std::function<bool (const juce::URL&)>& launcher()
{
    static std::function<bool (const juce::URL&)> instance;
    return instance;
}

bool isInertCharacter (juce::juce_wchar c)
{
    // isLetterOrDigit also accepts letters beyond ASCII, so the bound of 128 is needed: an
    // accented letter such as U+00E9 (233) makes the whole address fail.
    return (c < 128 && juce::CharacterFunctions::isLetterOrDigit (c))
           || juce::String ("-._~:/?#[]@&+,;=%").containsChar (c);
}
} // namespace

bool isSafeWebAddress (const juce::URL& url)
{
    const auto text = url.toString (true);
    const auto scheme = url.getScheme();

    if (!(scheme.equalsIgnoreCase ("http") || scheme.equalsIgnoreCase ("https"))
        || !text.startsWithIgnoreCase (scheme + "://"))
        return false;

    if (url.getDomain().isEmpty())
        return false;

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (!isInertCharacter (*p))
            return false;

    return true;
}

bool openInBrowser (const juce::URL& url)
{
    if (!isSafeWebAddress (url))
        return false;

    if (const auto& replacement = launcher())
        return replacement (url);

    return url.launchInDefaultBrowser();
}

void setBrowserLauncher (std::function<bool (const juce::URL&)> f) { launcher() = std::move (f); }
} // namespace BV
