#pragma once
// Bullet's own allocations (bodies, shapes, broadphase proxies, its arrays) from the engine's
// block pool: a bullet's body and shape are made and dropped many times a second, and the
// pool hands the same blocks round instead of going to the heap each time.

namespace platform {

/// Sends Bullet's allocations to the block pool from now on. Safe to call any number of times;
/// blocks Bullet took before the first call are still freed the way they were made. Does
/// nothing in sanitizer builds, where every block stays a heap block of its own.
void useBlockPoolForBullet();

}  // namespace platform
