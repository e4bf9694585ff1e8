#pragma once

#include "gui/widgets/Buttons.h"
#include "parameters/attachments/ParameterAttachments.h"
#include "parameters/internal/ChoiceParameter.h"

#include <memory>

class PluginEditor;

/** The dark/light switch of the header: a knob that slides under the moon ("Dark", off) or under
    the sun ("Light", on). It stands for choice 1 of the theme setting, and turning it off selects
    choice 0, so the setting always holds a valid theme. Changing the setting rebuilds the
    editor's sections, this button with them, once the click has returned. Message thread only. */
class ThemeButton : public BV::Button
{
public:
    ThemeButton (PluginEditor&, std::shared_ptr<BV::ChoiceParameter> themeSetting);
    ~ThemeButton() override;

    void paint (juce::Graphics&) override;

private:
    PluginEditor& editor;
    std::shared_ptr<BV::ChoiceParameter> setting;
    std::unique_ptr<BV::RadioChoiceParameterAttachment> attachment;
};
