#pragma once
// The codes of a window hit test: which part of a window a point lies on.
namespace XLoom {

enum TXHitCode : int {
    htNowhere = 0,
    htClient = 1,
    htCaption = 2,
    htSysMenu = 3,
    htMinButton = 8,
    htMaxButton = 9,
    htLeft = 10,
    htRight = 11,
    htTop = 12,
    htTopLeft = 13,
    htTopRight = 14,
    htBottom = 15,
    htBottomLeft = 16,
    htBottomRight = 17,
    htClose = 20,
};

} // namespace XLoom
