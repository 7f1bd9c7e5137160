#pragma once

// More of Bullet's fixed pools, made as the first fills.
//
// The dispatcher keeps its contact records and pair algorithms in pools of 4096 made up front,
// and past that asks the heap for each one. A pouring pile of 5000 drops holds some 15,000 pairs
// and makes and drops hundreds a step, so most of them went to the heap and back. The chain
// lends the dispatcher a pool with room before each allocation, and the pool a record came from
// before it is freed, so Bullet's own code makes and frees every record as it always has.

#include <memory>
#include <vector>

#include <LinearMath/btPoolAllocator.h>

namespace engine {

class BulletPoolChain {
public:
    // `first` is Bullet's own pool, which stays first in the chain; the ones added are its size.
    explicit BulletPoolChain(btPoolAllocator* first) : first_(first) {}

    // A pool with room, the one in use if it has some.
    btPoolAllocator* withRoom(btPoolAllocator* inUse) {
        if (inUse->getFreeCount() > 0) return inUse;
        if (first_->getFreeCount() > 0) return first_;
        for (const auto& pool : added_)
            if (pool->getFreeCount() > 0) return pool.get();
        added_.push_back(
            std::make_unique<btPoolAllocator>(first_->getElementSize(), first_->getMaxCount()));
        return added_.back().get();
    }
    // The pool `memory` came from, or `inUse` when none of the chain's did.
    btPoolAllocator* owner(void* memory, btPoolAllocator* inUse) {
        if (first_->validPtr(memory)) return first_;
        for (const auto& pool : added_)
            if (pool->validPtr(memory)) return pool.get();
        return inUse;
    }
    size_t pools() const { return 1 + added_.size(); }

private:
    btPoolAllocator* first_;
    std::vector<std::unique_ptr<btPoolAllocator>> added_;
};

}  // namespace engine
