// Everything a search and an opening read from the personal-information store.
#pragma once

#include <string>

namespace fuzzing {

// Mounts the three folders, logs on, and reads every property, date and identity of every
// contact, appointment and task, and hands each item to the (recording) viewer.
void readWholePimStore(const std::string& contacts, const std::string& calendar, const std::string& tasks);

}  // namespace fuzzing
