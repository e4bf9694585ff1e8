/*
 * Checks the plug-in's own parameters: how they store and snap values, turn them into text and
 * back, and tell others about a change. Text goes through fromString into the same stored value
 * that setValue writes, and text that is refused leaves both the value and the listeners alone.
 * Notification order is read from a shared log that callbacks, attachments and signals write to.
 * The last test reads numeric values on one thread while another sets them.
 */
#include "parameters/internal/ButtonParameter.h"
#include "parameters/internal/ChoiceParameter.h"
#include "parameters/internal/DataParameter.h"
#include "parameters/internal/SliderParameter.h"
#include "parameters/internal/TextParameter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Events = std::vector<std::string>;

/** Records the calls it receives from the parameter, so that tests can read their order. */
template <typename T>
class RecordingAttachment : public BV::InternalParameterAttachment<T>
{
public:
    RecordingAttachment (std::string attachmentName, Events& eventLog)
        : name (std::move (attachmentName)), log (eventLog)
    {
    }

    // std::to_string writes floats with six decimals, so expected entries are built with the same
    // function instead of being typed by hand.
    void setValue (T newValue) override { log.push_back (name + "=" + std::to_string (newValue)); }

private:
    std::string name;
    // A reference to the test's log, which several recorders share so that their order relative to
    // each other is kept. The log must outlive them.
    Events& log;
};

// 750 lies inside the range but not at its start, so a fallback to the start can be told from an
// unchanged default.
BV::SliderParameter makeWidth (std::function<void()> callback = {})
{
    return { "PLG_W", "Plugin Width", "px", { 250.0, 4000.0 }, 750.0, std::move (callback) };
}
} // namespace

TEST (SliderParameter, SnapsToItsRangeAndKeepsTheNormalisedValue)
{
    struct Case
    {
        juce::NormalisableRange<double> range;
        float given, stored;
        double normalised;
    };

    // The normalised value is the share of the range before any skew: (1000 - 250) / 3750 = 0.2.
    // On the 0.5 grid, 3.3 is 6.6 steps and goes to 7, giving 3.5, while 3.2 is 6.4 steps and goes
    // to 6, giving 3.
    const Case cases[]{
        { { 250.0, 4000.0 }, 100.0f, 250.0f, 0.0 },
        { { 250.0, 4000.0 }, 5000.0f, 4000.0f, 1.0 },
        { { 250.0, 4000.0 }, 1000.0f, 1000.0f, 0.2 }, // interval 0: any value inside is kept
        { { 250.0, 4000.0 }, 1000.123f, 1000.123f, 0.2000328 },
        { { 0.0, 10.0, 0.5 }, 3.3f, 3.5f, 0.35 }, // onto the step grid
        { { 0.0, 10.0, 0.5 }, 3.2f, 3.0f, 0.3 },
        { { 0.0, 400.0, 0.1, 0.5 }, 100.0f, 100.0f, 0.5 }, // (100 / 400) ^ 0.5
        { { 0.0, 400.0, 0.1, 0.5 }, -3.0f, 0.0f, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.given);
        // The range's start serves as the default, so what is read back can only come from the set
        // that follows.
        BV::SliderParameter p ("P", "P", "", c.range, c.range.start, {});
        p.setValue (c.given);
        EXPECT_NEAR (p.getValue(), c.stored, 1e-4);
        EXPECT_NEAR (p.getNormalisedValue(), c.normalised, 1e-5);
    }
}

TEST (SliderParameter, KeepsADefaultOutsideItsRangeUntilTheFirstChange)
{
    // The constructor stores 12.4 as given, neither held at 10 nor put on the whole-number grid.
    BV::SliderParameter p ("P", "P", "", { 0.0, 10.0, 1.0 }, 12.4, {});
    EXPECT_FLOAT_EQ (p.getValue(), 12.4f);
    EXPECT_FLOAT_EQ (p.getDefaultValue(), 12.4f);

    p.resetToDefault(); // through setValue, so snapped
    EXPECT_FLOAT_EQ (p.getValue(), 10.0f);
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 1.0f);
}

TEST (SliderParameter, TextFormsBothWays)
{
    auto p = makeWidth();
    EXPECT_EQ (p.toString (false), "750");
    // The display form appends the label directly, with no space between.
    EXPECT_EQ (p.toString (true), "750px");
    EXPECT_EQ (p.getLabel(), "px");

    struct Case
    {
        const char* text;
        float stored;
        const char* plain;
    };

    // The cases run one after another on the same parameter. Leading spaces and a trailing unit
    // are skipped when reading, and the plain form drops needless decimals.
    const Case cases[]{
        { "1000", 1000.0f, "1000" },  { "1234.5", 1234.5f, "1234.5" }, { " 1200px", 1200.0f, "1200" },
        { "1e3", 1000.0f, "1000" },   { "abc", 250.0f, "250" }, // no number reads as 0, then snaps
        { "99999", 4000.0f, "4000" }, { "-5", 250.0f, "250" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        p.fromString (c.text);
        EXPECT_FLOAT_EQ (p.getValue(), c.stored);
        EXPECT_EQ (p.toString (false), c.plain);
    }
}

TEST (SliderParameter, IgnoresEmptyAndNonFiniteText)
{
    int notifications = 0;
    auto p = makeWidth ([&notifications] { ++notifications; });
    // 800 is neither the default nor an end of the range, so a reset or a clamp caused by bad text
    // would show. The count is cleared because this set notifies as well.
    p.setValue (800.0f);
    notifications = 0;

    // 1e999 is too large for a double and reads as infinity, so it is refused like "inf", whereas
    // a finite 99999 is held at the range's end.
    for (const auto* text : { "", "nan", "NaN", "inf", "-inf", "1e999", "-1e999" })
    {
        SCOPED_TRACE (text);
        p.fromString (text);
        EXPECT_FLOAT_EQ (p.getValue(), 800.0f);
        EXPECT_EQ (notifications, 0);
    }
}

/** One text read into the parameter: what it stores and how it shows, plain and for display. */
template <typename Value>
struct TextCase
{
    const char* text;
    Value stored;
    const char* plain;
    const char* display;
};

// Taking the array by reference lets the compiler work out its length. Each text is read into the
// same parameter, so a case starts from the value the one before it left.
template <typename Parameter, typename Value, size_t numCases>
void expectTextForms (Parameter& p, const TextCase<Value> (&cases)[numCases])
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        p.fromString (c.text);
        EXPECT_EQ (p.getValue(), c.stored);
        EXPECT_EQ (p.toString (false), c.plain);
        EXPECT_EQ (p.toString (true), c.display);
    }
}

TEST (ChoiceParameter, TextFormsBothWaysAndIndicesOutsideTheList)
{
    BV::ChoiceParameter p ("PAN_LAW", "Pan Law", { "Linear", "-3 dB" }, 1, {});
    EXPECT_EQ (p.getLabel(), "");
    EXPECT_EQ (p.toString (false), "1");
    EXPECT_EQ (p.toString (true), "-3 dB");

    // Reading takes the leading whole number and gives 0 when there is none. An index outside the
    // list is kept and written back as it is, but it has no display text.
    const TextCase<int> cases[]{
        { "0", 0, "0", "Linear" }, { "7", 7, "7", "" }, // stored unchecked
        { "-1", -1, "-1", "" },    { "1abc", 1, "1", "-3 dB" }, { "x", 0, "0", "Linear" }, { " 1", 1, "1", "-3 dB" },
    };

    expectTextForms (p, cases);
}

TEST (ButtonParameter, TextFormsBothWays)
{
    BV::ButtonParameter p ("HINTS", "Hints", true, {}, "ON", "OFF");
    EXPECT_EQ (p.getLabel(), "");
    EXPECT_EQ (p.getOnText(), "ON");
    EXPECT_EQ (p.getOffText(), "OFF");

    // The leading number decides and any number but zero is on, so "2" is stored as true and
    // written as "1". The display text is not understood on the way in: "ON" has no number and
    // reads as false.
    const TextCase<bool> cases[]{
        { "0", false, "0", "OFF" },  { "1", true, "1", "ON" },  { "2", true, "1", "ON" },
        { "a1", false, "0", "OFF" }, { "-1", true, "1", "ON" }, { "ON", false, "0", "OFF" },
    };

    expectTextForms (p, cases);
}

TEST (InternalParameter, EmptyTextChangesNothingAndNotifiesNobody)
{
    // The constructor callbacks and the changed signals raise the same counter, so one zero covers
    // both routes.
    int notifications = 0;
    const auto count = [&notifications] { ++notifications; };

    BV::ChoiceParameter choice ("C", "C", { "a", "b" }, 1, count);
    BV::ButtonParameter button ("B", "B", true, count, "on", "off");
    auto slider = makeWidth (count);
    // The three parameters hold different value types, but changed belongs to their common base,
    // so one loop can connect them.
    for (BV::InternalParameterBase* p : std::initializer_list<BV::InternalParameterBase*>{ &choice, &button, &slider })
        p->changed.connect (count);

    choice.fromString ({});
    button.fromString ({});
    slider.fromString ({});

    EXPECT_EQ (notifications, 0);
    EXPECT_EQ (choice.getValue(), 1);
    EXPECT_TRUE (button.getValue());
    EXPECT_FLOAT_EQ (slider.getValue(), 750.0f);
}

TEST (InternalParameter, NotifiesCallbackThenAttachmentsThenValueChangedThenChanged)
{
    Events log;
    // The callback is written before the parameter exists, so it reaches it through this pointer.
    // That works because construction does not call the callback; the pointer is set before the
    // first change.
    BV::SliderParameter* self = nullptr;
    BV::SliderParameter p ("P", "P", "", { 0.0, 10.0, 1.0 }, 0.0,
                           [&]
                           {
                               // the value and its normalised form are in place before anyone hears
                               log.push_back ("callback sees " + std::to_string (self->getValue()) + " "
                                              + std::to_string (self->getNormalisedValue()));
                           });
    self = &p;

    RecordingAttachment<float> first ("first", log), second ("second", log);
    p.addAttachment (&first);
    p.addAttachment (&second);
    p.valueChanged.connect ([&log] (float v) { log.push_back ("valueChanged=" + std::to_string (v)); });
    p.changed.connect ([&log] { log.push_back ("changed"); });

    // 4.6 goes to 5 on the grid of whole steps, and 5 is halfway along 0 to 10, hence the 0.5 in
    // the log.
    p.setValue (4.6f);

    const auto five = std::to_string (5.0f);
    EXPECT_EQ (log, (Events{ "callback sees " + five + " " + std::to_string (0.5f), "first=" + five, "second=" + five,
                             "valueChanged=" + five, "changed" }));

    log.clear();
    // Only the first recorder is removed. The second keeps its place between the callback and
    // valueChanged.
    p.removeAttachment (&first);
    p.removeAttachment (&first); // already gone: no effect
    p.setValue (5.0f);           // the same value again still notifies
    EXPECT_EQ (log, (Events{ "callback sees " + five + " " + std::to_string (0.5f), "second=" + five,
                             "valueChanged=" + five, "changed" }));
}

TEST (InternalParameter, ResetToDefaultNotifiesEvenAtTheDefault)
{
    Events log;
    BV::ChoiceParameter p ("THEME", "Theme", { "Dark", "Light" }, 0, [&log] { log.push_back ("callback"); });
    RecordingAttachment<int> attachment ("attachment", log);
    p.addAttachment (&attachment);
    p.valueChanged.connect ([&log] (int v) { log.push_back ("valueChanged=" + std::to_string (v)); });
    p.changed.connect ([&log] { log.push_back ("changed"); });

    // The parameter is already at its default. Both resets still run the full sequence, because a
    // set does not compare the new value with the old one.
    p.resetToDefault();
    p.resetToDefault();

    const Events once{ "callback", "attachment=0", "valueChanged=0", "changed" };
    Events twice (once);
    twice.insert (twice.end(), once.begin(), once.end());
    EXPECT_EQ (log, twice);
}

TEST (InternalParameter, ConstructionNotifiesNobody)
{
    int calls = 0;
    BV::ButtonParameter p (
        "B", "B", true, [&calls] { ++calls; }, "on", "off");
    EXPECT_EQ (calls, 0);
    EXPECT_TRUE (p.getValue());
    EXPECT_TRUE (p.getDefaultValue());
    EXPECT_EQ (p.getId(), "B");
    EXPECT_EQ (p.getName(), "B");
}

TEST (TextParameter, StoresAnyNonEmptyTextAndShowsItAsIs)
{
    int notifications = 0;
    BV::TextParameter p ("NAME", "Name", "untitled", [&notifications] { ++notifications; });

    p.fromString ({});
    EXPECT_EQ (p.getValue(), "untitled");
    EXPECT_EQ (notifications, 0);

    // Spaces at either end and the digit are part of the text and must survive unchanged; nothing
    // is trimmed or parsed.
    p.fromString (" My Preset 2 ");
    EXPECT_EQ (p.getValue(), " My Preset 2 ");
    EXPECT_EQ (p.toString (false), " My Preset 2 ");
    EXPECT_EQ (p.toString (true), " My Preset 2 ");
    EXPECT_EQ (notifications, 1);
}

TEST (DataParameter, StoresItsBytesAsBase64AndReadsOnlyValidBase64)
{
    int notifications = 0;
    BV::DataParameter p ("BLOB", "Blob", {}, [&notifications] { ++notifications; });
    EXPECT_EQ (p.toString (false), "");

    const unsigned char bytes[]{ 0x00, 0x01, 0x02, 0xff };
    p.setValue (juce::MemoryBlock (bytes, sizeof (bytes)));
    EXPECT_EQ (p.toString (false), "AAEC/w=="); // 000000 000000 000100 000010, 111111 110000
    // Bytes have no form to show a user, so the display text stays empty while the plain form
    // carries the data.
    EXPECT_EQ (p.toString (true), "");

    // The non-empty ones break Base64 in different ways: a length that is not a multiple of four,
    // a character outside the alphabet, and padding before the data. The stored bytes stay, and
    // the count below stays at the one set.
    for (const auto* bad : { "", "AAEC/w=", "AA!C", "=AAA" })
    {
        SCOPED_TRACE (bad);
        p.fromString (bad);
        EXPECT_EQ (p.getValue(), juce::MemoryBlock (bytes, sizeof (bytes)));
    }
    EXPECT_EQ (notifications, 1);

    // Valid text replaces the earlier bytes completely, including their length, and notifies once.
    p.fromString ("aGk=");
    EXPECT_EQ (p.getValue(), juce::MemoryBlock ("hi", 2));
    EXPECT_EQ (notifications, 2);
}

TEST (InternalParameter, NumericValuesMayBeReadOnTheAudioThreadWhileTheyAreSet)
{
    // Written for the thread-sanitizer build: the processor reads hidden values on the audio
    // thread while the message thread may be setting them again.
    BV::ChoiceParameter law ("PAN_LAW", "Pan Law", { "a", "b", "c", "d" }, 0, {});
    auto width = makeWidth();
    std::atomic<bool> running{ true };
    // Only the audio thread touches the sum until it is joined. Using the results there keeps the
    // reads from being optimised away.
    long sum = 0;

    std::thread audio (
        [&]
        {
            while (running)
                sum += law.getValue() + (long) width.getNormalisedValue() + (long) width.getValue();
        });

    // The choice runs through its four indices and the width from 250 to 2249, so neither leaves
    // its range and the sum cannot get a negative part.
    for (int i = 0; i < 2000; ++i)
    {
        law.setValue (i % 4);
        width.setValue ((float) (250 + i));
    }

    // The flag ends the reader's loop, and the join must come before the sum is read.
    running = false;
    audio.join();
    EXPECT_GE (sum, 0);
}
