#pragma once

#include "runtime/DemoPart.h"

class TitlePart : public DemoPart {
public:
    TitlePart(int param1, int param2);
    ~TitlePart() override;

    void Init(int a, int b) override;
    bool Render(int a, float t) override;
    void Start() override;
};
