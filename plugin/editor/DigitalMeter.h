#pragma once

#include "brenvo_plugins_opengl/components/DigitalMeterGLComponent.h"

class PluginEditor;

/** The output level meter: the processor's level analyser drawn by the editor's OpenGL renderer.
    It holds the analyser weakly and draws nothing once it is gone. */
class DigitalMeter : public BV::DigitalMeterGLComponent
{
public:
    explicit DigitalMeter (PluginEditor&);
};
