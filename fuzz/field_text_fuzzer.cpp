// A field's text, as a script writes it: the first byte picks the kind. What reads
// as a value prints as a text that reads back as that same value, and a clip list
// made of any names prints as a text that gives those names back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/field_text.h"
#include "fuzz_support.h"
#include "input_budget.h"
#include "platform/audio_clip.h"
#include "platform/color.h"

namespace {

using platform::FieldKind;

template <class Value>
void roundTrip(FieldKind kind, const Value& value, std::string_view written) {
    const std::string printed = engine::fieldText(kind, &value);
    fuzz::require(engine::fieldEquals(kind, &value, printed), "the printed text reads back: " + printed);
    fuzz::require(engine::fieldEquals(kind, &value, written),
                  "a value equals the text it was read from: " + std::string(written));
    fuzz::require(!engine::expectedTextProblem(kind, printed), "the printed text is a good value: " + printed);
}

void clipList(std::string_view text) {
    // Names cut at \x1f, so that any other byte, quotes and commas too, can be in one.
    std::vector<std::unique_ptr<platform::Clip>> owned;
    std::vector<platform::AudioClip> clips;
    std::size_t start = 0;
    while (start <= text.size() && clips.size() < 16) {
        const std::size_t end = std::min(text.find('\x1f', start), text.size());
        owned.push_back(
            std::make_unique<platform::Clip>(platform::Clip{std::string(text.substr(start, end - start)), 1.0}));
        clips.push_back(owned.back().get());
        start = end + 1;
    }
    const std::string printed = engine::fieldText(FieldKind::ClipList, &clips);
    fuzz::require(engine::fieldEquals(FieldKind::ClipList, &clips, printed), "a clip list reads back: " + printed);
    const std::vector<std::string> names = engine::listElements(printed);
    fuzz::require(names.size() == clips.size(), "a clip list keeps its length: " + printed);
    for (std::size_t i = 0; i < names.size(); ++i)
        fuzz::require(names[i] == clips[i]->name, "a clip list keeps its names: " + printed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::InputBudget budget;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            if (const auto value = engine::parseBool(text)) roundTrip(FieldKind::Bool, *value, text);
            break;
        case 1:
            if (const auto value = engine::parseInt32(text)) roundTrip(FieldKind::Int, *value, text);
            break;
        case 2:
            if (const auto value = engine::parseFloat(text)) roundTrip(FieldKind::Float, *value, text);
            break;
        case 3:
            if (const auto value = engine::parseColor(text)) roundTrip(FieldKind::Color, *value, text);
            break;
        case 4: clipList(text); break;
    }
    return 0;
}
