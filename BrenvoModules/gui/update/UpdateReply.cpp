#include "gui/update/UpdateReply.h"

namespace BV
{
int jsonNestingDepth (const juce::String& text, int limit)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;

            continue;
        }

        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = juce::jmax (deepest, ++depth);
        else if (c == ']' || c == '}')
            depth = juce::jmax (0, depth - 1);

        if (deepest > limit)
            break;
    }

    return deepest;
}

UpdateReply parseUpdateReply (const juce::String& text, int maxNesting)
{
    UpdateReply reply;

    if (jsonNestingDepth (text, maxNesting) > maxNesting)
        return reply;

    juce::var json;

    if (juce::JSON::parse (text, json).failed() || !json.isObject())
        return reply;

    const auto asString = [] (const juce::var& v)
    { return v.isVoid() || v.isUndefined() ? juce::String() : v.toString(); };

    reply.state = asString (json["state"]);
    reply.version = asString (json["version"]);
    reply.downloadUrl = asString (json["download_url"]);

    if (const auto* entries = json["changelogs"].getArray())
        for (const auto& entry : *entries)
            reply.changelogs.push_back (
                { asString (entry["version"]), asString (entry["date"]), asString (entry["content"]) });

    return reply;
}
} // namespace BV
