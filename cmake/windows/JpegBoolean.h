// Included before every JUCE source of a Windows build (see BrenvoJuce.cmake).
//
// JUCE includes <jpeglib.h> inside its namespace juce::jpeglibNamespace and then names
// jpeglibNamespace::boolean. On Windows libjpeg's configuration leaves `boolean` to the Windows
// headers, which declare it globally, so the name has to be declared in that namespace first,
// with the Windows headers' type.
#pragma once

namespace juce::jpeglibNamespace
{
typedef unsigned char boolean;
}
