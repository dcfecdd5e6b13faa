#pragma once
// How a bevel is cut: none, sunk into the surface, raised from it, or an empty frame.
namespace XLoom {

enum TXBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

} // namespace XLoom
