#pragma once

#include "presets/manager/PresetsManager.h"

#include "../support/PresetsTestSupport.h"

namespace BV::Test
{
/** A manager on real folders below a scratch folder, registered with a small processor as the
    product registers its own. */
class ManagerTest : public ::testing::Test
{
protected:
    ManagerTest() { manager = make(); }

    ~ManagerTest() override
    {
        manager->removeAllListeners();
        alerts.closeAll();
    }

    std::unique_ptr<PresetsManager> make()
    {
        auto made = std::make_unique<PresetsManager> (factory, user, juce::Identifier ("Tolvane"), nullptr);
        made->add (processor.state);
        made->add (processor.hidden);
        return made;
    }

    /** A preset file in the document form, written by hand. */
    static juce::File writePreset (const juce::File& file, float gain, int slope = 1, int balance = 0)
    {
        return writeFile (file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Tolvane version=\"1\">"
                                "<HIDDEN><PARAM id=\"BALANCE_LAW\" value=\""
                                    + juce::String (balance)
                                    + "\"/><PARAM id=\"PAN_LAW\" value=\"1\"/></HIDDEN>"
                                      "<Tolvane><PARAM id=\"GAIN\" value=\""
                                    + juce::String (gain) + "\"/><PARAM id=\"HP_SLOPE\" value=\"" + juce::String (slope)
                                    + "\"/><PARAM id=\"HP_ENABLED\" value=\"0\"/></Tolvane></Tolvane>\r\n");
    }

    /** Counts the emissions of the manager's three signals. */
    struct Emissions
    {
        explicit Emissions (PresetsManager& m)
        {
            m.presetSaved.connect ([this] { ++saved; });
            m.presetChanged.connect ([this] { ++changed; });
            m.modifiedChanged.connect ([this] { ++modified; });
        }

        int saved = 0, changed = 0, modified = 0;
    };

    /** The names of the entries of a folder item, folders marked with a slash. */
    static juce::StringArray namesIn (const PresetsManager::PresetItem& folder)
    {
        juce::StringArray names;
        for (const auto& item : folder.subItems)
            if (item.type == PresetsManager::PresetItem::Type::Entry)
                names.add (item.name + (item.id < 0 ? "/" : ":" + juce::String (item.id)));
        return names;
    }

    static const PresetsManager::PresetItem& child (const PresetsManager::PresetItem& item, const juce::String& name)
    {
        for (const auto& sub : item.subItems)
            if (sub.name == name)
                return sub;
        ADD_FAILURE() << "no item " << name;
        return item;
    }

    ScratchFolder scratch;
    const juce::File factory = scratch / "Install/Presets";
    const juce::File user = scratch / "Shared/Presets";
    RecordingLookAndFeel alerts;
    TinyProcessor processor;
    std::unique_ptr<PresetsManager> manager;
};
} // namespace BV::Test
