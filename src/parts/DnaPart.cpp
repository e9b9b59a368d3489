#include "parts/DnaPart.h"

DnaPart::DnaPart(int param1, int param2) : DemoPart(param1, param2) {}

DnaPart::~DnaPart() {}

void DnaPart::Init(int, int) {}

bool DnaPart::Render(int, float) {
    return true;
}

void DnaPart::Start() {}
