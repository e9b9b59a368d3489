#pragma once

#include "runtime/DemoPart.h"

class LogoPart : public DemoPart {
public:
    LogoPart(int param1, int param2);
    ~LogoPart() override;

    void Init(int a, int b) override;
    bool Render(int a, float t) override;
    void Start() override;
};
