#pragma once

// SDL reports the pointer in the window's points, while the client area that
// the show and the player measure (GetClientSize, the frame box) is in the
// drawable's pixels: on a high-density display there are more of those, and a
// click must land on the pixel under it.
namespace platform {

constexpr int PointerPixel(int at, int points, int pixels) {
    if (points <= 0 || pixels <= 0 || points == pixels) {
        return at;
    }
    return static_cast<int>(static_cast<long long>(at) * pixels / points);
}

} // namespace platform
