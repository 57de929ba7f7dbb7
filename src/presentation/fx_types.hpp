#pragma once
// Effect requests and effects.

struct EffectRequest {};
struct Effect {};
struct DelayedBoom {};
