/*
 * Writes a short report on loaded content: a line of totals, then one line per build list entry
 * with its index, name, file and object count.
 */
#include "app/check.h"

#include <ostream>

#include "engine/field_text.h"

namespace app {

void printContentSummary(const engine::Content& content, std::ostream& out) {
    const auto& scenes = content.buildList();
    out << "content OK: " << scenes.size() << " scenes, " << content.clips().size() << " clips\n";
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // A position in the build list is also the build index, so entry i and scene i belong
        // together.
        const engine::SceneDef& scene = content.scene(static_cast<int>(i));
        out << "  " << i << ' ' << engine::shownText(scenes[i].name) << " (" << engine::shownText(scenes[i].file)
            << "): " << scene.objects.size() << " objects\n";
    }
}

}  // namespace app
