#pragma once

namespace testing_support {

// A SQLite file layer over the default one whose writes fail as on a full disk while `full` is
// set: a store opened with it (fileLayer = FaultyDisk::kName) meets a disk that fills and empties.
class FaultyDisk {
public:
    static constexpr const char* kName = "faulty-disk";

    FaultyDisk();   // registers the layer (once per process)
    void setFull(bool full);
};

}  // namespace testing_support
