/*
 * Checks how a group of internal parameters writes itself to XML, reads itself back, resets, and
 * announces its members' changes by identifier. Several tests share a fixture that keeps its two
 * parameters reachable beside the group, so a test changes a member directly and then looks at the
 * group's XML or at the identifiers announced. Both writing and loading work on the parent
 * element: the group adds its own child there, and later finds it there by tag. Written XML is
 * compared as whole strings, so member order and number format count too.
 */
#include "parameters/internal/InternalParametersState.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Four choices, so indices 0 to 3 are valid throughout these tests.
juce::StringArray laws() { return { "Linear", "-3 dB", "-4.5 dB", "-6 dB" }; }

/** The processor's HIDDEN group, and a record of what it announces. */
struct HiddenGroup
{
    // The order of these two calls decides the order in the XML and in the announcements of a
    // reset. The slot captures this, so the struct has to stay where it was built.
    HiddenGroup()
    {
        group.addParameter (balance);
        group.addParameter (pan);
        group.memberChanged.connect ([this] (const juce::String& id) { announced.add (id); });
    }

    // The two defaults differ, 0 here and 1 for the pan law, so a reset that gave both members the
    // same index would show.
    std::shared_ptr<BV::ChoiceParameter> balance =
        std::make_shared<BV::ChoiceParameter> ("BALANCE_LAW", "Balance Law", laws(), 0);
    std::shared_ptr<BV::ChoiceParameter> pan = std::make_shared<BV::ChoiceParameter> ("PAN_LAW", "Pan Law", laws(), 1);
    BV::InternalParametersState group{ "HIDDEN" };
    juce::StringArray announced;
};

// Drops the XML header and the line breaks, so that a whole element can be compared with one
// literal.
juce::String singleLine (const juce::XmlElement& e)
{
    return e.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// Gives null when the text is not well-formed, which the caller has to check before using the
// result.
std::unique_ptr<juce::XmlElement> parse (const char* text) { return juce::parseXML (juce::String (text)); }
} // namespace

TEST (InternalParametersState, WritesOneParamElementPerMemberInTheOrderAdded)
{
    HiddenGroup h;
    h.balance->setValue (2);
    // This is already the default; the expected XML shows that such a member is still written, as
    // its index and not as its text.
    h.pan->setValue (1);

    juce::XmlElement parent ("PRESET");
    // The parent owns the returned element, so it must not be deleted here.
    auto* written = h.group.addToXml (parent);

    ASSERT_EQ (written, parent.getFirstChildElement());
    EXPECT_EQ (singleLine (*written),
               R"(<HIDDEN><PARAM id="BALANCE_LAW" value="2"/><PARAM id="PAN_LAW" value="1"/></HIDDEN>)");

    // A group without members still writes its element, which makes the second child of the
    // parent.
    BV::InternalParametersState empty ("PREFS");
    EXPECT_EQ (singleLine (*empty.addToXml (parent)), "<PREFS/>");
    EXPECT_EQ (parent.getNumChildElements(), 2);
}

TEST (InternalParametersState, WritesEachKindInItsPlainForm)
{
    BV::InternalParametersState prefs ("PREFS");
    prefs.addParameter (std::make_shared<BV::ButtonParameter> ("HINTS", "Hints", true, nullptr, "ON", "OFF"));
    // 812.5 has an exact binary form, so the expected text needs no allowance for rounding.
    prefs.addParameter (std::make_shared<BV::SliderParameter> ("PLG_W", "Plugin Width", "px",
                                                               juce::NormalisableRange<double> (250.0, 4000.0), 812.5));
    prefs.addParameter (
        std::make_shared<BV::ChoiceParameter> ("THEME", "Theme", juce::StringArray{ "Dark", "Light" }, 1));

    juce::XmlElement parent ("SETTINGS");
    EXPECT_EQ (singleLine (*prefs.addToXml (parent)),
               R"(<PREFS><PARAM id="HINTS" value="1"/><PARAM id="PLG_W" value="812.5"/>)"
               R"(<PARAM id="THEME" value="1"/></PREFS>)");
}

TEST (InternalParametersState, RefusesASecondMemberWithTheSameIdentifier)
{
    HiddenGroup h;
    // Starts at 3 where the member already held starts at 1, so the value written below tells
    // which of the two the group kept.
    const auto impostor = std::make_shared<BV::ChoiceParameter> ("PAN_LAW", "Other", laws(), 3);
    h.group.addParameter (impostor);

    EXPECT_EQ (h.group.getParameter ("PAN_LAW"), h.pan);
    EXPECT_EQ (h.group.getParameter ("NOPE"), nullptr);

    // Silence here shows that the group did not listen to the refused parameter either.
    impostor->setValue (2);
    EXPECT_TRUE (h.announced.isEmpty());

    juce::XmlElement parent ("PRESET");
    EXPECT_EQ (singleLine (*h.group.addToXml (parent)),
               R"(<HIDDEN><PARAM id="BALANCE_LAW" value="0"/><PARAM id="PAN_LAW" value="1"/></HIDDEN>)");
}

TEST (InternalParametersState, AnnouncesAfterTheMembersCallbackAndBeforeItsChanged)
{
    juce::StringArray order;
    const auto pan =
        std::make_shared<BV::ChoiceParameter> ("PAN_LAW", "Pan Law", laws(), 1, [&order] { order.add ("callback"); });
    // Connected first and yet expected last: setValue fixes the order between the two signals, not
    // the order of connecting.
    pan->changed.connect ([&order] { order.add ("changed"); });
    // Connected before the group joins, so it runs ahead of the group's own slot on the same
    // signal.
    pan->valueChanged.connect ([&order] (int) { order.add ("earlier valueChanged slot"); });

    BV::InternalParametersState group ("HIDDEN");
    group.addParameter (pan);
    group.memberChanged.connect ([&order] (const juce::String& id) { order.add ("group " + id); });

    pan->setValue (3);
    EXPECT_EQ (order, (juce::StringArray{ "callback", "earlier valueChanged slot", "group PAN_LAW", "changed" }));
}

TEST (InternalParametersState, ReadsWithTheCaseRulesAndNotifiesEveryMemberGivenText)
{
    struct Case
    {
        const char* what;
        const char* xml;
        // Expected indices after loading. A fresh group holds 0 and 1, so those numbers alone
        // cannot tell a member that was read from one that was skipped; the announcements do. In
        // the first case pan stays 1 and is announced, in the third it stays 1 and is not.
        int balance, pan;
        juce::StringArray announced;
    };

    // Announced identifiers are listed alphabetically here, because the result is sorted before
    // the comparison.
    const Case cases[]{
        { "both members, even one whose value stays", //
          R"(<P><HIDDEN><PARAM id="BALANCE_LAW" value="3"/><PARAM id="PAN_LAW" value="1"/></HIDDEN></P>)",
          3,
          1,
          { "BALANCE_LAW", "PAN_LAW" } },
        { "the group's tag in another case", //
          R"(<P><hidden><PARAM id="PAN_LAW" value="2"/></hidden></P>)",
          0,
          2,
          { "PAN_LAW" } },
        { "an id in another case is no match", //
          R"(<P><HIDDEN><PARAM id="pan_law" value="2"/></HIDDEN></P>)",
          0,
          1,
          {} },
        { "the first child with an id wins, whatever its tag", //
          R"(<P><HIDDEN><X id="PAN_LAW" value="3"/><PARAM id="PAN_LAW" value="2"/></HIDDEN></P>)",
          0,
          3,
          { "PAN_LAW" } },
        { "no value or an empty one changes nothing", //
          R"(<P><HIDDEN><PARAM id="BALANCE_LAW"/><PARAM id="PAN_LAW" value=""/></HIDDEN></P>)",
          0,
          1,
          {} },
        { "the first element of the group's tag wins", //
          R"(<P><HIDDEN><PARAM id="PAN_LAW" value="0"/></HIDDEN><HIDDEN><PARAM id="PAN_LAW" value="3"/></HIDDEN></P>)",
          0,
          0,
          { "PAN_LAW" } },
        { "no element of the group", //
          R"(<P><PREFS><PARAM id="PAN_LAW" value="3"/></PREFS><PARAM id="PAN_LAW" value="3"/></P>)",
          0,
          1,
          {} },
        { "unknown ids are ignored", //
          R"(<P><HIDDEN><PARAM id="WIDTH" value="3"/><PARAM id="BALANCE_LAW" value="2"/></HIDDEN></P>)",
          2,
          1,
          { "BALANCE_LAW" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new group for each case, so that values and announcements do not carry over from the
        // one before.
        HiddenGroup h;
        const auto xml = parse (c.xml);
        ASSERT_NE (xml, nullptr);

        h.group.loadFromXml (*xml);
        EXPECT_EQ (h.balance->getValue(), c.balance);
        EXPECT_EQ (h.pan->getValue(), c.pan);

        auto announced = h.announced;
        announced.sort (false); // the order of reading members is free
        EXPECT_EQ (announced, c.announced);
    }
}

TEST (InternalParametersState, WhatItWritesReadsBackIntoAFreshGroup)
{
    // Fills a group with three new parameters and hands them back to the caller. Calling it twice
    // gives two groups with equal identifiers and defaults but separate values.
    const auto makePrefs = [] (BV::InternalParametersState& g)
    {
        auto hints = std::make_shared<BV::ButtonParameter> ("HINTS", "Hints", true, nullptr, "ON", "OFF");
        auto width = std::make_shared<BV::SliderParameter> ("PLG_W", "Plugin Width", "px",
                                                            juce::NormalisableRange<double> (250.0, 4000.0), 750.0);
        auto theme = std::make_shared<BV::ChoiceParameter> ("THEME", "Theme", juce::StringArray{ "Dark", "Light" }, 0);
        g.addParameter (hints);
        g.addParameter (width);
        g.addParameter (theme);
        return std::make_tuple (hints, width, theme);
    };

    BV::InternalParametersState saved ("PREFS"), restored ("PREFS");
    auto [hints, width, theme] = makePrefs (saved);
    // All three values set here differ from the defaults true, 750 and 0, so a member that was not
    // restored fails its check.
    hints->setValue (false);
    // Exactly representable as a float, which allows the strict equality after the trip through
    // text.
    width->setValue (1234.5f);
    theme->setValue (1);

    juce::XmlElement document ("SETTINGS");
    saved.addToXml (document);

    auto [hints2, width2, theme2] = makePrefs (restored);
    restored.loadFromXml (document);
    EXPECT_FALSE (hints2->getValue());
    EXPECT_EQ (width2->getValue(), 1234.5f);
    EXPECT_EQ (theme2->getValue(), 1);
}

TEST (InternalParametersState, ResetsEveryMemberInOrder)
{
    HiddenGroup h;
    // 3 is the default of neither member, so both have to move on reset.
    h.balance->setValue (3);
    h.pan->setValue (3);
    // Forgets the announcements caused by the two changes above, leaving only those of the reset.
    h.announced.clear();

    h.group.resetToDefaults();
    EXPECT_EQ (h.balance->getValue(), 0);
    EXPECT_EQ (h.pan->getValue(), 1);
    // Compared unsorted, unlike after loading: here the order in which members were added is part
    // of the contract.
    EXPECT_EQ (h.announced, (juce::StringArray{ "BALANCE_LAW", "PAN_LAW" }));
}

TEST (InternalParametersState, AMemberThatOutlivesItsGroupNoLongerReachesIt)
{
    auto pan = std::make_shared<BV::ChoiceParameter> ("PAN_LAW", "Pan Law", laws(), 1);
    int otherListener = 0;
    pan->valueChanged.connect ([&otherListener] (int) { ++otherListener; });

    {
        BV::InternalParametersState group ("HIDDEN");
        group.addParameter (pan);
        // One share is held by the test and one by the group.
        EXPECT_EQ (pan.use_count(), 2);
    }

    EXPECT_EQ (pan.use_count(), 1);
    pan->setValue (2); // the sanitizer build would report a use of the destroyed group
    // The other slot still runs, so the group's end cut its own connection and left the rest of
    // the signal intact.
    EXPECT_EQ (otherListener, 1);
}
