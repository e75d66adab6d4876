/*
 * Turns the parsed JSON of a clip recipe into a ClipRecipe, or stops at the first value that
 * breaks a rule. readClipRecipe takes wave, bpm, volume and notes in that order and passes each
 * note string to readNote, which has no JSON node to point at and so hands its reason back for the
 * caller to report. The length test comes last because it needs both the tempo and the finished
 * note list.
 */
#include "content/content_clips.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/float_text.h"
#include "engine/limits.h"

namespace engine {

namespace {

// The match is exact and case-sensitive: "Sine" gives none, which readClipRecipe turns into a
// failure.
std::optional<Wave> waveNamed(std::string_view name) {
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "sine") return Wave::Sine;
    if (name == "noise") return Wave::Noise;
    return std::nullopt;
}

// The value of "DIGITS" or "DIGITS.DIGITS" of up to 15 digits, as readDouble reads it:
// the digits as a whole number and the power of ten are both exact in a double, so
// their quotient is the correctly rounded value. None for any other form.
std::optional<double> plainDecimal(std::string_view text) {
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    std::size_t count = 0, point = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A point counts only once and only after a digit, so ".5" and "1.2.3" end in the refusal
        // below. As a digit must come first, at most 14 decimals can follow, which keeps the table
        // index in range.
        if (c == '.' && point == std::string_view::npos && i > 0) {
            point = i;
            continue;
        }
        if (c < '0' || c > '9' || ++count > 15) return std::nullopt;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Refuses empty text and a trailing point, as in "12.". Without a point, npos + 1 wraps to 0,
    // which equals only the size of empty text.
    if (count == 0 || point + 1 == text.size()) return std::nullopt;
    const std::size_t decimals = point == std::string_view::npos ? 0 : text.size() - point - 1;
    // "2.75" arrives here as digits 275 with 2 decimals: 275 / 100 = 2.75.
    return static_cast<double>(digits) / kPowersOfTen[decimals];
}

// "NAME[:BEATS]"; none, with the reason in `problem`, for anything else.
std::optional<Note> readNote(std::string_view text, std::string& problem) {
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    Note note;
    if (name != "-") {
        note.semitonesFromA4 = semitonesFromA4(name);
        if (!note.semitonesFromA4) {
            problem = "the note " + inQuotes(text) + " is not a pitch such as C4, F#3 or Bb2, nor - for a rest";
            return std::nullopt;
        }
    }
    // A note without a colon, such as "E4", keeps the beats that a Note starts with.
    if (colon == std::string_view::npos) return note;
    const std::string_view beatsText = text.substr(colon + 1);
    std::optional<double> beats = plainDecimal(beatsText);
    // A refusal by plainDecimal is not yet an error: a number of 16 digits, for one, gets its
    // reading here.
    if (!beats) beats = readDouble(beatsText);
    // "C4:0" does parse, as 0, so the sign test is what keeps notes of no length out.
    if (!beats || !std::isfinite(*beats) || *beats <= 0) {
        problem = "the note " + inQuotes(text) + " should give a positive number of beats after ':'";
        return std::nullopt;
    }
    note.beats = *beats;
    return note;
}

std::string secondsText(double seconds) {
    return shortestText(seconds);
}

}  // namespace

ClipRecipe readClipRecipe(const SourceFile& recipe) {
    const Json& root = recipe.root();
    expectObject(recipe, root, "a clip recipe");
    checkKeys(recipe, root, "a clip recipe", {"wave", "bpm", "volume", "notes"});
    ClipRecipe clip;
    if (const Json* wave = member(root, "wave")) {
        // A wave that is not a string becomes none as well, so both mistakes share one message.
        const std::optional<Wave> known = wave->is_string() ? waveNamed(wave->text()) : std::nullopt;
        if (!known) fail(recipe, *wave, "the wave should be one of square, triangle, sine and noise");
        clip.wave = *known;
    }
    const Json& bpm = required(recipe, root, "bpm", "a clip recipe");
    // The negated comparison also refuses NaN, which a plain `<= 0` would let through.
    if (!bpm.is_number() || !(bpm.number() > 0))
        fail(recipe, bpm, "bpm should be a number above 0, found " + (bpm.is_number() ? bpm.dump() : found(bpm)));
    clip.bpm = bpm.number();
    if (const Json* volume = member(root, "volume")) {
        if (!(volume->is_number() && volume->number() >= 0 && volume->number() <= 1))
            fail(recipe, *volume, "volume should be a number from 0 to 1");
        clip.volume = static_cast<float>(volume->number());
    }
    const Json& notes = required(recipe, root, "notes", "a clip recipe");
    expectList(recipe, notes, "\"notes\"");
    // A clip of no length would end the moment it starts, and loop without end.
    if (notes.empty()) fail(recipe, notes, "a clip needs at least one note");
    clip.notes.reserve(notes.size());
    for (const Json& entry : notes) {
        if (!entry.is_string())
            fail(recipe, entry, "a note should be a string such as \"E4:2\", found " + found(entry));
        std::string problem;
        const std::optional<Note> note = readNote(entry.text(), problem);
        if (!note) fail(recipe, entry, problem);
        clip.notes.push_back(*note);
    }
    // Checked before anyone makes its samples: a front end holds seconds × rate of them.
    const double seconds = clip.seconds();
    // A tiny bpm can push the length to infinity, which the message words as "for ever". Negating
    // the comparison makes NaN fail too.
    if (!(seconds <= limits::kClipSeconds))
        fail(recipe, bpm,
             "the clip lasts " + (std::isfinite(seconds) ? secondsText(seconds) + " s" : std::string("for ever")) +
                 ", more than the clip length limit of " + secondsText(limits::kClipSeconds) + " s");
    return clip;
}

// Without a slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole text is kept.
// Folders are dropped: "clips/a/b.json" and "clips/c/b.json" both give "b". A file called just
// ".json" keeps its name, since cutting it would leave nothing.
std::string clipName(const std::string& relative) {
    std::string name = relative.substr(relative.find_last_of('/') + 1);
    constexpr std::string_view extension = ".json";
    if (name.size() > extension.size() && name.ends_with(extension)) name.resize(name.size() - extension.size());
    return name;
}

}  // namespace engine
