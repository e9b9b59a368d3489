#pragma once

// A GL compatibility context (or a GLES 2 one) on Mesa's surfaceless EGL platform
// with a small pbuffer, for tests that draw or upload without any window or
// display. Construct one per test (or per fixture); it is current while it lives.
class HeadlessGl {
public:
    enum class Api { DesktopCompatibility, Es2 };

    explicit HeadlessGl(int width = 640, int height = 480, Api api = Api::DesktopCompatibility);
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
