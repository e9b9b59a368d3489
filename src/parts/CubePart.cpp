#include "parts/CubePart.h"

CubePart::CubePart(int param1, int param2) : DemoPart(param1, param2) {}

CubePart::~CubePart() {}

void CubePart::Init(int, int) {}

bool CubePart::Render(int, float) {
    return true;
}

void CubePart::Start() {}
