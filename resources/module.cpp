#include "resources/module.h"

#include <array>

#include "resources/layout_tables.h"

namespace quarrix {

namespace {

// The dialog tables of every file, gathered into one list the platform searches by number.
std::array<platform::DialogTemplate, 18 + 3 * 3> gatherDialogs() {
    std::array<platform::DialogTemplate, 18 + 3 * 3> all{};
    std::size_t next = 0;
    for (auto part : {resources::mainWindowDialogs, resources::optionDialogs, resources::aboutBoxDialogs,
                      resources::messageDetailDialogs})
        for (const auto& dialog : part) all.at(next++) = dialog;
    return all;
}

}  // namespace

const platform::ResourceModule& resourceModule() {
    static const auto dialogs = gatherDialogs();
    static const platform::ResourceModule module{dialogs, resources::menuBars};
    return module;
}

}  // namespace quarrix
