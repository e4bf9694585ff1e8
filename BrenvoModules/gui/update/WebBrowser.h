#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace BV
{
/** True for an http or https address with a host, written only in ASCII letters, digits and
    - . _ ~ : / ? # [ ] @ & + , ; = %. On Linux the system opens an address through a shell
    command with the address in double quotes, where none of these does anything (unlike $, `,
    \, " or !), and on Windows it would start any file, not only a web page; so an address that
    came from outside is opened only when this holds. */
bool isSafeWebAddress (const juce::URL&);

/** Opens the address in the default web browser when it is a safe web address; false when it
    is not, or when the browser could not be started. Message thread. */
bool openInBrowser (const juce::URL&);

/** Replaces what opens a checked address (the system's browser by default), so that tests can
    watch clicks without starting a browser. An empty function restores the default. */
void setBrowserLauncher (std::function<bool (const juce::URL&)>);
} // namespace BV
