#pragma once

// A GL compatibility context on Mesa's surfaceless EGL platform with a small
// pbuffer, for tests that draw or upload without any window or display.
// Construct one per test (or per fixture); it is current while it lives.
class HeadlessGl {
public:
    explicit HeadlessGl(int width = 640, int height = 480);
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    bool ok() const { return ok_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool ok_ = false;
    int width_;
    int height_;
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
};
