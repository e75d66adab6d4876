#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine {

// The storage of one class's components, each block holding a component and its
// shared_ptr control block. A destroyed component's block is handed out again, so a
// reload makes its components in memory that is already there. A component may be
// kept past its scene (the ad network holds it until it has answered), so the pool
// lives on until its last block comes back, even after its class list is gone.
// Components are made and dropped on the engine's thread only: the counts are plain.
class ComponentPool {
public:
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    // A new pool, owned by the handle it returns.
    static ComponentPool* make() { return new ComponentPool(); }
    void retain() { ++users_; }
    void release() {
        if (--users_ == 0) delete this;
    }

    // In line, with growing out of it: a scene made again takes and gives back a block
    // for each of its components.
    void* allocate(std::size_t bytes) {
        if (bytes > blockSize_) sizeFor(bytes);
        if (free_ == nullptr) grow();
        FreeBlock* block = free_;
        unpoison(block, blockSize_);
        free_ = block->next;
        ++users_;
        return block;
    }
    void deallocate(void* block) {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = free_;
        free_ = freed;
        poison(block, blockSize_);
        release();
    }

    std::size_t blocksMade() const { return made_; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    ComponentPool() = default;
    ~ComponentPool();
#if defined(__SANITIZE_ADDRESS__)
    // A free block is unreadable to the address sanitizer, a taken one readable again.
    static void poison(void* block, std::size_t size);
    static void unpoison(void* block, std::size_t size);
#else
    static void poison(void*, std::size_t) {}
    static void unpoison(void*, std::size_t) {}
#endif
    // Sets the block size on the first allocation; a larger size after it is a fault.
    void sizeFor(std::size_t bytes);
    void grow();

    std::size_t blockSize_ = 0;
    FreeBlock* free_ = nullptr;
    std::vector<unsigned char*> chunks_;
    std::size_t made_ = 0;
    std::size_t users_ = 1;  // the handle that made it, then one per live block
};

// The allocator that allocate_shared uses to place a component and its control
// block in the class's pool.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    explicit PoolAllocator(ComponentPool& pool) : pool_(&pool) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool_(other.pool()) {}

    T* allocate(std::size_t count) {
        if (count != 1) throw std::bad_alloc();
        return static_cast<T*>(pool_->allocate(sizeof(T)));
    }
    void deallocate(T* block, std::size_t) { pool_->deallocate(block); }

    ComponentPool* pool() const { return pool_; }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool_ == other.pool();
    }

private:
    ComponentPool* pool_;
};

// Shared ownership of a pool: the class list holds one.
class PoolHandle {
public:
    PoolHandle() : pool_(ComponentPool::make()) {}
    PoolHandle(const PoolHandle& other) : pool_(other.pool_) { pool_->retain(); }
    PoolHandle& operator=(PoolHandle other) {
        std::swap(pool_, other.pool_);
        return *this;
    }
    ~PoolHandle() { pool_->release(); }

    ComponentPool& operator*() const { return *pool_; }

private:
    ComponentPool* pool_;
};

}  // namespace engine
