#pragma once

// What a window tells its owner once a resize has set the viewport and the
// projection: the last step of every resize.
class ResizeListener {
public:
    virtual void OnResize() = 0;

protected:
    ~ResizeListener() = default;
};
