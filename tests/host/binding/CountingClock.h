#pragma once

// The counts of the host's own definition of juce::Time::getMillisecondCounter(), defined in
// CountingClock.cpp: every call that reached it, and those made from inside Tolvane.so.

__attribute__ ((visibility ("default"))) long countedClockCalls() noexcept;
__attribute__ ((visibility ("default"))) long countedClockCallsFromThePlugin() noexcept;

/** The mangled name of the counted function, as a plug-in that imports it asks for it. */
inline constexpr const char* countedClockSymbol = "_ZN4juce4Time21getMillisecondCounterEv";
