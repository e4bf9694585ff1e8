#pragma once

#include "presets/manager/PresetsManager.h"

#include "../support/PresetsTestSupport.h"

namespace BV::Test
{
/** Runs a command of the menu model, which must be enabled. */
inline void run (const BV::PresetsManager& manager, const juce::String& command)
{
    for (const auto& item : manager.getRootItem().subItems)
        if (item.name == command)
        {
            ASSERT_TRUE (item.enabled) << command;
            item.action();
            return;
        }
    FAIL() << "no command " << command;
}

/** The "Save as..." dialog that JUCE shows where the system has no file dialog of its own. */
inline bool typeIntoSaveDialog (const juce::String& name)
{
    BV::Test::pumpMessages();
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Desktop::getInstance().getComponent (i)))
        {
            juce::FileBrowserComponent* browser = nullptr;
            juce::TextButton* save = nullptr;
            std::function<void (juce::Component&)> find = [&] (juce::Component& c)
            {
                if (auto* b = dynamic_cast<juce::FileBrowserComponent*> (&c))
                    browser = b;
                if (auto* t = dynamic_cast<juce::TextButton*> (&c); t && t->getButtonText() == "Save")
                    save = t;
                for (auto* sub : c.getChildren())
                    find (*sub);
            };
            find (*box);
            if (browser == nullptr || save == nullptr)
                return false;

            browser->setFileName (name);
            save->triggerClick();
            BV::Test::pumpMessages();
            return true;
        }
    return false;
}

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
