/*
 * Compiles shader texts through the editor on a real GL context and checks the kept source, the
 * error log, the status line and the change signal. EditorScene puts the editor on the desktop so
 * that its context can start, and takes it down in a safe order for the window. Results come back
 * through messages, so a test first adds an entry, then wraps its callback with count(), and only
 * then calls edit(), which waits for that entry's answer. The layout test and the entry without an
 * editor need no context.
 */
#include "support/MessagePump.h"

#include "brenvo_plugins_opengl/components/ShaderManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace BV;
using namespace BV::Test;

namespace
{
// The line number checks rely on these texts: five lines here and four in goodFragment. The
// newline at the end starts no further number.
const char* const goodVertex = "attribute vec4 position;\nvoid main()\n{\n    gl_Position = position;\n}\n";
const char* const goodFragment = "void main()\n{\n    gl_FragColor = vec4 (1.0);\n}\n";
// The unknown identifier is itself called "undeclared", so a compiler log that quotes it contains
// the word the tests look for.
const char* const badFragment = "void main()\n{\n    gl_FragColor = undeclared;\n}\n";

/** A shader editor on the screen, so that its context runs. */
struct EditorScene
{
    explicit EditorScene (bool showNow = true)
    {
        // Connected before the editor is shown, so that the very first successful compile is
        // counted too.
        manager.shadersChanged.connect ([this] { ++changes; });
        if (showNow)
            show();
    }

    void show()
    {
        // The editor gets its size and a native window before it becomes visible, as its context
        // can only start on a window.
        editor.setBounds (0, 0, 400, 300);
        editor.addToDesktop (0);
        editor.setVisible (true);
    }

    ~EditorScene()
    {
        // Destroyed while on the screen, as a host closes it: the editor detaches its context
        // before its window goes. (Taking the window away first leaves JUCE's OpenGL child window
        // tied to the deleted window, and an X event still queued for it then crashes.)
        owner.reset();
        // Handles the messages left over from closing while the manager and the counters still
        // exist.
        pumpMessages();
    }

    /** Replaces an entry's text and waits for its compile result. */
    bool edit (int index, const char* text)
    {
        // Let every answer to earlier edits arrive first: on a loaded machine one may come after
        // this edit and be taken for its answer. Then wait for this entry's own.
        for (auto seen = -1; seen != results;)
        {
            // Ends only after a whole wait without a new result. With results at 2, an answer
            // during the wait makes it 3 and the loop runs again; if it then stays at 3, the queue
            // counts as quiet. The start value of -1 guarantees one pass.
            seen = results;
            const auto until = juce::Time::getMillisecondCounter() + 500;
            pumpMessagesUntil ([&] { return juce::Time::getMillisecondCounter() > until; }, 1500);
        }

        auto& entry = editor.getEntry (index);
        // Read after the wait above, or a late answer to an earlier edit would count as this
        // one's. An entry without results so far starts at 0.
        const auto before = resultsOf[index];
        // `false` keeps the editor from announcing the change, so the explicit compile() below is
        // the one request made.
        entry.codeEditor.setText (text, false);
        entry.compile();
        // True means that an answer came, not that the text compiled. Without an earlier count
        // (index) the number never grows and this gives up after ten seconds.
        return pumpMessagesUntil ([&] { return resultsOf[index] > before; }, 10000);
    }

    // Wraps the entry's callback to count its results. Call it once per entry and after
    // addTextEditor, which sets the callback being wrapped: a second call would count each result
    // twice.
    void count (int index)
    {
        auto& entry = editor.getEntry (index);
        entry.onCompiled = [this, index, previous = entry.onCompiled] (bool ok)
        {
            // The earlier callback runs first, so by the time the counters end a wait in edit(),
            // it has already dealt with the result.
            previous (ok);
            ++results;
            ++resultsOf[index];
        };
    }

    // The order of these members matters: the editor is built from the manager, and the reference
    // is bound to the editor that `owner` holds.
    ShaderManager manager;
    std::unique_ptr<ShaderManager::ShaderEditor> owner = std::make_unique<ShaderManager::ShaderEditor> (manager);
    ShaderManager::ShaderEditor& editor = *owner;
    int changes = 0, results = 0;
    std::map<int, int> resultsOf;
};
} // namespace

TEST (ShaderManager, CompilesOnARealContextAndShowsTheCompilersLog)
{
    EditorScene scene;
    scene.editor.addTextEditor (0, "vertex", goodVertex, true);
    scene.editor.addTextEditor (1, "fragment", goodFragment, false);
    scene.count (0);
    scene.count (1);

    ASSERT_TRUE (scene.edit (0, goodVertex));
    auto& vertex = scene.editor.getEntry (0);
    EXPECT_TRUE (vertex.isCompiled());
    EXPECT_EQ (vertex.getSource(), goodVertex);
    EXPECT_EQ (vertex.errorBox.getText(), "");
    EXPECT_EQ (vertex.lineNumbers.getText(), "1\n2\n3\n4\n5\n");

    ASSERT_TRUE (scene.edit (1, badFragment));
    auto& fragment = scene.editor.getEntry (1);
    EXPECT_FALSE (fragment.isCompiled());
    EXPECT_TRUE (fragment.errorBox.getText().containsIgnoreCase ("undeclared")) << fragment.errorBox.getText();
    EXPECT_EQ (scene.editor.getStatusLabel().getText(), "Error in the following shaders : fragment");
    EXPECT_EQ (scene.editor.getStatusLabel().findColour (juce::Label::textColourId), juce::Colour (0xff8b0000));
    // Either is right, depending on whether the text given to addTextEditor had compiled before
    // this edit.
    EXPECT_TRUE (fragment.getSource().isEmpty() || fragment.getSource() == goodFragment)
        << "a failing edit keeps the source";

    const auto changesBefore = scene.changes;
    ASSERT_TRUE (scene.edit (1, goodFragment));
    EXPECT_TRUE (fragment.isCompiled());
    EXPECT_EQ (scene.editor.getStatusLabel().getText(), "Compiled Successfuly");
    EXPECT_EQ (scene.editor.getStatusLabel().findColour (juce::Label::textColourId), juce::Colour (0xff008000));
    EXPECT_EQ (scene.changes, changesBefore + 1) << "a successful compile emits the signal";

    // Now a good text is known to have compiled, so the kept source can be checked exactly.
    ASSERT_TRUE (scene.edit (1, badFragment));
    EXPECT_EQ (fragment.getSource(), goodFragment) << "the last text that compiled stays";
}

TEST (ShaderManager, AVertexTextDoesNotPassAsAFragmentAndWithoutAContextNothingPasses)
{
    EditorScene scene;
    scene.editor.addTextEditor (0, "wrong stage", goodFragment, true);
    scene.count (0);
    ASSERT_TRUE (scene.edit (0, goodVertex));
    EXPECT_TRUE (scene.editor.getEntry (0).isCompiled());
    // The entry compiles its text as a vertex shader, and gl_FragColor exists only in the fragment
    // stage.
    ASSERT_TRUE (scene.edit (0, "attribute vec4 position;\nvoid main() { gl_FragColor = position; }\n"));
    EXPECT_FALSE (scene.editor.getEntry (0).isCompiled()) << "a fragment stage has no attributes";

    // Belongs to no editor and so has no context. The answer must come during compile() itself, as
    // no messages are pumped; `result` starts as true so that a callback that never ran is
    // noticed.
    ShaderManager::ShaderEditorEntry loose ("loose", false);
    bool result = true;
    loose.onCompiled = [&] (bool ok) { result = ok; };
    loose.codeEditor.setText (goodFragment, false);
    loose.compile();
    EXPECT_FALSE (result);
    EXPECT_FALSE (loose.isCompiled());
    EXPECT_EQ (loose.lineNumbers.getText(), "1\n2\n3\n4\n");
}

TEST (ShaderManager, TextsAddedBeforeTheWindowShowsAreCompiledOnceItsContextComes)
{
    EditorScene scene (false);
    auto& vertex = scene.editor.addTextEditor (0, "vertex", goodVertex, true);
    auto& fragment = scene.editor.addTextEditor (1, "fragment", badFragment, false);
    pumpMessages(); // the editors report their new texts through posted messages
    EXPECT_FALSE (vertex.isCompiled());
    EXPECT_EQ (vertex.errorBox.getText(), "No OpenGL context to compile on");

    scene.show();
    // Waits for both entries at once, as their results may arrive in either order.
    ASSERT_TRUE (pumpMessagesUntil (
        [&] { return vertex.isCompiled() && fragment.errorBox.getText().containsIgnoreCase ("undeclared"); }, 10000))
        << vertex.errorBox.getText() << " / " << fragment.errorBox.getText();
    EXPECT_EQ (vertex.getSource(), goodVertex);
    EXPECT_EQ (vertex.errorBox.getText(), "");
    EXPECT_FALSE (fragment.isCompiled());
    EXPECT_EQ (scene.editor.getStatusLabel().getText(), "Error in the following shaders : fragment");
    // Neither the attempts without a context nor the failing fragment may emit the signal.
    EXPECT_EQ (scene.changes, 1) << "the vertex text compiled once";
}

TEST (ShaderManager, LaysOutTheStatusBelowTheTabsAndTheErrorsBelowTheCode)
{
    ShaderManager manager;
    ShaderManager::ShaderEditor editor (manager);
    auto& entry = editor.addTextEditor (0, "a", goodFragment, false);
    editor.setBounds (0, 0, 400, 300);
    EXPECT_EQ (editor.getStatusLabel().getBounds(), juce::Rectangle<int> (0, 270, 400, 30));

    entry.setBounds (0, 0, 300, 200);
    // The error box takes 60 of the 200 pixels in height and the line numbers 60 of the 300 in
    // width, leaving 240 by 140 for the code.
    EXPECT_EQ (entry.errorBox.getBounds(), juce::Rectangle<int> (0, 140, 300, 60));
    EXPECT_EQ (entry.lineNumbers.getBounds(), juce::Rectangle<int> (0, 0, 60, 140));
    EXPECT_EQ (entry.codeEditor.getBounds(), juce::Rectangle<int> (60, 0, 240, 140));

    // Smaller than both fixed sizes: the error box is cut to the 20 pixels there are, and the
    // code's width stops at 0 instead of going negative.
    entry.setBounds (0, 0, 40, 20);
    EXPECT_EQ (entry.errorBox.getBounds(), juce::Rectangle<int> (0, 0, 40, 20));
    EXPECT_EQ (entry.codeEditor.getWidth(), 0);
}
