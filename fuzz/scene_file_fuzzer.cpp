// One scene file, in a content folder that holds the shipped clips and prefabs: the
// build list names it, and the loader reads and checks it with everything it uses.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "fuzz_support.h"
#include "input_budget.h"

namespace {

void prepare() {
    static const bool done = [] {
        fuzz::clearContent();
        for (const char* folder : {"clips", "prefabs"})
            std::filesystem::copy(std::filesystem::path(GARAGE_CONTENT_DIR) / folder, fuzz::contentFolder() / folder,
                                  std::filesystem::copy_options::recursive);
        fuzz::writeFile("build.json", R"({ "scenes": [ { "name": "s", "file": "scenes/s.json" } ] })");
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::InputBudget budget;
    prepare();
    fuzz::writeFile("scenes/s.json", std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::loadChecked();
    return 0;
}
