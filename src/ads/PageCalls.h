#pragma once

#include <string_view>

#include "engine/core/Schema.h"

// Calls a method by name on a page of the loaded scenes that another part of the game owns,
// found by its class name, shown or hidden. Returns false (and logs why) when there is none.
bool callPageMethod(std::string_view pageClass, std::string_view method, engine::MethodArgument argument = {});
