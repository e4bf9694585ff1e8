/*
 * Connects the processor's level analyser, the editor's renderer and the digit font to the base
 * class.
 */
#include "editor/DigitalMeter.h"

#include "editor/PluginEditor.h"

#include "BrenvoFonts.h"

DigitalMeter::DigitalMeter (PluginEditor& editor)
    : BV::DigitalMeterGLComponent (editor.getProcessor().getMeterDSP(), editor.getRenderer(),
                                   BV::Fonts::MeterDigits_otf, (size_t) BV::Fonts::MeterDigits_otfSize)
{
}
