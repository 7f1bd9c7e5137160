/*
 * Names the Recorder's fields and methods for the engine's schema and keeps the one journal that
 * all recorders write to.
 */
#include "support/Recorder.h"

#include "engine/core/SchemaBuilder.h"

namespace testing_support {

std::vector<std::string>& Recorder::journal() {
    // Built on the first call and kept until the program ends, so earlier lines stay until a
    // caller clears them.
    static std::vector<std::string> lines;
    return lines;
}

void Recorder::describe(engine::SchemaBuilder<Recorder>& s) {
    s.field("label", &Recorder::label)
        .field("number", &Recorder::number)
        .field("amount", &Recorder::amount)
        .field("other", &Recorder::other)
        .field("peer", &Recorder::peer)
        .field("list", &Recorder::list)
        .method("Ping", &Recorder::Ping)
        .method("Count", &Recorder::Count);
}

void Recorder::registerType() { engine::registerComponent<Recorder>("Recorder"); }

}  // namespace testing_support
