#pragma once

#include "runtime/DemoPart.h"

class DnaPart : public DemoPart {
public:
    DnaPart(int param1, int param2);
    ~DnaPart() override;

    void Init(int a, int b) override;
    bool Render(int a, float t) override;
    void Start() override;
};
