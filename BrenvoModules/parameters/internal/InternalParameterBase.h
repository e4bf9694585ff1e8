#pragma once

#include "parameters/signals/Signal.h"

#include <juce_core/juce_core.h>

namespace BV
{
/** A parameter that the host never sees: an identifier, a display name, a unit label, a value
    with a text form for files and a change signal. Shared through std::shared_ptr by its group,
    its owner and the signal handlers that connect to it.

    Not locked: set it on one thread at a time. Notifications run on the thread that set the
    value. */
class InternalParameterBase
{
public:
    InternalParameterBase (juce::String identifier, juce::String displayName, juce::String unitLabel);
    virtual ~InternalParameterBase();

    InternalParameterBase (const InternalParameterBase&) = delete;
    InternalParameterBase& operator= (const InternalParameterBase&) = delete;

    const juce::String& getId() const noexcept { return id; }
    const juce::String& getName() const noexcept { return name; }
    const juce::String& getLabel() const noexcept { return label; }

    /** The display form is what people read; the plain form is what files store and fromString
        reads back. */
    virtual juce::String toString (bool displayForm) const = 0;

    /** Sets the value from its plain form. Empty text changes nothing and notifies nobody; text
        that is not a number reads as 0. */
    virtual void fromString (const juce::String& text) = 0;

    /** Sets the default value as any other change, so every notification follows. */
    virtual void resetToDefault() = 0;

    /** Fires after every value change, after the parameter's own valueChanged. */
    Signal<> changed;

private:
    juce::String id, name, label;
};
} // namespace BV
