#pragma once

#include "runtime/DemoPart.h"

class CubePart : public DemoPart {
public:
    CubePart(int param1, int param2);
    ~CubePart() override;

    void Init(int a, int b) override;
    bool Render(int a, float t) override;
    void Start() override;
};
