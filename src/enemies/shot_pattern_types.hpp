#pragma once
// Generated enemy shot patterns.

struct BulletDir {};
struct ShotPattern {};
