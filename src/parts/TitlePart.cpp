#include "parts/TitlePart.h"

TitlePart::TitlePart(int param1, int param2) : DemoPart(param1, param2) {}

TitlePart::~TitlePart() {}

void TitlePart::Init(int, int) {}

bool TitlePart::Render(int, float) {
    return true;
}

void TitlePart::Start() {}
