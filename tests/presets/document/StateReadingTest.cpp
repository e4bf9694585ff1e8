/*
 * Tests how saved XML is read into live parameters, by way of a small processor. Most cases set
 * known values, load an element and read the values back, which shows both what the element
 * changes and what it must leave alone. Parameter state goes through replaceParameterState, and
 * the hidden choice settings through loadGroup, which has its own rules for bad numbers.
 */
#include "presets/document/StateReading.h"

#include "../support/PresetsTestSupport.h"

namespace
{
using BV::Test::TinyProcessor;

// Gives null for malformed text, and the tests dereference the result at once, so the literals
// passed in must be well formed.
std::unique_ptr<juce::XmlElement> xml (const char* text) { return juce::parseXML (text); }

TEST (StateReading, ReplacesTheValuesTheElementNames)
{
    TinyProcessor p;
    BV::StateReading::replaceParameterState (p.state, *xml (R"(<Tolvane>
        <PARAM id="GAIN" value="-12.5"/><PARAM id="HP_SLOPE" value="3"/><PARAM id="HP_ENABLED" value="1"/>
    </Tolvane>)"));

    EXPECT_FLOAT_EQ (p.value ("GAIN"), -12.5f);
    EXPECT_FLOAT_EQ (p.value ("HP_SLOPE"), 3.0f);
    EXPECT_FLOAT_EQ (p.value ("HP_ENABLED"), 1.0f);
    EXPECT_EQ (p.state.copyState().getType().toString(), "Tolvane");
}

TEST (StateReading, KeepsEveryValueTheElementLacksOrCannotHold)
{
    // The number 1e999 is too large for a double and reads as infinity, so it belongs with the
    // values that are not finite.
    const char* documents[]{
        // Missing parameters, a missing and an empty value, and tags in other letter cases.
        R"(<tolvane><PARAM id="GAIN"/><PARAM id="HP_SLOPE" value=""/></tolvane>)",
        // Values that are not finite, including behind a good one with the same id.
        R"(<Tolvane><PARAM id="GAIN" value="nan"/><PARAM id="HP_SLOPE" value="inf"/>
             <PARAM id="HP_ENABLED" value="1"/><PARAM id="HP_ENABLED" value="-nan"/></Tolvane>)",
        R"(<Tolvane><PARAM id="GAIN" value="1e999"/><PARAM id="HP_SLOPE" value="-inf"/>
             <PARAM id="HP_ENABLED"/></Tolvane>)",
    };

    for (const auto* document : documents)
    {
        SCOPED_TRACE (document);
        TinyProcessor p;
        // These starting values must survive the load; a reset to other defaults would show as
        // well as a wrongly accepted value.
        p.set ("GAIN", -6.0f);
        p.set ("HP_SLOPE", 2.0f);
        p.set ("HP_ENABLED", 1.0f);

        BV::StateReading::replaceParameterState (p.state, *xml (document));

        EXPECT_FLOAT_EQ (p.value ("GAIN"), -6.0f);
        EXPECT_FLOAT_EQ (p.value ("HP_SLOPE"), 2.0f);
        EXPECT_FLOAT_EQ (p.value ("HP_ENABLED"), 1.0f);
        // Asks the parameter object itself, whose normalised value would also be spoilt by a NaN.
        EXPECT_TRUE (std::isfinite (p.state.getParameter ("GAIN")->getValue()));
    }
}

TEST (StateReading, WhatADocumentBringsBesidesTheParametersDoesNotOutliveTheNextOne)
{
    TinyProcessor p;
    BV::StateReading::replaceParameterState (
        p.state,
        *xml (
            R"(<Tolvane><PARAM id="GAIN" value="-1"/><PARAM id="nan" value="1"/><Junk id="GAIN" value="2"/></Tolvane>)"));
    // The second document names GAIN alone, so anything else the first one brought has to be gone
    // afterwards.
    BV::StateReading::replaceParameterState (p.state, *xml (R"(<Tolvane><PARAM id="GAIN" value="-2"/></Tolvane>)"));

    const auto tree = p.state.copyState();
    // GAIN, HP_SLOPE and HP_ENABLED account for the three children, which leaves no room for the
    // nan entry or the Junk element.
    EXPECT_EQ (tree.getNumChildren(), 3);
    EXPECT_FALSE (tree.getChildWithProperty ("id", "nan").isValid());
    EXPECT_FLOAT_EQ (p.value ("GAIN"), -2.0f);
}

TEST (StateReading, KeepsTheParametersTheCallerExcludes)
{
    TinyProcessor p;
    p.set ("GAIN", -6.0f);
    // The callback gets a parameter's id and returns true to keep its current value: GAIN stays at
    // -6 although the document says 3, while HP_SLOPE is replaced.
    BV::StateReading::replaceParameterState (
        p.state, *xml (R"(<Tolvane><PARAM id="GAIN" value="3"/><PARAM id="HP_SLOPE" value="0"/></Tolvane>)"),
        [] (const juce::String& id) { return id == "GAIN"; });

    EXPECT_FLOAT_EQ (p.value ("GAIN"), -6.0f);
    EXPECT_FLOAT_EQ (p.value ("HP_SLOPE"), 0.0f);
}

TEST (StateReading, AChoiceIndexOutsideItsListReadsAsTheDefault)
{
    struct Case
    {
        const char* balance;
        const char* pan;
        int expectedBalance, expectedPan;
    };

    // The defaults are 0 for balance and 1 for pan. "7abc" reads as 7, which is outside the list,
    // and so gives 0; " 3" reads as 3; "x" reads as 0, a valid index, so pan becomes 0 and not its
    // default 1.
    const Case cases[]{
        { "2", "3", 2, 3 },     { "4", "-1", 0, 1 }, { "99999999999999", "-2147483648", 0, 1 },
        { "7abc", " 3", 0, 3 }, { "", "x", 2, 0 }, // empty keeps the value; no digits read as 0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.balance) + " / " + c.pan);
        TinyProcessor p;
        // Index 2 is neither parameter's default, so a kept value can be told from a default one.
        p.balanceLaw->setValue (2);
        p.panLaw->setValue (2);

        juce::XmlElement root ("Tolvane");
        auto* group = root.createNewChildElement ("hidden");
        auto* balance = group->createNewChildElement ("PARAM");
        balance->setAttribute ("id", "BALANCE_LAW");
        balance->setAttribute ("value", c.balance);
        auto* pan = group->createNewChildElement ("PARAM");
        pan->setAttribute ("id", "PAN_LAW");
        pan->setAttribute ("value", c.pan);

        // Takes the root element and finds the group inside it.
        BV::StateReading::loadGroup (p.hidden, root);

        EXPECT_EQ (p.balanceLaw->getValue(), c.expectedBalance);
        EXPECT_EQ (p.panLaw->getValue(), c.expectedPan);
    }
}
} // namespace
